// A character's short routes: the route builder and the plans that hand it
// to the movement controller.
#include <cmath>

#include "game/fighter/csd/csd_table.h"
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/hide_types/gim_hide_types.h"

// Builds short routes in one shared builder, m_route, and hands them to the mover. A build clears
// the builder, sets its parameters, then adds the mover's present position and the target. Because
// each build reuses the same builder, a reference returned earlier shows the newer route.
// PlanRouteToBase leaves the handing over to its caller, while PlanRouteToAppear also starts the
// mover and sets its turn.
void CZp::RouteClear() {
    m_route.count = 0;
    m_route.finished = 1;
}

void CZp::RouteAddPoint(const QvVector4& point) {
    // A full builder drops the point silently, which keeps count within both arrays.
    if (m_route.count >= CZpRouteBuilder::kCapacity) return;
    m_route.points[m_route.count] = {point.x, point.y, point.z, 1.0f};
    m_route.words[m_route.count][0] = 2;
    m_route.words[m_route.count][1] = 1;
    ++m_route.count;
}

void CZp::RouteAddSmoothed(float radius) {
    // Rounds the last corner: a point the radius short of the last one on
    // the segment that reaches it.
    if (m_route.count < 2) return;
    const QvVector4 last = m_route.points[m_route.count - 1];
    const QvVector4 prev = m_route.points[m_route.count - 2];
    const float dx = last.x - prev.x, dz = last.z - prev.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (!(length > radius)) return;
    // With a last segment 10 long and a radius of 3, t is 0.7: the corner point lands 7 along the
    // segment at the last point's height, and the old end is added again behind it.
    const float t = (length - radius) / length;
    m_route.points[m_route.count - 1] = {prev.x + dx * t, last.y, prev.z + dz * t, 1.0f};
    RouteAddPoint(last);
}

const CZpRouteBuilder& CZp::PlanRouteToBase(int32_t reverse) {
    const CsdRecord* csd = GetCsdRecord();
    // Reversing swaps sides 0 and 1. Side 2 stands for no side and passes through, since 1 - 2
    // would give -1.
    const int32_t side = reverse != 0 && m_coverSide < 2 ? 1 - m_coverSide : m_coverSide;
    return BuildTwoPointRoute(m_basePoint, csd != nullptr ? csd->hideOffset : 0.0f,
                              csd != nullptr ? csd->hideTurn : 0.0f, side);
}

const CZpRouteBuilder& CZp::BuildTwoPointRoute(const QvVector4& target, float offset, float turnDegrees,
                                               int32_t side) {
    RouteClear();
    m_route.finished = 0;
    m_route.offset = offset;
    m_route.turnAngle = ZpRouteMath::DegreesToAngle(turnDegrees);
    m_route.side = side;
    RouteAddPoint(*m_mover.GetPosition());
    RouteAddPoint(target);
    m_route.finished = 1;
    return m_route;
}

void CZp::PlanRouteToAppear(int32_t straight) {
    QvVector4 appear;
    int32_t aimWord = 0;
    GetAppearPoint(m_look, m_coverSide, &appear, &aimWord);
    const CsdRecord* csd = GetCsdRecord();
    BuildTwoPointRoute(appear, csd != nullptr ? csd->hideOffset : 0.0f, csd != nullptr ? csd->hideTurn : 0.0f,
                       m_coverSide);
    const CZpRoutePoints points = m_route.View();
    m_mover.SetRoute(&points, 0);
    m_mover.FollowRouteByMotion();
    const bool aside = straight == 0 && GimHideTypeInSetA(m_look.hideType) && CanTurnAside() && m_coverSide < 2;
    m_mover.SetTargetYaw(aimWord, aside ? 1 - m_coverSide : CZpMover::kSideShorter);
    m_mover.SetTurnMode(2);
}
