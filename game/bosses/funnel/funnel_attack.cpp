// The unit's attacks: missiles, the laser, machine-gun bursts with their
// shots, and the ramming charge.
#include <cmath>
#include <cstring>

#include "framework/core/frame_timer.h"
#include "game/bosses/funnel/funnel.h"
#include "game/bosses/funnel/funnel_shot.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/collision/angle/game_angle.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/csd/csd_record.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/gimmick/base/gim_base.h"
#include "game/stage/model_fx/model_fx2.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs the four attacks as small phase machines that advance a little on each call. An Init
// handler resets the shared scratch (m_phase, timers, m_tasks), the Check handler moves m_phase on
// as motions, timers and flight finish, and the laser, gun and charge have an Exit that takes back
// flags, sounds and effects. The laser and the gun find their target with a ray and report it
// through CHitMgr; the ram tests bodies around the unit. An attack normally ends with EndState,
// but the gun can queue the approach instead.
constexpr int32_t kAttackIdleMotion = 33, kAttackLaserMotion = 28, kAttackChargeMotion = 17;
constexpr int32_t kMissileMotions[3] = {30, 31, 32};
// Rows go by missile count less one. The zeros are padding and are not read, since the loop stops
// at the count.
constexpr int32_t kMissileNodes[3][3] = {{37, 0, 0}, {25, 31, 0}, {37, 25, 31}};
constexpr float kMissileRelease[3] = {70.0f, 80.0f, 90.0f};
// Each row is one gun mode: the opening motion, the loop played while firing, then the closing
// motion.
constexpr int32_t kGunMotions[3][3] = {{18, 20, 19}, {21, 23, 22}, {24, 26, 25}};
constexpr int32_t kGunNodes[3][3] = {{36, 0, 0}, {24, 30, 0}, {30, 36, 24}};
constexpr int32_t kChargeItem = 2, kFiringItem = 3, kBeamItem = 4, kFlashItem = 0;
constexpr int32_t kTracerEffect = 161;
constexpr uint32_t kAttackGroundFlags = 17;

QvVector4 AttackRivalPosition() {
    QvVector4 at{0, 0, 0, 1.0f};
    if (const CZp* rival = CCharaMgr::GetRivalChara(0)) rival->GetWorldPosition(&at);
    return at;
}

float AttackLength(const QvVector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A zero vector gives +Z, so callers get a unit direction without dividing by zero.
QvVector4 AttackUnit(const QvVector4& v) {
    const float l = AttackLength(v);
    return l > 0.0f ? QvVector4{v.x / l, v.y / l, v.z / l, 0.0f} : QvVector4{0, 0, 1.0f, 0};
}

QvVector4 AttackDelta(const QvVector4& to, const QvVector4& from) {
    return {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
}

// The attack damage of a csd word (107..111) scaled by the boss's situation.
float AttackDamage(const CBoss* boss, int32_t word) {
    // Word 107 is element 0, so the laser's 108 reads bossDamage[1]. The word must stay within
    // 107..111. Without a csd record the damage is 0.
    const CsdRecord* csd = boss->GetCsdRecord();
    return (csd != nullptr ? csd->bossDamage[word - 107] : 0.0f) * boss->GetAttackScale();
}

}  // namespace

// ---- Missiles ------------------------------------------------------------------------------

void CFunnel::MissileInit() {
    m_phase = 0;
    m_shots = 0;
    // The laser uses the same array, so ids left there must not be taken for this attack's
    // missiles.
    for (uint32_t& id : m_tasks) id = 0;
}

// Phase 0 waits for permission, then hangs all the missiles on their nodes at once. Phase 1 lets
// them go one by one at fixed motion frames and ends the state with the motion.
void CFunnel::MissileCheck() {
    // The count indexes the motion and node tables, so a mode outside 1..3 falls back to one
    // missile.
    const int32_t count = m_mode >= 1 && m_mode <= 3 ? m_mode : 1;
    if (m_phase == 0) {
        if (!MayAttack()) return;
        PlayMotion(kMissileMotions[count - 1], false, 10.0f);
        for (int32_t i = 0; i < count; ++i) {
            CFunnelShot* shot = CFunnelShot::Create(m_boss, this, kMissileNodes[count - 1][i]);
            m_tasks[i] = shot != nullptr ? shot->GetId() : 0;
        }
        m_phase = 1;
        return;
    }
    if (m_model.IsBlending() != 0) return;
    const float frame = m_model.GetFrame();
    // A loop, because one long step can pass several release frames: going from frame 68 to 82
    // with three missiles releases the first two, and the third waits for 90. The missile is
    // looked up by id again since it may be gone by now; its turn is then simply used up.
    while (m_shots < count && frame >= kMissileRelease[m_shots]) {
        if (auto* shot = dynamic_cast<CFunnelShot*>(FindLiveTask(m_tasks[m_shots], nullptr))) shot->Release();
        m_tasks[m_shots++] = 0;
    }
    if (m_model.IsMotionEnd() != 0) {
        PlayMotion(kAttackIdleMotion, true);
        EndState();
    }
}

// ---- Laser ------------------------------------------------------------------------------------

void CFunnel::LaserInit() {
    m_flags |= kTurning;
    m_phase = 0;
    m_timer = 0.0f;
    m_dealt = 0;
    m_beamSound = 0;
    // LaserExit kills whatever these ids name, so ids left from a missile attack have to go first.
    for (uint32_t& id : m_tasks) id = 0;
    PlayMotion(kAttackLaserMotion, false, 10.0f);
}

void CFunnel::UpdateLaserAim() {
    const BossLevelParam& level = m_boss->GetLevelParam();
    // The aim follows the rival until the last unitLaserLock frames and then stays fixed. With 120
    // frames and a lock of 30 it freezes at timer 90.
    if (m_phase < 2 || m_timer < level.unitLaserFrames - level.unitLaserLock) m_laserAim = AttackRivalPosition();
    QvVector4 position;
    GetWorldPosition(&position);
    // The beam's end starts halfway to the aim point and reaches it when the time is up: t is 0.5
    // at the start, 0.75 at half time and 1 at the end. fmin stops the last step from
    // overshooting.
    const float t = std::fmin(1.0f, 0.5f + 0.5f * m_timer / level.unitLaserFrames);
    QvVector4 end{position.x + (m_laserAim.x - position.x) * t, position.y + (m_laserAim.y - position.y) * t,
                  position.z + (m_laserAim.z - position.z) * t, 1.0f};
    QvVector4 ground, normal;
    if (CCollMgr::GroundProbe(&end, &ground, &normal, kAttackGroundFlags) != 0) end = ground;
    end.w = 1.0f;
    m_beamEnd = end;
    // The aim goes to the beam's end, not to the rival, because LaserCheck uses it for both the
    // facing and the hit ray.
    m_aim = AttackUnit(AttackDelta(end, position));
}

// Phase 0 waits for the blend and permission, phase 1 charges until motion frame 120, phase 2
// holds the shot back for 6 frames before the beam appears, and phase 3 tests for hits. The aim is
// updated before the switch, so each phase works with this call's values.
void CFunnel::LaserCheck() {
    const float dt = CFrameTimer::GetScaledStep();
    // From the firing on the timer counts; the aim and the beam follow it.
    if (m_phase >= 2) m_timer += dt;
    UpdateLaserAim();
    LckDataSet* set = CZp::CachedDataSet(kBank);
    switch (m_phase) {
        case 0:
            if (m_model.IsBlending() != 0 || !MayAttack()) return;
            m_tasks[0] = MakeSkeletonTask(kChargeItem, 1);
            KillGlow();
            PlayCue(0, 21018);
            m_phase = 1;
            return;
        case 1:
            // Raised again on every call, because the aim moves with the rival while charging.
            m_flags |= kTurning;
            if (!(m_model.GetFrame() > 120.0f)) return;
            m_tasks[1] = MakeSkeletonTask(kFiringItem, 1);
            StopVoice(0);
            PlayCue(0, 21019);
            m_phase = 2;
            return;
        default:
            break;
    }
    // From the firing on the unit faces the beam's end exactly.
    QvMatrix world;
    GetWorldMatrix(&world);
    QvAngle pitch = 0, yaw = 0;
    Math::DirToYawPitch(m_aim.x, m_aim.y, m_aim.z, &pitch, &yaw);
    QvMatrix facing;
    qvMtxRotationYXZ(&facing, pitch, yaw, 0);
    // The rotation matrix carries no position, so the unit's own is put back before the matrix is
    // set.
    facing.m[12] = world.m[12];
    facing.m[13] = world.m[13];
    facing.m[14] = world.m[14];
    SetWorldMatrix(facing);
    // The facing has just been set exactly, so the gradual turn must not act on it as well.
    m_flags &= ~kTurning;
    QvMatrix end = kQvMtxIdentity;
    end.m[12] = m_beamEnd.x;
    end.m[13] = m_beamEnd.y;
    end.m[14] = m_beamEnd.z;
    if (m_phase == 2) {
        if (m_timer >= 6.0f) {
            // The point gets its place before the beam linked to it is created.
            m_points[0].SetMatrix(end);
            TDrawTask* beam = set != nullptr ? TDrawTask::CreateLinkedEx(m_boss, set, kBeamItem, &m_points[0]) : nullptr;
            m_tasks[2] = beam != nullptr ? beam->GetId() : 0;
            m_phase = 3;
        }
    } else {
        SHitRay ray;
        ray.origin = {world.m[12], world.m[13], world.m[14], 1.0f};
        ray.direction = m_aim;
        SHitQuery query{};
        query.flags = SHitQuery::kSkipOwner;
        query.ownerId = m_boss->GetHandle();
        query.kind = 8;
        const float damage = AttackDamage(m_boss, 108);
        // Copies the float's bits as they are, with no numeric conversion.
        std::memcpy(&query.value, &damage, sizeof query.value);
        query.origin = ray.origin;
        query.direction = ray.direction;
        SHitResult result{};
        CHitCollider* collider = nullptr;
        if (CHitMgr::RayCast(&ray, &query, &result, &collider) != 0 && collider != nullptr) {
            // A character is hurt once per attack: later contacts on it are
            // not reported again.
            if (CCharaMgr::FindChara(collider->GetOwner()) != nullptr) {
                if (m_dealt == 0) {
                    CHitMgr::Broadcast(collider, &query, &result);
                    m_dealt = 1;
                }
            } else {
                CHitMgr::Broadcast(collider, &query, &result);
                // Contact more than 0.1 off the beam end's height means something stands in the
                // way, so the beam and its sound are dropped. With the end at height 0, a hit at 3
                // cuts the beam, while one at 0.05 counts as reaching the end.
                if (std::fabs(result.point.y - m_beamEnd.y) > 0.1f) {
                    KillTask(&m_tasks[2]);
                    StopVoice(1);
                    m_beamSound = 0;
                } else if (m_dealt == 0) {
                    const CsdRecord* csd = m_boss->GetCsdRecord();
                    BodyHitInfo info;
                    BodyHitInfo::Set(&info, m_objectId, damage, 8, m_boss->GetAreaNo());
                    // The burst around the contact point shares m_dealt with the direct hit, so a
                    // character is hurt once per attack by either way.
                    if (CBodyMgr::TestAllGroup1(&result.point, csd != nullptr ? csd->weapon4Radius : 0.0f, &info)) {
                        m_dealt = 1;
                    }
                    // Brings the beam back after an obstacle had cut it; the sound flag below does
                    // the same for the cue.
                    if (Task(m_tasks[2]) == nullptr && set != nullptr) {
                        TDrawTask* beam = TDrawTask::CreateLinkedEx(m_boss, set, kBeamItem, &m_points[0]);
                        m_tasks[2] = beam != nullptr ? beam->GetId() : 0;
                    }
                    if (m_beamSound == 0) {
                        PlayCue(1, 21020);
                        m_beamSound = 1;
                    }
                    end.m[12] = result.point.x;
                    end.m[13] = result.point.y;
                    end.m[14] = result.point.z;
                    m_points[0].SetMatrix(end);
                }
            }
        }
    }
    // Counted from the firing, not from the start of the state, since the timer stands still in
    // phases 0 and 1.
    if (m_timer > m_boss->GetLevelParam().unitLaserFrames) {
        PlayMotion(kAttackIdleMotion, true, 10.0f);
        EndState();
    }
}

// Clears up after any phase, so the state may be left early. The glow that LaserCheck took down
// for the charge is made again here.
void CFunnel::LaserExit() {
    for (uint32_t& id : m_tasks) KillTask(&id);
    MakeGlow();
    StopVoice(0);
    StopVoice(1);
    m_beamSound = 0;
}

// ---- Machine gun ---------------------------------------------------------------------------

void CFunnel::GunInit() {
    m_flags |= kNoGround;
    const QvVector4& facing = *m_boss->GetFacing();
    // Moves the firing place 10 units along the boss's facing; GunExit takes a shift of the same
    // length off again.
    m_target = {m_target.x + facing.x * 10.0f, m_target.y + facing.y * 10.0f, m_target.z + facing.z * 10.0f, 1.0f};
    const float us = UnitSpeed();
    // Both values scale with the unit's speed: 1.5 gives a limit of 3.0 and an acceleration of
    // 0.12.
    m_speedLimit = 2.0f * us;
    m_accel = 0.08f * us;
    m_phase = 0;
}

// Phase 0 flies to the firing place, 1 turns and plays the opening motion, 2 shoots, and 3 plays
// the closing motion. Phase 4 means the attack was given up on the way. GunExec takes over from
// phases 3 and 4 and leaves the state.
void CFunnel::GunCheck() {
    const float dt = CFrameTimer::GetScaledStep();
    const int32_t mode = m_mode >= 0 && m_mode <= 2 ? m_mode : 0;
    switch (m_phase) {
        case 0: {
            if (m_boss->GetRequestNo() == CBoss::kSatelliteLaser) {
                m_phase = 4;
                return;
            }
            if (!FlyToTarget()) return;
            // At the rival within the unit's own Y-Z plane.
            QvMatrix world;
            GetWorldMatrix(&world);
            const QvVector4 position{world.m[12], world.m[13], world.m[14], 1.0f};
            QvVector4 d = AttackDelta(AttackRivalPosition(), position);
            // Taking out the part along the unit's X axis leaves a turn about that axis alone.
            // With X at (1, 0, 0), an offset of (3, -4, 10) becomes (0, -4, 10).
            const float along = d.x * world.m[0] + d.y * world.m[1] + d.z * world.m[2];
            d = {d.x - along * world.m[0], d.y - along * world.m[1], d.z - along * world.m[2], 0.0f};
            // A rival exactly on the X axis leaves nothing to aim at; the old aim then stays,
            // where AttackUnit would have returned +Z.
            if (AttackLength(d) > 0.0f) {
                m_aim = AttackUnit(d);
                m_flags |= kTurning;
            }
            PlayMotion(kGunMotions[mode][0], false, 10.0f);
            m_phase = 1;
            return;
        }
        case 1:
            if ((m_flags & kTurning) != 0 || m_model.IsBlending() != 0 || m_model.IsMotionEnd() == 0) return;
            PlayMotion(kGunMotions[mode][1], true);
            m_gun = 0;
            m_shots = m_boss->GetLevelParam().gunBurst;
            // Zero lets the first shot go on the next call.
            m_timer = 0.0f;
            m_phase = 2;
            return;
        case 2:
            m_timer -= dt;
            if (m_timer > 0.0f) return;
            FireGun(kGunNodes[mode][m_gun]);
            PlayCue(0, 21021);
            // Shots of a burst are 6 frames apart, with 12 before the next gun. Mode 1 with a
            // burst of 3 fires three from node 24, pauses, fires three from node 30 and closes. A
            // satellite laser request is looked at only between guns, so a burst under way is
            // finished.
            if (--m_shots > 0) {
                m_timer = 6.0f;
            } else if (++m_gun <= mode && m_boss->GetRequestNo() != CBoss::kSatelliteLaser) {
                m_shots = m_boss->GetLevelParam().gunBurst;
                m_timer = 12.0f;
            } else {
                PlayMotion(kGunMotions[mode][2], false);
                m_phase = 3;
            }
            return;
        default:
            return;
    }
}

void CFunnel::GunExec() {
    if (m_phase == 2) {
        // Recoil between shots.
        const float t = std::fmin(std::fmax(m_timer, 0.0f), 6.0f);
        m_offset = kQvMtxIdentity;
        m_offset.m[14] = -qvSin(QvAngle(t * 32768.0f / 6.0f));
        return;
    }
    if (m_phase == 3) {
        if (m_model.IsMotionEnd() == 0) return;
        PlayMotion(kAttackIdleMotion, true);
    } else if (m_phase != 4) {
        return;
    }
    // Variant 1 keeps its anchor and ends the state. Other variants free the anchor for their
    // group and go back to the boss, with the request number set to match the queued state.
    if (m_variant == 1) {
        EndState();
        return;
    }
    ReleaseAnchor();
    m_stateNo = kReqApproach;
    Queue({StateRec(kApproach)}, 1.0f);
}

void CFunnel::GunExit() {
    m_flags &= ~kNoGround;
    const QvVector4& facing = *m_boss->GetFacing();
    m_target = {m_target.x - facing.x * 10.0f, m_target.y - facing.y * 10.0f, m_target.z - facing.z * 10.0f, 1.0f};
    m_accel = 0.1f;
    // Leaving in the middle of a recoil would otherwise keep the model displaced.
    m_offset = kQvMtxIdentity;
    StopVoice(0);
}

// The shot is an instant ray, not a flying object. Damage, tracer and flash all depend on the ray
// hitting something; a miss returns early and shows nothing.
void CFunnel::FireGun(int32_t node) {
    QvMatrix muzzle;
    GetNodeMatrix(&muzzle, node);
    const QvVector4 origin{muzzle.m[12], muzzle.m[13], muzzle.m[14], 1.0f};
    // The rival in the node's frame, moved sideways to the gun's barrel.
    QvMatrix inverse;
    qvMtxInverse(&inverse, &muzzle);
    const QvVector4 rival = AttackRivalPosition();
    QvVector4 local;
    qvMtxTransformPoint(&local, &inverse, &rival);
    // Sideways the shot stays on its barrel and only height and depth follow the rival. For node
    // 24 a rival at local (4, -1, 50) is aimed at as (1.5, -1, 50), so stepping aside can avoid
    // the fire.
    local.x = node == 24 ? 1.5f : node == 30 ? -1.5f : 0.0f;
    local.w = 1.0f;
    QvVector4 aimed;
    qvMtxTransformPoint(&aimed, &muzzle, &local);
    const QvVector4 direction = AttackUnit(AttackDelta(aimed, origin));
    SHitRay ray{origin, direction};
    SHitQuery query{};
    query.flags = SHitQuery::kSkipOwner;
    query.ownerId = m_objectId;
    query.kind = 1;
    const float damage = AttackDamage(m_boss, 109);
    std::memcpy(&query.value, &damage, sizeof query.value);
    query.origin = origin;
    query.direction = direction;
    SHitResult result{};
    CHitCollider* collider = nullptr;
    if (CHitMgr::RayCast(&ray, &query, &result, &collider) == 0 || collider == nullptr) return;
    CHitMgr::Broadcast(collider, &query, &result);
    QvMatrix start = kQvMtxIdentity;
    start.m[12] = result.point.x;
    start.m[13] = result.point.y;
    start.m[14] = result.point.z;
    TModelFx2::Create(m_boss, {&origin, &start, 0, kTracerEffect});
    // While the last flash still lives no second one is made, so quick shots share it.
    if (Task(m_flashTask) == nullptr) m_flashTask = MakeSkeletonTask(kFlashItem, node);
}

// ---- Charge ----------------------------------------------------------------------------------

void CFunnel::ChargeInit() {
    m_flags |= kNoGround;
    // Drops a path left from before, since ChargeCheck follows a path whenever this is set.
    m_pathOn = 0;
    PlayMotion(kAttackChargeMotion, false, 10.0f);
    PlayCue(0, 21023);
    m_phase = 0;
    m_wait = m_boss->GetLevelParam().chargeWait;
}

// Hurts bodies within 5 units of the unit and plays the impact cue on contact. ChargeCheck calls
// it on each step of the dangerous stretch.
void CFunnel::RamTest() {
    QvVector4 position;
    GetWorldPosition(&position);
    BodyHitInfo info;
    BodyHitInfo::Set(&info, m_objectId, AttackDamage(m_boss, 110), 10, m_boss->GetAreaNo());
    if (CBodyMgr::TestAll(&position, 5.0f, &info)) SoundPlaySe(uint32_t(ZpCueId(BossData::kVoiceSheet, 21014)));
}

// Phase 0 waits and lays the path out, 1 rushes along it, 2 brakes and turns round, and 3 flies
// back to the start.
void CFunnel::ChargeCheck() {
    const float dt = CFrameTimer::GetScaledStep();
    // The path moves once per call, before the switch, so a path started in a phase below is first
    // followed on the next call.
    const bool atEnd = m_pathOn != 0 && FollowPath(dt);
    switch (m_phase) {
        case 0: {
            // The wait stands still while the rival is recovering, so the charge does not start on
            // a rival who is down.
            if (!RivalRecovering()) m_wait -= dt;
            if (m_wait > 0.0f) return;
            if (!(OnScreen() || RivalAiming())) {
                PlayMotion(kAttackIdleMotion, true);
                StopVoice(0);
                EndState();
                return;
            }
            const float speed = m_boss->GetLevelParam().chargeSpeed;
            m_speedLimit = speed;
            m_accel = 0.08f * speed;
            QvMatrix world;
            GetWorldMatrix(&world);
            QvVector4 boss, rivalBase = AttackRivalPosition();
            m_boss->GetWorldPosition(&boss);
            const QvVector4 rival = AttackRivalPosition();
            if (const CZp* chara = CCharaMgr::GetRivalChara(0)) {
                if (const CGimBase* base = chara->GetBaseGimmick()) rivalBase = *base->GetPosition();
            }
            // Start and turn point, 30 units ahead, are kept for the flight back in phase 3.
            m_saved[0] = {world.m[12], world.m[13], world.m[14], 1.0f};
            m_saved[1] = {world.m[12] + world.m[8] * 30.0f, world.m[13] + world.m[9] * 30.0f,
                          world.m[14] + world.m[10] * 30.0f, 1.0f};
            // The curve leads straight out, through the midpoint of boss and rival, over the
            // rival's base and to the rival. The points are fixed here, so the rush does not
            // follow a rival who moves afterwards.
            const QvVector4 points[5] = {
                m_saved[0], m_saved[1],
                {(boss.x + rival.x) * 0.5f, (boss.y + rival.y) * 0.5f, (boss.z + rival.z) * 0.5f, 1.0f},
                {rivalBase.x, rivalBase.y, rivalBase.z, 1.0f}, rival};
            StartPath(points, 5);
            m_phase = 1;
            return;
        }
        case 1:
            // Only the second half hurts: on a path of length 200 the test starts beyond 100.
            if (m_pathParam > m_pathLength * 0.5f) RamTest();
            if (!atEnd) return;
            m_wait = 24.0f;
            m_accel = -0.2f;
            m_lowSpeed = 0.5f;
            // With the path off, phase 2 carries the unit on along its own forward axis while it
            // slows down.
            m_pathOn = 0;
            PlayMotion(kAttackIdleMotion, true, 24.0f);
            StopVoice(0);
            m_flags &= ~kNoGround;
            m_phase = 2;
            return;
        case 2: {
            RamTest();
            QvMatrix world;
            GetWorldMatrix(&world);
            const float step = m_speed * dt;
            MoveBy({world.m[8] * step, world.m[9] * step, world.m[10] * step, 0.0f});
            const QvVector4 position{world.m[12], world.m[13], world.m[14], 1.0f};
            m_aim = AttackUnit(AttackDelta(m_saved[1], position));
            m_flags |= kTurning;
            m_wait -= dt;
            if (m_wait > 0.0f) return;
            m_speedLimit = 2.0f;
            m_accel = 0.1f;
            // MoveBy has shifted the unit since the matrix was read, and the way back must begin
            // where it is now.
            GetWorldMatrix(&world);
            const QvVector4 points[3] = {{world.m[12], world.m[13], world.m[14], 1.0f}, m_saved[1], m_saved[0]};
            StartPath(points, 3);
            m_phase = 3;
            return;
        }
        default:
            if (atEnd) {
                m_pathOn = 0;
                EndState();
            }
            return;
    }
}

// Repeats what phase 1 does at the end of the rush, because the state can also end before that.
void CFunnel::ChargeExit() {
    m_flags &= ~kNoGround;
    m_pathOn = 0;
    StopVoice(0);
}
