// Short relocations: the step on a route, the side step to a neighbouring
// hiding place and the slide between two slide covers; the action phase
// that limits shooting during them.
#include "game/collision/angle/game_angle.h"
#include "game/collision/vector/game_vector.h"
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"

// Puts the fighter through a step, a side step and a slide in three parts (start, loop, end), each
// with Init, Check, Exec or Exit functions as it needs. The step and side step copy a phase record
// here, and PhaseStep then turns a running timer into phase 1 to 4. The slide uses no phase
// record: its parts share m_slideAnchor, which the start sets and the loop falls back on. The
// slide's parts must run in that order, since the loop moves on to the next base and the end
// settles on it.
void CZp::SetPhaseRecord(const ZpPhaseRecord& record) {
    m_phaseRecord = record;
    m_phase = 1;
    m_phaseTimer = 0.0f;
}

// Tests the timer before advancing it, so the first call after SetPhaseRecord works from 0. The
// comparisons are strict: with bounds 5, 10 and 20, a timer of exactly 10 gives phase 3.
void CZp::PhaseStep() {
    const float* bounds = m_phaseRecord.bounds;
    m_phase = m_phaseTimer < bounds[0] ? 1 : m_phaseTimer < bounds[1] ? 2 : m_phaseTimer < bounds[2] ? 3 : 4;
    m_phaseTimer += FrameStep();
}

// ---- Step (27) ---------------------------------------------------------------

void CZp::InitStep() {
    const ZpPhaseRecord* record = GetStepRecord();
    PlayTrack0(record->motion, 10.0f);
    m_mover.MoveForward();
    const CsdRecord* csd = GetCsdRecord();
    m_mover.TurnToLookPoint(5, ZpRouteMath::DegreesToAngle(csd != nullptr ? csd->turnSpeedFar : 0.0f));
    m_appearYaw = 0;
    m_startTimer = 0.0f;
    SetPhaseRecord(*record);
}

// Advances the phase here, while the side step does so in its Exec; calling PhaseStep in both
// would run the timer at double speed.
void CZp::CheckStep() {
    PhaseStep();
    if (m_exposure == 0 && GetBullets() < GetMagazineSize()) RequestReload(0);
    PedalRetarget();
}

// Forces the last phase, so a step cut short does not leave phase 1, 2 or 3 behind.
void CZp::ExitStep() { m_phase = 4; }

// ---- SideStep (28) -----------------------------------------------------------

void CZp::InitSideStep() {
    m_moveMode = 0;
    SetPhaseRecord(m_sideStep);
    const CGimBase* base = GetBaseGimmick();
    // Side 0 takes the next hide and side 1 the previous one; another side, or no base, goes to
    // the search below.
    const CGimBase* next = base == nullptr ? nullptr : m_coverSide == 0 ? base->GetNextHide(0)
                                                      : m_coverSide == 1 ? base->GetPrevHide(0) : nullptr;
    if (next == nullptr) {
        QvVector4 position;
        GetWorldPosition(&position);
        next = FindSideGimmick(&position, 2);
    }
    // With no neighbour found, the base stays as it is and the route still leads to m_basePoint.
    if (next != nullptr) SetBase(next->GetHideSeq());
    PlayTrack0(m_sideStep.motion, 10.0f);
    FollowTwoPointRoute(m_basePoint, 0.0f, 0.0f, m_coverSide);
    m_mover.TurnToYaw(m_facingYaw, CZpMover::kSideShorter, 2, 0);
}

void CZp::CheckSideStep() {
    if (Track0Idle()) {
        const float d = DistanceToBase();
        // Judged only once the motion is idle: 4.9 requests 12, exactly 5 requests 6, and exactly
        // 10 pops the state.
        if (d < 5.0f) {
            RequestDefault(12);
        } else if (d < 10.0f) {
            RequestDefault(6);
        } else {
            PopOrIdle();
        }
    }
    if (m_exposure == 0 && GetBullets() < GetMagazineSize()) RequestReload(0);
}

void CZp::ExecSideStep() { PhaseStep(); }

// ---- SlideStart (52), SlideLoop (53), SlideEnd (54) --------------------------

namespace {

// The slide point of a slide cover: its partner's direction point.
bool SlidePoint(const CGimBase* g, QvVector4* out) {
    const CGimBase* partner = g != nullptr ? g->GetPartnerHide() : nullptr;
    // On failure *out is left untouched, so callers can fill it with a fallback beforehand.
    if (partner == nullptr) return false;
    *out = *partner->GetBasePos();
    out->w = 1.0f;
    return true;
}

}  // namespace

void CZp::InitSlideStart() {
    const ZpMotionTriple* slide = GetSlideRecord();
    PlayTrack0(&slide->motions[0], 10.0f);
    const CGimBase* base = GetBaseGimmick();
    // Without a partner cover the anchor is the current position, so the route has a valid target.
    if (!SlidePoint(base, &m_slideAnchor)) m_slideAnchor = *m_mover.GetPosition();
    FollowTwoPointRoute(m_slideAnchor, 0.0f, 0.0f, m_coverSide);
    const CGimBase* partner = base != nullptr ? base->GetPartnerHide() : nullptr;
    if (partner != nullptr) {
        const int32_t yaw = Math::YawTo(partner->GetPosition(), partner->GetBasePos());
        const int32_t turn = yaw + static_cast<int32_t>(ZpRouteMath::SideSign(m_coverSide)) * 0x4000;
        m_mover.TurnToYaw(turn, CZpMover::kSideShorter, 4, 0);
    }
    AbortReload();
}

// Puts the fighter exactly on the anchor, wherever the start motion ended.
void CZp::ExitSlideStart() { SetLocalPosition(m_slideAnchor); }

void CZp::InitSlideLoop() {
    const ZpMotionTriple* slide = GetSlideRecord();
    PlayTrack0(&slide->motions[1], 10.0f);
    QvVector4 from = m_slideAnchor;
    // Read before StepBase, so that this is the old base's slide point; read after it, both ends
    // would come from the same base.
    SlidePoint(GetBaseGimmick(), &from);
    StepBase();
    QvVector4 to = m_basePoint;
    SlidePoint(GetBaseGimmick(), &to);
    RouteClear();
    RouteAddPoint(from);
    RouteAddPoint(to);
    const CZpRoutePoints points = m_route.View();
    m_mover.SetRoute(&points, 0);
    m_mover.FollowRouteByMotion();
    m_mover.TurnAlongRoute(3, 0);
    m_mover.SetTurnMode(7);
}

void CZp::ExecSlideLoop() {
    // Whichever finishes first, motion or route, ends the loop.
    if (Track0Idle() || m_mover.IsRouteDone() != 0) PopOrIdle();
}

void CZp::InitSlideEnd() {
    const ZpMotionTriple* slide = GetSlideRecord();
    PlayTrack0(&slide->motions[2], 10.0f);
    const CGimBase* base = GetBaseGimmick();
    FollowTwoPointRoute(base != nullptr ? *base->GetBasePos() : m_basePoint, 0.0f, 0.0f, m_coverSide);
    m_mover.TurnToYaw(m_facingYaw, CZpMover::kSideShorter, 2, 0);
}

void CZp::ExitSlideEnd() {
    // Takes the position actually reached as the new base point, and stores the world position
    // with it so the two agree.
    m_basePoint = *m_mover.GetPosition();
    GetWorldPosition(&m_baseWorldPoint);
}
