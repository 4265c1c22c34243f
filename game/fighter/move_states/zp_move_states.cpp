// The moves between hiding places: the shared start state and its four
// starts, the run along the route, hiding on arrival and the turns back.
#include <cmath>
#include <cstdlib>

#include "game/collision/angle/game_angle.h"
#include "game/collision/vector/game_vector.h"
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/hide_types/gim_hide_types.h"

using namespace ZpAction;

namespace {

// The turn from yaw a to yaw b with a preferred side, as a target yaw.
int32_t PreferredTurn(int32_t a, int32_t b, int32_t side) {
    // With side 1 the difference is forced to 0 or above, with side 0 to 0 or below, even when
    // that is the long way round. A difference of -0x2000 becomes 0xE000 for side 1. The result is
    // left unwrapped, so target minus yaw still tells callers the direction and size of the turn.
    int32_t d = Math::AngleDiff(a, b);
    if (side == 1 && d < 0) d += 0x10000;
    if (side == 0 && d > 0) d -= 0x10000;
    return a + d;
}

}  // namespace

// ---- Shared start state (6) ------------------------------------------------

void CZp::InitMoveShared() {
    const CsdRecord* csd = GetCsdRecord();
    m_fadeTimer = csd != nullptr ? csd->fadeFrames : 0.0f;
    Replan();
    const int32_t yaw = m_mover.GetYaw();
    // The route direction relative to the character, wrapped into a signed 16-bit angle. For yaw
    // 0xF000 and direction 0x1000 the masked difference is 0x2000, a small positive turn rather
    // than -0xE000.
    const int32_t a = static_cast<int16_t>(static_cast<uint16_t>((m_routeDirection - yaw) & 0xFFFF));
    const int32_t previous = m_action.GetPrevious().id;
    const bool afterBase = previous == MoveHide || (Attributes(previous) & kAttrBaseStance);
    const ZpTimedMotion* start;
    int32_t target = yaw + a;
    int32_t side = CZpMover::kSideShorter;
    // Leaving a hiding place along low cover, the body does not face the route: the target yaw is
    // a quarter turn (0x4000) off it, to the side given by SideSign. The start record is still
    // picked by the real route angle.
    if (afterBase && LowCoverChain()) {
        start = GetStartSideRecord(a);
        target = m_routeDirection - static_cast<int32_t>(ZpRouteMath::SideSign(m_coverSide)) * 0x4000;
    } else if (m_moveMode == 1) {
        // From 0x6000 (135 degrees) up, the turn goes round by the cover side instead of the
        // shorter way. With a = -0x7000 and side 1 the target is yaw + 0x9000. The mover gets the
        // same side, so it turns the way the start record was picked for. A cover side of 2 names
        // no side and is left out.
        if (std::abs(a) >= 0x6000 && m_coverSide < 2) {
            target = PreferredTurn(yaw, m_routeDirection, m_coverSide);
            side = m_coverSide;
        }
        start = GetStartRecordA(target - yaw);
    } else if (m_moveMode != 2 || LowCoverChain()) {
        QvVector4 position;
        GetWorldPosition(&position);
        const CGimBase* nearest = FindSideGimmick(&position, 2);
        if (previous == BaseWait && nearest != nullptr && !GimHideTypeInSetB(nearest->GetHideType()) &&
            CanTurnAside() && m_coverSide < 2) {
            // The record is chosen for a turn on the side opposite the cover, so the difference
            // passed to GetStartRecordB can be more than half a turn.
            target = PreferredTurn(yaw, m_routeDirection, 1 - m_coverSide);
        }
        start = GetStartRecordB(target - yaw);
    } else {
        start = GetStartRecordC(a);
    }
    PlayTrack0(&start->motion, 10.0f);
    if (csd != nullptr) m_player.SetTrackPlaySpeed(csd->moveStartSpeed, 0);
    m_mover.FollowRouteByMotion();
    // Turn mode 1 with speed 0 leaves the motion's own heading change as the only thing that turns
    // the yaw, so the feet and the turn stay together.
    m_mover.TurnToYaw(target, side, 1, 0);
    m_runVariant = start->runVariant;
    // This has to follow TurnToYaw, which resets the yaw offset to 0.
    m_mover.SetYawOffset(ChooseRunRecord()->turnParam);
    const float fade = m_player.GetFadeTime();
    // The start counts as running for the record's frames or the fade, whichever is longer.
    // CheckMoveShared compares its timer with this limit.
    m_startLimit = start->frames > fade ? start->frames : fade;
    m_startTimer = 0.0f;
    m_heldRepeatSide = 2;
    m_sideSwitch = 0;
    m_blowOffException = 0;
}

// Until the start limit has passed, a repeated pedal press is only remembered, with 2 meaning
// none. After it, the press is handed back once, before the jump, slide and arrival checks, so
// input given during the start still counts.
void CZp::CheckMoveShared() {
    if (!(m_startTimer > m_startLimit)) {
        if (m_pedalRepeatSide != 2) m_heldRepeatSide = m_pedalRepeatSide;
    } else {
        m_blowOffException = 1;
        if (m_heldRepeatSide != 2) {
            m_pedalRepeatSide = m_heldRepeatSide;
            m_heldRepeatSide = 2;
        }
        if (JumpOrSlideCheck() || ArrivalCheck()) return;
    }
    // The two comparisons around the timer step find the single frame on which the limit is
    // crossed, so the switch from the start's turn to the look point happens once. The input
    // checks above begin on the next frame.
    const bool before = !(m_startTimer > m_startLimit);
    m_startTimer += FrameStep();
    if (before && m_startTimer > m_startLimit) {
        const CsdRecord* csd = GetCsdRecord();
        m_mover.TurnToLookPoint(5, ZpRouteMath::DegreesToAngle(csd != nullptr ? csd->turnSpeedFar : 0.0f));
        m_mover.SetYawOffset(ChooseRunRecord()->turnParam);
        m_moveMode = LowCoverChain() ? 1 : 0;
    }
    if (Track0Idle()) PopOrIdle();
}

// The state can be left before the limit is crossed, so the flag and the move mode are settled
// here too. Move mode 2 does not outlive the start: it becomes 1 on a low cover chain and 0
// otherwise.
void CZp::ExitMoveShared() {
    m_blowOffException = 1;
    m_moveMode = LowCoverChain() ? 1 : 0;
}

// The four starts differ only in how they settle the base. That comes first, because
// InitMoveShared replans and then picks the start motion.
void CZp::InitMoveCurrent() {
    SetBase(m_baseId);
    SideFromPositionUpdate();
    InitMoveShared();
}

void CZp::InitMoveNext() {
    StepBase();
    InitMoveShared();
}

void CZp::InitMoveNear() {
    RebaseOnNearest();
    InitMoveShared();
}

// Takes the gimmick found on the cover side as the base, if there is one. A press towards the
// other side then moves on by one hiding place, next for side 0 and previous for side 1. Where
// there is no neighbour, the base stays.
void CZp::InitMoveRecover() {
    QvVector4 position;
    GetWorldPosition(&position);
    if (const CGimBase* g = FindSideGimmick(&position, m_coverSide)) SetBase(g->GetHideSeq());
    const int32_t press = m_pedalPressSide;
    if ((press == 0 || press == 1) && press != m_coverSide) {
        const CGimBase* base = GetBaseGimmick();
        const CGimBase* n = base == nullptr ? nullptr : press == 0 ? base->GetNextHide(0) : base->GetPrevHide(0);
        if (n != nullptr) SetBase(n->GetHideSeq());
    }
    SideFromPositionUpdate();
    InitMoveShared();
}

// ---- MoveLoop (11) -----------------------------------------------------------

void CZp::InitMoveLoop() {
    const ZpRunRecord* run = ChooseRunRecord();
    PlayTrack0(&run->motion, m_action.GetPrevious().id == MoveTurn ? 10.0f : 2.0f);
    // From here the route no longer carries the character. It runs along its own yaw, so turning
    // to the look point is what bends its path.
    m_mover.MoveForward();
    const CsdRecord* csd = GetCsdRecord();
    m_mover.TurnToLookPoint(5, ZpRouteMath::DegreesToAngle(csd != nullptr ? csd->turnSpeedFar : 0.0f));
    // Set after TurnToLookPoint, which clears the offset. The mover adds the offset to the target
    // yaw and takes it off again for the travel direction, so the body is angled without changing
    // where the run goes.
    m_mover.SetYawOffset(run->turnParam);
}

void CZp::CheckMoveLoop() {
    if (IsGrounded() && HasRoute() && (RouteHasFlag(100) || RouteHasFlag(101))) {
        RequestDefault(28);
        return;
    }
    // The low cover chain can end during the run. Clearing the mode makes this motion change
    // happen once, not on each frame.
    if (m_moveMode == 1 && !LowCoverChain()) {
        m_moveMode = 0;
        const ZpRunRecord* run = GetLowRunRecord();
        PlayTrack0(&run->motion, 4.0f);
        m_mover.SetYawOffset(run->turnParam);
    }
    if (m_pedalHoldSide != 2 && m_pedalHoldSide != m_coverSide) {
        QvVector4 position;
        GetWorldPosition(&position);
        // The side changes only if there is a gimmick on the held side. Otherwise the pedal is
        // ignored and the run goes on.
        if (FindSideGimmick(&position, m_pedalHoldSide) != nullptr) {
            m_coverSide = m_pedalHoldSide;
            RequestDefault(5);
            return;
        }
    }
    if (JumpOrSlideCheck()) return;
    if (m_exposure == 0 && GetBullets() < GetMagazineSize()) RequestReload(0);
    ArrivalCheck();
}

int32_t CZp::RunTurnSpeed(float d) const {
    const CsdRecord* csd = GetCsdRecord();
    if (csd == nullptr) return 0;
    const int32_t a = ZpRouteMath::DegreesToAngle(csd->turnSpeedFar);
    const int32_t b = ZpRouteMath::DegreesToAngle(csd->turnSpeedNear);
    const float c = csd->nearDistance;
    // Also returns for a near distance of 0 or less, so the division below has a positive divisor.
    if (!(d < c) || !(c > 0.0f)) return a;
    // A distance below 0 counts as 0.
    const float t = std::fmax(d / c, 0.0f);
    return static_cast<int32_t>((1.0f - t) * static_cast<float>(a) + t * static_cast<float>(b));
}

// Refreshes the turn speed on each frame from the distance to the route's end. The distance is
// taken in XZ because the route's points are stored with y at 0.
void CZp::ExecMoveLoop() {
    QvVector4 end{};
    m_mover.GetRoutePosition(&end, m_mover.GetRouteLength());
    m_mover.SetTurnSpeed(RunTurnSpeed(Vec3::DistanceXZ(&end, m_mover.GetPosition())));
    const CsdRecord* csd = GetCsdRecord();
    if (csd != nullptr) m_player.SetTrackPlaySpeed(csd->moveLoopSpeed[IsTargetable() ? 1 : 0], 0);
}

// ---- MoveHide (12) -----------------------------------------------------------

void CZp::InitMoveHide() {
    const int32_t type = m_look.hideType;
    const MotionRequest* motion = !GimHideTypeInSetB(type) ? GetMoveHideMotion()
                                  : m_moveMode == 1        ? GetMoveSideHideMotion()
                                                           : GetMoveCrouchHideMotion();
    PlayTrack0(motion, 10.0f);
    FollowHideRoute(m_basePoint, m_coverSide);
    // Turn mode 3 blends the yaw over the route progress, so the facing yaw is reached at the end
    // of the route. TurnToYaw samples that progress at once as the blend's start, so the route has
    // to be set before it.
    m_mover.TurnToYaw(m_facingYaw, CZpMover::kSideShorter, 3, 0);
}

void CZp::CheckMoveHide() {
    if (BaseLostCheck()) return;
    if (PedalMoveCheck()) return;
    if (!ExposeTest()) return;
    m_coverSide = SideFromAim();
    RequestDefault(8);
}

void CZp::ExecTrackIdlePop() {
    if (Track0Idle()) PopOrIdle();
}

// ---- MoveTurn (13) and MoveTurnSoon (14) -------------------------------------

void CZp::InitMoveTurn() {
    RebaseOnNearest();
    // The projection of the character onto the line through B at a right
    // angle to A -> B.
    const QvVector4 across = ZpRouteMath::TurnFlat(ZpRouteMath::Sub(m_look.b, m_look.a), 16384.0f);
    const float length2 = across.x * across.x + across.z * across.z;
    // B itself is the turning point if A and B share the same XZ position, as there is then no
    // line to project onto.
    QvVector4 turn = m_look.b;
    if (length2 > 0.0f) {
        const QvVector4* p = m_mover.GetPosition();
        // Dividing by the squared length gives the position along the line without a square root.
        // With B at the origin, across (0, 2) in x and z and the character at (3, 5), t is 10 / 4
        // = 2.5 and the turning point is (0, 5).
        const float t = ((p->x - m_look.b.x) * across.x + (p->z - m_look.b.z) * across.z) / length2;
        turn = {m_look.b.x + across.x * t, p->y, m_look.b.z + across.z * t, 1.0f};
    }
    FollowTwoPointRoute(turn, 0.0f, 0.0f, m_coverSide);
    PlayTrack0(GetTurnMotion(), 10.0f);
    const CsdRecord* csd = GetCsdRecord();
    if (csd != nullptr) m_player.SetTrackPlaySpeed(csd->moveTurnSpeed, 0);
    m_runVariant = m_coverSide < 2 ? 1 - m_coverSide : 2;
    // The route is set, but the turn motion's root travel moves the character during this state.
    m_mover.MoveByMotion();
    // Samples the blend's start from track 0, so it comes after PlayTrack0. Only the mode and that
    // start change here, while the turn's source and goal stay as they were.
    m_mover.SetTurnMode(2);
}

// The new plan is made only once the turn motion has ended, and before the state gives way.
void CZp::ExecMoveTurn() {
    if (!Track0Idle()) return;
    Replan();
    PopOrIdle();
}

void CZp::InitMoveTurnSoon() { RebaseOnNearest(); }
