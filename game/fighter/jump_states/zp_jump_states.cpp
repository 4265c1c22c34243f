// The leaps from one hiding place toward the next: the shooting leap and its
// pause, the dive that one pedal press may reverse, and the counters that
// start either from a damage reaction with a full magazine.
#include "game/chara/effect_task/draw_task.h"
#include "game/fighter/parts/zp_part_task.h"
#include "game/fighter/zp/zp.h"

namespace {

constexpr float kJumpAttackSoundFrame = 54.0f;
constexpr float kJumpDefenseSoundFrame = 40.0f;
constexpr int32_t kJumpTurnSpeed = 1280;
// The jump sound counter once phase 4 has refilled the magazine.
constexpr int32_t kJumpRefilled = 4;

}  // namespace

float CZp::Track0PathLength() const {
    const MotionPlayParam* param = m_player.GetTrackParam(0);
    return param != nullptr ? param->pathLength : 0.0f;
}

void CZp::FollowEffect(int32_t bank, int32_t item) {
    if (bank < 0 || item < 0) return;
    if (LckDataSet* set = CachedDataSet(bank)) TDrawTask::CreateWithOwner(this, set, item, this);
}

void CZp::JumpSoundStep(float frame) {
    if (m_appearYaw == 0 && m_player.GetTrackFrame(0) > frame) {
        PlaySe(1);
        ++m_appearYaw;
    }
}

void CZp::TellGuns(int32_t pose) {
    for (int32_t i = 0; i < 2; ++i) {
        if (auto* gun = dynamic_cast<CZpPartTask*>(GetAttachment(i))) gun->PlayGunMotion(pose);
    }
}

// The landing side follows the held pedal.
void CZp::CheckJump() {
    if (m_pedalHoldSide != 2) m_coverSide = m_pedalHoldSide;
}

void CZp::ExitPhase(int32_t moveMode) {
    m_phase = 4;
    m_moveMode = moveMode;
}

// ---- JumpAttack (29), CounterAttack (30), JumpAttackEnd (31) ----------------

void CZp::InitJumpAttack() {
    RebaseOnNearest();
    const ZpPhaseRecord* record = GetAttackJumpRecord(m_coverSide == 1 ? 1 : 0);
    const CsdRecord* csd = GetCsdRecord();
    PlayTrack0(record->motion, 10.0f);
    m_player.SetTrackPlaySpeed(csd != nullptr ? csd->jumpAttackSpeed : 1.0f, 0);
    PlanJump(Track0PathLength(), 1);
    m_mover.MoveByMotion();
    m_mover.TurnAlongRouteWithMotion(1, kJumpTurnSpeed);
    PlaySe(6);
    PlayVoice(4);
    m_appearYaw = 0;
    SetPhaseRecord(*record);
    TellGuns(m_coverSide == 0 ? 7 : 6);
    AbortReload();
}

void CZp::ExecJumpAttack() {
    PhaseStep();
    if (Track0Idle()) PopOrIdle();
    if (m_phase == 4 && m_appearYaw != kJumpRefilled) {
        m_appearYaw = kJumpRefilled;
        Refill();
    }
    JumpSoundStep(kJumpAttackSoundFrame);
}

void CZp::InitCounterAttack() {
    InitJumpAttack();
    Refill();
}

void CZp::InitJumpAttackEnd() {
    m_exposure = 0;
    const CsdRecord* csd = GetCsdRecord();
    m_startTimer = csd != nullptr ? csd->jumpAttackEndTimer : 0.0f;
}

void CZp::ExecJumpAttackEnd() {
    m_startTimer -= FrameStep();
    if (m_startTimer < 0.0f) PopOrIdle();
}

// ---- JumpDefense (32), CounterDefense (33) ----------------------------------

void CZp::InitJumpDefense() {
    RebaseOnNearest();
    const ZpPhaseRecord* record = GetDefenseJumpRecord();
    const CsdRecord* csd = GetCsdRecord();
    PlayTrack0(record->motion, 10.0f);
    m_player.SetTrackPlaySpeed(csd != nullptr ? csd->jumpDefenseSpeed : 1.0f, 0);
    PlanJump(Track0PathLength(), 0);
    SetPhaseRecord(*record);
    PlaySe(3);
    PlayVoice(5);
    const MotionItemRef dive = GetDiveEffectModel();
    FollowEffect(dive.bank, dive.item);
    m_mover.MoveByMotion();
    m_mover.TurnAlongRouteWithMotion(0, 0);
    m_mover.SetTurnMode(1);
    m_mover.SetTurnSpeed(kJumpTurnSpeed);
    m_startTimer = 0.0f;
    m_appearYaw = 0;
    m_sideSwitch = 0;
}

void CZp::ExecJumpDefense() {
    const CsdRecord* csd = GetCsdRecord();
    m_startTimer += FrameStep();
    // One reverse within the window, for a pedal pressed off the cover side
    // (both pedals at once count as side 2, off every cover side).
    const bool pressed = m_input.pedalAPressed != 0 || m_input.pedalBPressed != 0;
    const float window = csd != nullptr ? static_cast<float>(csd->jumpDefenseWindow) : 0.0f;
    if (m_startTimer < window && m_sideSwitch == 0 && pressed && m_pedalPressSide != m_coverSide) {
        m_sideSwitch = 1;
        const ZpPhaseRecord* reverse = GetJumpSwitchMotion();
        PlayTrack0(reverse->motion, 10.0f);
        m_player.SetTrackPlaySpeed(csd != nullptr ? csd->jumpDefenseSpeed : 1.0f, 0);
        SetPhaseRecord(*reverse);
    }
    PhaseStep();
    if (m_player.IsTrackEndless(0) != 0) {
        // A looping dive goes on for whole cycles while the route lasts.
        const bool goesOn = m_mover.GetRouteRemaining() >= Track0PathLength() && m_pedalPressSide == m_coverSide;
        if (m_player.HasTrackWrapped(0) != 0 && !goesOn) PopOrIdle();
    } else if (Track0Idle()) {
        PopOrIdle();
    }
    JumpSoundStep(kJumpDefenseSoundFrame);
}

void CZp::InitCounterDefense() {
    Refill();
    InitJumpDefense();
}
