// The boss's satellite laser (charge, fire, impact, blast) and its reaction
// states: middle damage, the head-shot knock-back and losing.
#include <cmath>

#include "engine/maths/project_to_screen.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/bosses/boss/boss.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/csd/csd_record.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kBeamItems[2] = {5, 6};
constexpr int32_t kFireItem = 12, kImpactItem = 7, kBlastItem = 8;
constexpr int32_t kLoseBank = 466, kLoseItem = 19;
constexpr float kBlastRadius = 60.0f;
constexpr float kLaserLineX = 20.0f;
constexpr uint32_t kGroundFlags = 17;  // probe down, else the plane y = 0

uint32_t BossCue(int32_t sheet, int32_t cue) { return static_cast<uint32_t>(ZpCueId(sheet, cue)); }

}  // namespace

// ---- Satellite laser --------------------------------------------------------

void CBoss::LaserInit() {
    PlayBossMotion(BossData::kIdleMotion);
    // The knock-back shares this storage, so its phase must not leak into the laser. Clearing
    // drops the task pointers without killing the tasks, so LaserExit has to have dealt with
    // earlier ones.
    m_scratch = Scratch{};
}

void CBoss::KillLaserTasks() {
    for (TDrawTask*& task : m_scratch.tasks) {
        if (task != nullptr) task->Kill();
        // Cleared so that a second pass cannot kill the same task again.
        task = nullptr;
    }
}

// Cleans up from whichever phase the laser had reached; slots never filled are null and are
// skipped.
void CBoss::LaserExit() {
    KillLaserTasks();
    if (m_voice >= 0) SoundVoiceStop(m_voice);
}

// Asked by LaserCheck on each pass of phase 0, so a refusal only delays the laser.
bool CBoss::LaserMayStart() const {
    const CZp* rival = CCharaMgr::GetRivalChara(0);
    if (rival == nullptr) return false;
    const int32_t situation = rival->GetSituation();
    // These two situations allow the laser at once, before the rival's state or the screen is
    // looked at.
    if (situation == 2 || situation == 3) return true;
    const int32_t state = rival->GetActionState();
    if (state == 10 || (state >= 18 && state <= 24)) return false;
    QvVector4 position;
    GetWorldPosition(&position);
    int32_t x = 0, y = 0, width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    // The boss itself must project inside the screen, edges included.
    return ProjectToScreen(&x, &y, GetPlayerCamera(0), &position) != 0 && x >= 0 && x <= width && y >= 0 &&
           y <= height;
}

// The rival's point moved along the boss-rival line to x = 20, on the ground.
void CBoss::LaserTarget(const QvVector4& rival) {
    QvVector4 boss;
    GetWorldPosition(&boss);
    QvVector4 target = rival;
    const float dx = rival.x - boss.x;
    if (dx != 0.0f) {
        // Extends the line through both points to x = 20. Boss (0, 10, 0) and rival (10, 0, 4)
        // give t = 2 and the point (20, -10, 8), which PlaceLaserTarget then moves to the ground.
        // With equal x there is no crossing, and the rival's own point is used.
        const float t = (kLaserLineX - boss.x) / dx;
        target = {boss.x + (rival.x - boss.x) * t, boss.y + (rival.y - boss.y) * t, boss.z + (rival.z - boss.z) * t,
                  1.0f};
    }
    PlaceLaserTarget(target);
}

// The point on the ground under it becomes the target and the first
// attachment point's translation.
void CBoss::PlaceLaserTarget(QvVector4 target) {
    QvVector4 ground, normal;
    // When the probe finds nothing, the point keeps its own height.
    if (CCollMgr::GroundProbe(&target, &ground, &normal, kGroundFlags) != 0) target = ground;
    target.w = 1.0f;
    m_laserTarget = target;
    QvMatrix m = kQvMtxIdentity;
    m.m[12] = target.x;
    m.m[13] = target.y;
    m.m[14] = target.z;
    // The beam tasks are linked to this slot, so moving its matrix moves them along with the
    // target.
    m_slots[0].SetMatrix(m);
}

void CBoss::LaserFollow(float dt) {
    const CZp* rival = CCharaMgr::GetRivalChara(0);
    QvVector4 target = m_laserTarget;
    if (rival != nullptr) {
        QvVector4 at;
        rival->GetWorldPosition(&at);
        const CsdRecord* csd = GetCsdRecord();
        // Without a record the limit is 0 and the target stands still.
        const float limit = GetLevelParam().laserTracking * (csd != nullptr ? csd->bossRate : 0.0f) * dt;
        // Only z follows the rival, by at most limit either way. With dt 1 and a limit of 0.5, a
        // gap of 10 moves it 0.5 and a gap of 0.2 closes fully.
        target.z += std::fmax(-limit, std::fmin(limit, (at.z - target.z) * dt));
    }
    PlaceLaserTarget(target);
}

// Runs the laser as phases: 0 waits for permission, 1 lets the start motion finish, 2 charges and
// fires while tracking, 3 sets off the blast and returns to idle. The timer starts at the charge
// and is never reset between steps. With a charge of 60, firing starts at 60, the impact effect
// comes at 180 at the earliest, the blast at 187 and the beams go at 188.
void CBoss::LaserCheck() {
    const float dt = CFrameTimer::GetScaledStep();
    const float charge = GetLevelParam().laserChargeFrames;
    // May be null; the effects are then left out, but the phases, sounds and damage go on.
    LckDataSet* set = CachedDataSet(BossData::kCommonBank);
    switch (m_scratch.phase) {
        case 0:
            if (!LaserMayStart()) return;
            PlayBossMotion(BossData::kLaserStartMotion);
            m_scratch.phase = 1;
            return;
        case 1: {
            if (!Track0Idle()) return;
            PlayBossMotion(BossData::kLaserChargeMotion);
            for (int32_t i = 0; i < 2 && set != nullptr; ++i) {
                m_scratch.tasks[i] = TDrawTask::CreateLinkedEx(this, set, kBeamItems[i], &m_slots[0]);
            }
            PlayOwnCue(ZpCueId(BossData::kVoiceSheet, 21024));
            // The origin stands in when there is no rival.
            QvVector4 rival{0, 0, 0, 1.0f};
            if (const CZp* chara = CCharaMgr::GetRivalChara(0)) chara->GetWorldPosition(&rival);
            // Places slot 0 in the same call that links the beams to it; until then it holds its
            // earlier matrix.
            LaserTarget(rival);
            m_scratch.timer = 0.0f;
            m_scratch.phase = 2;
            return;
        }
        case 2:
            m_scratch.timer += dt;
            LaserFollow(dt);
            if (IsBossMotion(BossData::kLaserChargeMotion)) {
                if (m_scratch.timer >= charge) {
                    // Changing the motion also makes this a single event: the next pass no longer
                    // finds the charge motion and takes the other branch.
                    PlayBossMotion(BossData::kLaserFireMotion);
                    if (set != nullptr) m_scratch.tasks[2] = TDrawTask::CreateLinkedFromData(this, set, kFireItem, this, 1);
                }
            } else if (IsBossMotion(BossData::kLaserFireMotion) && m_scratch.timer >= charge + 120.0f) {
                if (set != nullptr) TDrawTask::CreateLinked(this, set, kImpactItem, *m_slots[0].GetMatrix());
                // Ends the charge cue; tracking stops too, because phase 3 no longer calls
                // LaserFollow, so the blast hits where the target was last placed.
                if (m_voice >= 0) SoundVoiceStop(m_voice);
                m_scratch.phase = 3;
            }
            return;
        default: {
            if (Track0Idle()) PlayBossMotion(BossData::kIdleMotion);
            const float before = m_scratch.timer;
            m_scratch.timer += dt;
            // Tests for the step that crosses the mark, so the blast happens once whatever the
            // frame step. With a charge of 60, going from 186.5 to 187.5 sets it off, and the next
            // step starts beyond the mark.
            if (before < charge + 127.0f && m_scratch.timer >= charge + 127.0f) {
                if (set != nullptr) {
                    QvMatrix turned;
                    qvMtxRotateY(&turned, m_slots[0].GetMatrix(), 0x4000);
                    TDrawTask::CreateLinked(this, set, kBlastItem, turned);
                }
                const CsdRecord* csd = GetCsdRecord();
                BodyHitInfo info;
                // The damage is the record's value times the attack scale, or 0 without a record.
                BodyHitInfo::Set(&info, GetHandle(), (csd != nullptr ? csd->bossDamage[4] : 0.0f) * GetAttackScale(),
                                 3, GetAreaNo());
                CBodyMgr::TestAll(&m_laserTarget, kBlastRadius, &info);
                SoundPlaySe(BossCue(BossData::kVoiceSheet, 21014));
            }
            if (before < charge + 128.0f && m_scratch.timer >= charge + 128.0f) {
                for (int32_t i = 0; i < 2; ++i) {
                    if (m_scratch.tasks[i] != nullptr) m_scratch.tasks[i]->Kill();
                    // Cleared so that LaserExit does not kill the beams again; the fire task in
                    // slot 2 is left for it.
                    m_scratch.tasks[i] = nullptr;
                }
            }
            // Waits for the idle motion as well, so a fire motion still playing after the mark is
            // not cut off.
            if (m_scratch.timer >= charge + 128.0f && IsBossMotion(BossData::kIdleMotion)) EndState();
            return;
        }
    }
}

// ---- Middle damage ------------------------------------------------------------

void CBoss::MiddleDamageInit() {
    PlayBossMotion(BossData::kMiddleMotion);
    PlayVoice(1);
}

void CBoss::MiddleDamageExec() {
    if (Track0Idle()) EndState();
}

void CBoss::ReportNormal() { m_reported = kReportNormal; }

// ---- Head-shot knock-back -------------------------------------------------------

void CBoss::HeadShotInit() {
    QvMatrix world;
    GetWorldMatrix(&world);
    m_scratch = Scratch{};
    // Velocity of 0.3 against the boss's own z axis, the matrix's third basis vector, which drives
    // it backwards.
    m_scratch.velocity = {-0.3f * world.m[8], -0.3f * world.m[9], -0.3f * world.m[10], 0.0f};
    PlayBossMotion(BossData::kHeadShotMotion);
    QvMatrix part;
    GetPartMatrix(&part, 2);
    // Elements 12 to 14 are the part's translation, so the effect appears at the part itself.
    const QvVector4 at{part.m[12], part.m[13], part.m[14], 1.0f};
    const QvVector4 forward{0, 0, 1.0f, 1.0f};
    PlayHitEffect(CZp::kPlayerCommonBank, 7, &at, &forward);
    SpawnEffect(CZp::kPlayerCommonBank, 8, 2);
    SpawnEffect(CZp::kPlayerCommonBank, 9, 2);
    SoundPlaySe(BossCue(0, 10144));
    PlayVoice(2);
}

// Moves the boss by the velocity while the phases shape it: straight back, then falling, then
// braking to a halt, then rising. The first two changes go by the motion's frame, the third by
// speed.
void CBoss::HeadShotExec() {
    const float f = m_player.GetTrackFrame(0);
    const float dt = CFrameTimer::GetScaledStep();
    QvVector4& v = m_scratch.velocity;
    // A pause (no time passing) holds the knock-back where it is.
    if (dt > 0.0f) {
        switch (m_scratch.phase) {
            case 0:
                if (f >= 20.0f) m_scratch.phase = 1;
                break;
            case 1:
                v.y -= 0.027222222f * dt;
                if (f >= 50.0f) m_scratch.phase = 2;
                break;
            case 2: {
                const float u = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * dt;
                if (u > 0.08f * dt) {
                    // The step time cancels out of this ratio, so each call takes 0.08 off the
                    // speed and keeps the direction: 0.30 becomes 0.22. At 0.08 or below the
                    // velocity is zeroed and the rise begins.
                    const float scale = (u - 0.08f * dt) / u;
                    v = {v.x * scale, v.y * scale, v.z * scale, 0.0f};
                } else {
                    v = {0, 0, 0, 0};
                    m_scratch.phase = 3;
                }
                break;
            }
            default:
                // Climbs from rest by 0.01 per unit of time and is capped at 0.25, reached after
                // 25 units.
                v.y = std::fmin(v.y + 0.01f * dt, 0.25f);
                break;
        }
    }
    QvVector4 position;
    GetWorldPosition(&position);
    SetWorldPosition({position.x + v.x * dt, position.y + v.y * dt, position.z + v.z * dt, 1.0f});
    if (IsBossMotion(BossData::kHeadShotMotion)) {
        // f was read before this switch, but the else keeps the old motion's frame from ending the
        // state in the same call. Only a later call, with the rise motion at frame 35 or more,
        // ends it.
        if (Track0Idle()) PlayBossMotion(BossData::kRiseMotion, 30.0f);
    } else if (f >= 35.0f) {
        EndState();
    }
}

// ---- Lose -------------------------------------------------------------------------

void CBoss::LoseInit() {
    PlayBossMotion(BossData::kLoseMotion);
    if (LckDataSet* set = CachedDataSet(kLoseBank)) {
        QvMatrix world;
        GetWorldMatrix(&world);
        // Made under the boss's parent, so the effect is not among the children that the boss's
        // destructor deletes.
        TDrawTask::CreateLinked(GetParent(), set, kLoseItem, world);
    }
    m_loseCue = 0;
    PlayVoice(3);
}

void CBoss::LoseExec() {
    // The flag makes the cue sound once, though the frame stays at or beyond 66 on later calls.
    // This handler never ends the state, so the boss stays in it until something else changes it.
    if (m_loseCue == 0 && m_player.GetTrackFrame(0) >= 66.0f) {
        m_loseCue = 1;
        SoundPlaySe(BossCue(0, 10163));
    }
}
