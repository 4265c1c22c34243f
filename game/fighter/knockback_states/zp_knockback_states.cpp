// The reactions to heavy hits: the head shot, the push while guarding, the
// flight from a blow with its landing, lying down and quick recovery, the
// wall hit, the small blow and the spin.
#include <cmath>
#include <cstdlib>

#include "game/chara/effect_task/draw_task.h"
#include "game/collision/angle/game_angle.h"
#include "game/collision/vector/game_vector.h"
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/sprite/hud/hud_mgr.h"
#include "sound/manager/sound_manager.h"

using namespace ZpAction;

namespace {

constexpr int32_t kHeadPart = 2;
constexpr float kFlightReach = 20.0f;
// Half the movement step's gravity: the launch speed that lands after T
// frames is this times T.
constexpr float kLaunchPerFrame = 0.013611111f;
constexpr int32_t kWallBlowKind = 16;

}  // namespace

// m_score keeps the side that InitGoOffStart found, so landing, wall hit and recovery draw from
// the same set as the flight. Changing it between those states would mix front and back motions.
const ZpBlowOffSet* CZp::CurrentBlowOffSet() const {
    return m_score == kBlowFromBehind ? GetBlowOffSetBack() : GetBlowOffSet();
}

void CZp::HoldByMotion() {
    m_mover.MoveByMotion();
    m_mover.SetTurnMode(2);
}

void CZp::StopVelocity() { m_velocity = {0.0f, 0.0f, 0.0f, 1.0f}; }

// Treats m_knockVector as the point the blow came from, not as a direction.
int32_t CZp::YawToKnock() const { return Math::YawTo(&m_localPos, &m_knockVector); }

// ---- HeadShot (15) -----------------------------------------------------------

void CZp::InitHeadShot() {
    const ZpHeadShotRecord* record = GetHeadShotRecord();
    PlayTrack0(&record->motion, 0.0f);
    m_coverSide = 2;
    HoldByMotion();
    if (LckDataSet* set = CachedDataSet(kPlayerCommonBank)) {
        QvMatrix head;
        GetPartMatrix(&head, kHeadPart);
        TDrawTask::CreateLinked(this, set, 7, head);
    }
    SpawnEffect(kPlayerCommonBank, 8, kHeadPart);
    SpawnEffect(kPlayerCommonBank, 9, kHeadPart);
    SoundPlaySe(static_cast<uint32_t>(ZpCueId(0, 10144)));
    SoundPlaySe(static_cast<uint32_t>(ZpCueId(0, 10113)));
    PlayVoice(2);
    Refill();
    AbortReload();
    m_moveMode = 2;
    m_sideSwitch = 0;
}

void CZp::ExecHeadShot() {
    // m_sideSwitch serves as a once-only latch here; without it the sound would start again every
    // frame after soundFrame.
    if (m_sideSwitch == 0 && m_player.GetTrackFrame(0) > GetHeadShotRecord()->soundFrame) {
        m_sideSwitch = 1;
        PlaySe(4);
    }
    if (Track0Idle()) PopOrIdle();
}

// ---- The shared down state (16) and GoOffDown (20) ----------------------------

void CZp::InitDown() {
    m_startTimer = 0.0f;
    m_coverSide = 2;
    PlayTrack0(GetDownMotion(), 0.0f);
}

void CZp::ExecDown() {
    const CsdRecord* csd = GetCsdRecord();
    // A held pedal shortens the time on the floor by adding to the same timer. With downLength 60,
    // downPedalFrames 1 and a frame step of 1, the timer passes 60 after 31 frames instead of 61.
    if (m_pedalHoldSide == 0 || m_pedalHoldSide == 1) {
        m_coverSide = m_pedalHoldSide;
        m_startTimer += csd != nullptr ? csd->downPedalFrames : 0.0f;
    }
    m_startTimer += FrameStep();
    if (m_startTimer > (csd != nullptr ? csd->downLength : 0.0f)) PopOrIdle();
}

// Cancels the remaining flight velocity first, which InitDown alone does not do.
void CZp::InitGoOffDown() {
    StopVelocity();
    InitDown();
}

// ---- GoOffGuard (17) ---------------------------------------------------------

void CZp::InitGoOffGuard() {
    PlayTrack0(GetGuardRecord(), 10.0f);
    HoldByMotion();
    // (0, 0, -1) turned to the yaw toward the blow: away from it.
    const QvVector4 away = ZpRouteMath::YawDirection(YawToKnock());
    m_velocity.x = -away.x;
    m_velocity.z = -away.z;
}

// ---- GoOffStart (18) -----------------------------------------------------------

void CZp::InitGoOffStart() {
    const int32_t b = YawToKnock();
    // The cast to 16 bits wraps the difference to the shorter way round, a full turn being
    // 0x10000. A yaw of 0x1000 against a target yaw of 0xF000 gives 0x2000, 45 degrees, not a
    // large negative angle.
    const int32_t off = static_cast<int16_t>(static_cast<uint16_t>(b - m_mover.GetTargetYaw()));
    // Read before either TurnToYaw call, so the flight follows the heading the character had when
    // struck.
    int32_t flightYaw = m_mover.GetYaw();
    // 0x4000 is a quarter turn. From there on the blow counts as coming from behind: the character
    // turns its back to it and flies along its heading. Otherwise it faces the blow and flies
    // backward, half a turn from its heading.
    if (std::abs(off) >= 0x4000) {
        m_score = kBlowFromBehind;
        m_mover.TurnToYaw(b + 0x8000, CZpMover::kSideShorter, 2, 0);
    } else {
        m_score = kBlowFromFront;
        m_mover.TurnToYaw(b, CZpMover::kSideShorter, 2, 0);
        flightYaw += 0x8000;
    }
    m_attackPos = ZpRouteMath::Offset(m_localPos, ZpRouteMath::YawDirection(flightYaw), kFlightReach);

    const ZpBlowOffSet* set = CurrentBlowOffSet();
    PlayTrack0(set->start.motion, 0.0f);
    HoldByMotion();
    m_appearYaw = 0;

    // T = d / s frames of flight; the vertical start lands it after T.
    m_startLimit = m_knockFactor;
    const float d = Vec3::DistanceXZ(&m_localPos, &m_attackPos);
    StopVelocity();
    // Guards the division below. With no speed or no distance the velocity stays at zero and the
    // character remains on the ground.
    if (m_knockFactor > 0.0f && d > 0.0f) {
        // For a distance of 20 and a factor of 0.3, t is about 66.7 frames; x and z together cover
        // 0.3 per frame, and the vertical start is 0.013611 * 66.7, about 0.91.
        const float t = d / m_knockFactor;
        m_velocity.x = (m_attackPos.x - m_localPos.x) / t;
        m_velocity.z = (m_attackPos.z - m_localPos.z) / t;
        m_velocity.y = kLaunchPerFrame * t;
        m_onGround = 0;  // off the floor until the probe finds it again
    }

    m_coverSide = 2;
    QvVector4 position;
    GetWorldPosition(&position);
    // Re-bases on a hiding place near the start of the flight; when none is found the old base
    // stays.
    if (const CGimBase* nearest = FindSideGimmick(&position, 2)) SetBase(nearest->GetHideSeq());
    m_startTimer = 0.0f;
    m_moveMode = 2;
    Refill();
    AbortReload();
    PlayVoice(2);
    m_sideSwitch = 0;
    SetPhaseRecord(set->start);
}

void CZp::ExecGoOffStart() {
    // Both conditions are needed: a motion that ends in the air waits for the floor, and an early
    // landing waits for the motion.
    if (IsGrounded() && Track0Idle()) {
        PopOrIdle();
        return;
    }
    // A wall blow is excluded, so touching the wall does not send it into the wall states. A
    // defeated character gets its own requests, 50 from LoseFall and 49 otherwise, in place of 22.
    if (HasWallContact() && m_knockKind != kWallBlowKind) {
        if (m_lose != 0) {
            RequestDefault(GetActionState() == LoseFall ? 50 : 49);
        } else {
            RequestDefault(22);
        }
    }
}

void CZp::ExitGoOffStart() {
    m_phase = 4;
    m_streamer.Clear();
}

// ---- GoOffEnd (19) -------------------------------------------------------------

void CZp::InitGoOffEnd() {
    const ZpBlowOffSet* set = CurrentBlowOffSet();
    PlayTrack0(set->landing.motion, 0.0f);
    SetPhaseRecord(set->landing);
    QvVector4 position;
    GetWorldPosition(&position);
    PlayHitEffect(kPlayerCommonBank, 6, &position, nullptr);
    StopVelocity();
    PlaySe(4);
    m_appearYaw = 0;
}

// Accepts a held pedal while the landing motion is before goOffEndTime. Side 2, neither pedal
// alone, does not count, and without a record the window is 0 and never opens.
void CZp::CheckGoOffEnd() {
    const CsdRecord* csd = GetCsdRecord();
    const float window = csd != nullptr ? csd->goOffEndTime : 0.0f;
    if (m_player.GetTrackFrame(0) < window && (m_pedalHoldSide == 0 || m_pedalHoldSide == 1)) RequestDefault(19);
}

void CZp::ExecGoOffEnd() {
    if (m_param.side == 0) {
        const CsdRecord* csd = GetCsdRecord();
        // m_appearYaw counts the panel's steps: 0 not shown yet, 1 shown, 2 hidden. The panel
        // disappears after goOffEndTime, the same limit CheckGoOffEnd uses for the pedal.
        if (m_appearYaw == 0) {
            THudMgr::SetPanelVisible(1);
            m_appearYaw = 1;
        }
        if (m_appearYaw == 1 && m_player.GetTrackFrame(0) > (csd != nullptr ? csd->goOffEndTime : 0.0f)) {
            THudMgr::SetPanelVisible(0);
            m_appearYaw = 2;
        }
    }
    PhaseStep();
    if (Track0Idle()) PopOrIdle();
}

void CZp::ExitGoOffEnd() {
    // A held pedal can end the state before the panel's second step, so the exit hides it as well.
    if (m_param.side == 0) THudMgr::SetPanelVisible(0);
    m_phase = 4;
}

// ---- GoOffRecover (21) -------------------------------------------------------

void CZp::InitGoOffRecover() {
    const ZpBlowOffSet* set = CurrentBlowOffSet();
    PlayTrack0(set->recovery.motion, 0.0f);
    SetPhaseRecord(set->recovery);
    PlayVoice(5);
    const MotionItemRef effect = GetRecoverRecord();
    FollowEffect(effect.bank, effect.item);
}

void CZp::ExecPhaseIdlePop() {
    PhaseStep();
    if (Track0Idle()) PopOrIdle();
}

// ---- GoOffWall (22) -----------------------------------------------------------

void CZp::InitGoOffWall() {
    const ZpBlowOffSet* set = CurrentBlowOffSet();
    PlayTrack0(set->wall.motion, 10.0f);
    SetPhaseRecord(set->wall);
    HoldByMotion();
}

void CZp::ExecGoOffWall() {
    PhaseStep();
    // The floor is required too, so a wall motion that finishes in the air does not end the state.
    if (IsGrounded() && Track0Idle()) PopOrIdle();
}

// ---- GoOffSmall (23), GoOffSpin (24) -------------------------------------------

void CZp::InitGoOffSmall() {
    SoundPlaySe(static_cast<uint32_t>(ZpCueId(0, 10113)));
    const ZpPhaseRecord* record = GetSmallBlowRecord();
    SetPhaseRecord(*record);
    // Turns the character to face the blow, whichever side it came from.
    m_mover.TurnToYaw(YawToKnock(), CZpMover::kSideShorter, 2, 0);
    PlayTrack0(record->motion, 10.0f);
    HoldByMotion();
    FollowEffect(kPlayerCommonBank, GetHitEffectSet() != 0 ? 20 : 21);
    m_appearYaw = 0;
    Refill();
    AbortReload();
    m_sideSwitch = 0;
    m_coverSide = 2;
}

void CZp::InitGoOffSpin() {
    const ZpPhaseRecord* record = GetSpinRecord();
    SetPhaseRecord(*record);
    PlayTrack0(record->motion, 10.0f);
    HoldByMotion();
    Refill();
    m_sideSwitch = 0;
}

void CZp::ExecGoOffBlow() {
    ExecPhaseIdlePop();
    // Tested after PhaseStep has run for this frame; the latch keeps the sound to a single play
    // however long phase 3 lasts.
    if (m_phase == 3 && m_sideSwitch == 0) {
        m_sideSwitch = 1;
        PlaySe(4);
    }
}

