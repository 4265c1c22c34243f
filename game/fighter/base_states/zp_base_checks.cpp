// The shared checks of the states at a hiding place: the expose test, the
// side from aim, the pedal move check, and the small helpers the action
// states play motions and follow short routes with.
#include "framework/core/frame_timer.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/angle/game_angle.h"
#include "game/collision/vector/game_vector.h"
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/hide_types/gim_hide_types.h"

// Holds what the hiding-place states share: tests of whether the character may come out and on
// which side, the pedal move to a neighbouring cover, and helpers for motions and short routes.
// Most of it only reads state, but PedalMoveCheck requests an action itself, so a state that gets
// true from it has to stop its own checks. The route helpers fill the shared m_route and then
// start the mover on it, in that order.
float CZp::FrameStep() { return CFrameTimer::GetScaledStep(); }

void CZp::PlayTrack0(const MotionRequest* motion, float blend) {
    if (motion == nullptr) return;
    // A blend needs a pose to come from.
    const MotionPlayParam* playing = m_player.GetTrackParam(0);
    if (playing != nullptr && playing->motion != nullptr) m_player.SetBlendTime(blend);
    m_player.Play(motion, 0);
}

float CZp::DistanceToBase() const { return Vec3::DistanceXZ(&m_basePoint, &m_localPos); }

int32_t CZp::NearestCoverValue() const {
    QvVector4 position;
    GetWorldPosition(&position);
    const CGimBase* nearest = FindSideGimmick(&position, 2);
    // No gimmick found counts as 0, the same as one outside set B.
    return nearest != nullptr && GimHideTypeInSetB(nearest->GetHideType()) ? 1 : 0;
}

bool CZp::ExposeTest() const { return m_exposure != 0 && GetBullets() >= 1 && !IsReloading(); }

int32_t CZp::SideFromAim() const {
    if (m_aimThird == 0 || m_aimThird == 1) return m_aimThird;
    QvVector4 position, aim;
    GetWorldPosition(&position);
    GetAimPointInFrame(&aim);
    const CGimBase* base = GetBaseGimmick();
    const QvVector4 target = base != nullptr ? *base->GetPosition() : m_basePoint;
    // The mask wraps the difference to 16 bits, so bit 0x8000 tells which half turn the aim lies
    // in: 0x1000 gives side 1, while -0x1000 wraps to 0xF000 and gives side 0. Equal yaws give 1.
    const int32_t d = (Math::YawTo(&position, &aim) - Math::YawTo(&position, &target)) & 0xFFFF;
    return (d & 0x8000) == 0 ? 1 : 0;
}

int32_t CZp::SideFromPosition() const {
    const CGimBase* base = GetBaseGimmick();
    if (base == nullptr) return m_coverSide;
    QvVector4 position;
    GetWorldPosition(&position);
    return SideOfPoint(base, &position);
}

// A false result leaves both m_coverSide and the requested action untouched, so the calling state
// can go on with its own tests.
bool CZp::PedalMoveCheck() {
    if (CanMove() == 0) return false;
    // A pressed side outranks a held one, and 2 means no side on either.
    const int32_t chosen = m_pedalPressSide != 2 ? m_pedalPressSide : m_pedalHoldSide;
    const CGimBase* base = GetBaseGimmick();
    if (chosen != 2 && base != nullptr) {
        const CGimBase* neighbour = chosen == 0 ? base->GetNextHide(0) : base->GetPrevHide(0);
        // Neighbours of type 15 and 16 have their own actions, and a press alone is enough to
        // reach them. The ordinary move further down needs the pedal held.
        if (neighbour != nullptr && (neighbour->GetHideType() == 15 || neighbour->GetHideType() == 16)) {
            m_coverSide = chosen;
            RequestDefault(neighbour->GetHideType() == 15 ? 29 : 30);
            return true;
        }
    }
    if (m_pedalHoldSide != 0 && m_pedalHoldSide != 1) return false;
    QvVector4 position;
    GetWorldPosition(&position);
    const CGimBase* found = FindSideGimmick(&position, m_pedalHoldSide);
    // Drifted from the cover: the base point far from its hide point.
    const QvVector4* hide = base != nullptr ? base->GetHidePos() : nullptr;
    if (found != nullptr && found == base && hide != nullptr && Vec3::DistanceXZ(&m_baseWorldPoint, hide) > 20.0f) {
        RequestDefault(1);
        return true;
    }
    const CGimBase* neighbour =
        base == nullptr ? nullptr : m_pedalHoldSide == 0 ? base->GetNextHide(0) : base->GetPrevHide(0);
    if (neighbour == nullptr) return false;
    m_coverSide = m_pedalHoldSide;
    RequestDefault(3);
    return true;
}

void CZp::FollowTwoPointRoute(const QvVector4& target, float offset, float turnDegrees, int32_t side) {
    // The view points into m_route instead of copying its points, so the route has to be complete
    // before the mover gets it.
    const CZpRoutePoints points = BuildTwoPointRoute(target, offset, turnDegrees, side).View();
    m_mover.SetRoute(&points, 0);
    m_mover.FollowRouteByProgress();
}

void CZp::FollowHideRoute(const QvVector4& target, int32_t side) {
    const CsdRecord* csd = GetCsdRecord();
    FollowTwoPointRoute(target, csd != nullptr ? csd->hideOffset : 0.0f, csd != nullptr ? csd->hideTurn : 0.0f,
                        side);
}

void CZp::PopOrIdle() { m_action.PopOrIdle(); }

bool CZp::Track0Idle() const { return m_player.IsTrackIdle(0) != 0; }
