// Helpers of the moves between hiding places: re-basing, the base-lost,
// jump-or-slide, pedal re-target and arrival checks, the low-cover chain and
// the run motion.
#include <cmath>

#include "game/collision/stage/coll_mgr.h"
#include "game/collision/vector/game_vector.h"
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"

namespace {

CGimBase* NeighbourOn(const CGimBase* g, int32_t side) {
    if (g == nullptr || (side != 0 && side != 1)) return nullptr;
    return side == 0 ? g->GetNextHide(0) : g->GetPrevHide(0);
}

}  // namespace

void CZp::RebaseOnNearest() {
    QvVector4 position;
    GetWorldPosition(&position);
    const CGimBase* g = FindSideGimmick(&position, m_coverSide);
    if (g == nullptr) return;
    m_coverSide = SideOfPoint(g, &position);
    SetBase(g->GetHideSeq());
}

void CZp::SideFromPositionUpdate() { m_coverSide = SideFromPosition(); }

void CZp::StepBase() {
    if (const CGimBase* next = NeighbourOn(GetBaseGimmick(), m_coverSide)) SetBase(next->GetHideSeq());
}

bool CZp::BaseLostCheck() {
    const CGimBase* base = GetBaseGimmick();
    if (base != nullptr && base->IsActive() != 0) return false;
    if (DistanceToBase() >= 30.0f) return false;
    // A destroyed base still answers its neighbours through the row.
    const int32_t seq = m_baseId + (m_coverSide == 0 ? 1 : -1);
    const CGimBase* neighbour = m_coverSide < 2 ? GimMgrFindInArea(m_param.areaNo, seq) : nullptr;
    if (neighbour != nullptr && neighbour->IsActive() != 0) {
        RebaseOnNearest();
    } else {
        SetBase(m_baseId);
        RequestDefault(5);
    }
    return true;
}

bool CZp::JumpOrSlideCheck() {
    if (m_pedalRepeatSide == 2 || m_pedalRepeatSide != m_coverSide) return false;
    QvVector4 position;
    GetWorldPosition(&position);
    if (FindSideGimmick(&position, m_pedalRepeatSide) == nullptr) return false;
    m_coverSide = m_pedalRepeatSide;
    const CGimBase* base = GetBaseGimmick();
    const CGimBase* neighbour = NeighbourOn(base, m_coverSide);
    if (base != nullptr && neighbour != nullptr && base->GetHideType() == 20 && neighbour->GetHideType() == 20) {
        RequestDefault(16);
    } else {
        RequestDefault(m_exposure != 0 ? 24 : 25);
    }
    return true;
}

void CZp::PedalRetarget() {
    QvVector4 position;
    GetWorldPosition(&position);
    SCollSegment segment{{position.x, position.y + 5.0f, position.z, 1.0f}, {position.x, position.y + 5.0f, position.z, 1.0f}};
    // The sphere test at the character: a short segment around it.
    segment.a.x -= 1.0f;
    segment.b.x += 1.0f;
    SHitResult hit{};
    if (CCollMgr::NearestSegment(CZpRoutePlanner::kObstacleList, &segment, &hit) != 0 &&
        PassesContactFilter(&hit.normal)) {
        SideFromPositionUpdate();
        Replan();
        return;
    }
    const CGimBase* base = GetBaseGimmick();
    if (base != nullptr && m_pedalPressSide == m_coverSide && NeighbourOn(base, m_coverSide) != nullptr) {
        // Aim point for the next cover: the base point plus the base's
        // direction, turned 30 degrees toward the cover side.
        QvVector4 dir = ZpRouteMath::Sub(*base->GetBasePos(), *base->GetPosition());
        dir = ZpRouteMath::TurnFlat(dir, 30.0f * ZpRouteMath::kDegreesToAngle * ZpRouteMath::SideSign(m_coverSide));
        const QvVector4 aim = ZpRouteMath::Offset(m_baseWorldPoint, dir, 1.0f);
        // The character's side relative to the line from the base point to it.
        const float cross = (aim.x - m_baseWorldPoint.x) * (position.z - m_baseWorldPoint.z) -
                            (aim.z - m_baseWorldPoint.z) * (position.x - m_baseWorldPoint.x);
        const int32_t side = cross < 0.0f ? 1 : 0;
        if (side != m_coverSide) {
            const CGimBase* nearest = FindSideGimmick(&position, m_coverSide);
            if (nearest == base && Vec3::DistanceXZ(base->GetPosition(), &m_look.a) >= 1.0f) {
                RebaseOnNearest();
            } else if (nearest == base) {
                StepBase();
            } else {
                RebaseOnNearest();
            }
            m_replan = 1;
        }
        return;
    }
    if (m_replan != 0) {
        SideFromPositionUpdate();
        Replan();
    }
}

bool CZp::ArrivalCheck() {
    if (BaseLostCheck()) return true;
    PedalRetarget();
    if (m_mover.GetRouteLength() - m_routeProgress > m_arrivalDistance) return false;
    // The side offset moves a shaped path's end w sideways and w back from
    // the base point (over 10 at the usual w of 10): at that end the run
    // has arrived too, else he would circle it for good.
    QvVector4 end;
    m_mover.GetRoutePosition(&end, m_mover.GetRouteLength());
    if (DistanceToBase() >= 10.0f && Vec3::DistanceXZ(&end, &m_localPos) >= 10.0f) return false;
    if (m_exposure != 0) {
        RequestDefault(8);
    } else {
        RequestDefault(m_look.hideType == 18 ? 15 : 6);
    }
    return true;
}

bool CZp::LowCoverChain() const {
    if (m_moveMode == 2) return false;
    const CGimBase* base = GetBaseGimmick();
    const CGimBase* behind = NeighbourOn(base, m_coverSide < 2 ? 1 - m_coverSide : 2);
    return base != nullptr && behind != nullptr && base->GetHideType() == 17 && behind->GetHideType() == 17;
}

const ZpRunRecord* CZp::ChooseRunRecord() const {
    if (LowCoverChain()) return GetRunRecord();
    return m_runVariant == 1 ? GetRunRecordAlt() : GetLowRunRecord();
}
