// The car body while it lives: hits, the charge of scene 32 with its HUD
// warning, the one-time drive of scenes 56 and 123, the explosion and the
// explosion motion.
#include <cstdint>

#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/score/score.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/gimmick/car/gim_car_common.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs the body from its first hit to its wreck. Live moves the colliders, takes the frame's hits
// off the life word and sets off Explode once that word is used up; after that it steps the charge
// or the one-time drive. Both drives and the explosion motion share m_motionFrame and
// m_motionLast, so Explode loads the wreck's end frame and restarts the count at zero.
// ExplosionMotion does nothing until m_exploded is set and finally folds the wreck's last pose
// into m_localFrame.
constexpr int32_t kTurnRightMotion = 84;
constexpr int32_t kTurnLeftMotion = 89;
constexpr int32_t kWreckMotion = 75;
constexpr float kWarnShare = 0.8f;
constexpr float kWreckCueFrame = 126.0f;
constexpr int32_t kMaxWarnings = 2;

}  // namespace

void CGimCarBody::Live() {
    if (m_hitColl != nullptr) {
        // The colliders must follow the matrix before the hit checks, or hits would be tested
        // against an older pose.
        UpdateParts();
        const bool contact = CheckBodyHits();
        const bool shot = CheckHitsAt(m_hitColl, &m_matrix);
        if (shot && !contact) SoundPlaySe(GimCar::Cue(GIM_CAR_CUE_HIT));
        // The life word stays at zero or below afterwards, so the two flags keep Explode from
        // running a second time.
        if (m_hp <= 0 && m_explosionDone == 0 && m_exploded == 0) Explode();
    }
    if (m_driveA != 0 && m_paused == 0) Charge();
    if (m_driveB != 0 && m_motionFrame < m_motionLast) Drive();
}

// Plays the charge at double speed and starts it over from frame 0 at its end, so the car keeps
// charging.
void CGimCarBody::Charge() {
    if (m_motionFrame < m_motionLast) {
        m_motionFrame += GimCar::Step() * 2.0f;
        if (m_motionFrame >= m_motionLast) {
            const CZp* player = CCharaMgr::GetPlayerChara(0);
            if (player != nullptr) {
                QvVector4 world{}, local{};
                player->GetWorldPosition(&world);
                QvMatrix inverse;
                // The player's position is brought into the body's own frame, where the sign of x
                // tells the side whichever way the car faces. With local x = -3 the left motion
                // (89) plays and m_turnSide is 0; x = 0 counts as right.
                qvMtxInverse(&inverse, &m_matrix);
                qvMtxTransformPoint(&local, &inverse, &world);
                const bool right = local.x >= 0.0f;
                GimCar::PlayMotion(m_drawObj, right ? kTurnRightMotion : kTurnLeftMotion);
                m_turnSide = right ? 1 : 0;
            }
            m_motionFrame = 0.0f;
        }
    }
    Warn();
}

// Shows the warning over the last fifth of a charge: with m_motionLast at 100 it needs a frame
// above 80. A warning is counted when it ends, not when it shows, so m_warnShown carries it across
// frames and the count rises once per warning, up to two.
void CGimCarBody::Warn() {
    if (LifeBullet::GetLife1P() == LifeBullet::GetMaxLife1P()) return;
    const CZp* player = CCharaMgr::GetPlayerChara(0);
    const bool warn = player != nullptr && player->IsBaseAction() && m_warnCount < kMaxWarnings && m_exploded == 0;
    if (warn && m_motionFrame > kWarnShare * m_motionLast) {
        THudMgr::SetPlayerSpritesVisible(1);
        m_warnShown = 1;
        return;
    }
    THudMgr::SetPlayerSpritesVisible(0);
    if (m_warnShown != 0) {
        ++m_warnCount;
        m_warnShown = 0;
    }
}

// The scene result argument steers the drive: above zero it plays, zero keeps the car waiting in
// view with the engine cue, below zero hides it.
void CGimCarBody::Drive() {
    const int32_t arg = GetSceneResultArg();
    if (arg > 0) {
        // Frame 0 exactly marks the start; the first step above zero leaves it, so the drive cue
        // is not repeated.
        if (m_motionFrame == 0.0f) {
            if (m_partVoice > 0) SoundPlayCueOn(m_partVoice, GimCar::Cue(GIM_CAR_CUE_DRIVE), 1.0f);
            m_partVisible = 1;
        }
        m_motionFrame += GimCar::Step();
        if (m_motionFrame >= m_motionLast) {
            // Landing exactly on the last frame gives MotionMatrix the end pose and also makes
            // Live stop calling Drive, so the pose is folded in once.
            m_motionFrame = m_motionLast;
            // The drive's end pose becomes the rest pose.
            QvMatrix n, rest;
            MotionMatrix(&n);
            qvMtxMultiply(&rest, &m_localFrame, &n);
            m_localFrame = rest;
        }
        return;
    }
    if (arg == 0 && m_partVoice > 0) SoundPlayCueOn(m_partVoice, GimCar::Cue(GIM_CAR_CUE_ENGINE), 1.0f);
    m_partVisible = arg < 0 ? 0 : 1;
}

void CGimCarBody::Explode() {
    // The hung parts read this flag through OwnerExploded and blow off in turn.
    m_exploded = 1;
    const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    // A driven car has left its placement, so the car itself is moved to the body's world position
    // and angles. This needs m_driveB, which is why the flag is cleared only at the end.
    if (m_driveB != 0) {
        StopVoice();
        GameTimerStop();
        if (m_car != nullptr) {
            QvQuaternion q;
            QvAngleVector angles{};
            qvQuatFromMatrix(&q, &m_matrix);
            qvQuatToEuler(&angles, &q);
            m_car->MoveTo(at, angles.x, angles.y, angles.z);
        }
    }
    m_frozenMatrix = m_matrix;
    m_drawObj = DataBank_GetObject(m_bank, GetAreaNo() == 1 ? 2 : 33);
    const float wreckLast = GimCar::PlayMotion(m_drawObj, kWreckMotion);
    if (GimCar::IsStory()) ScoreAddCount(21, -1);
    if (m_hitColl != nullptr) CollQuery::SetMatrix(m_hitColl, &m_matrix);
    StartEffect(at, GIM_CAR_COMMON_BANK, 18);
    // Only a car with neither drive makes a blast task. The code comes from the table by area:
    // area 1 gives 2, area 2 gives 1, area 7 gives 0.
    if (m_driveA == 0 && m_driveB == 0) {
        // Areas 0..3 pick the code; any other area code 0.
        static constexpr int32_t kAreaCodes[4] = {0, 2, 1, 3};
        const int32_t area = GetAreaNo();
        const int32_t second = area >= 0 && area <= 3 ? kAreaCodes[area] : 0;
        const int32_t damage = m_car != nullptr ? m_car->GetBlastDamage() : 0;
        const GimBlastRecord blast{at, 60.0f, 60.0f, 15.0f, 4.0f, 1, damage};
        new TGimBlastTask(this, &blast, 12, second, 1);
    }
    m_motionLast = wreckLast;
    m_motionFrame = 0.0f;
    SetPartState(3);
    SoundPlaySe(GimCar::Cue(GIM_CAR_CUE_EXPLODE));
    m_driveB = 0;
}

void CGimCarBody::ExplosionMotion() {
    if (m_exploded == 0) return;
    if (m_motionFrame < m_motionLast) {
        const float step = GimCar::Step();
        // Tests for crossing the cue frame, as steps need not land on it: from 125 with a step of
        // 2 the frame goes to 127 and the sound plays once.
        if (m_motionFrame < kWreckCueFrame && m_motionFrame + step >= kWreckCueFrame)
            SoundPlaySe(GimCar::Cue(GIM_CAR_CUE_WRECK));
        m_motionFrame += step;
        if (m_motionFrame < m_motionLast) return;
    }
    // A wreck without its motion ends at once.
    if (m_motionLast > 0.0f) m_motionFrame = m_motionLast;
    SetPartState(1);
    m_explosionDone = 1;
    QvMatrix n, rest;
    MotionMatrix(&n);
    qvMtxMultiply(&rest, &m_localFrame, &n);
    m_localFrame = rest;
}
