// A character's per-frame route: the route rules where it stands, the points
// of its move along the chain of hiding places, the planned path handed to
// the movement controller and the look-ahead point it steers toward; and the
// two plans that go past a cover or jump.
#include <cmath>

#include "game/collision/angle/game_angle.h"
#include "game/collision/hit_mgr/coll_list.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/collision/vector/game_vector.h"
#include "game/collision/zone/zone_collider.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"

using namespace ZpRouteMath;

namespace {

constexpr float kLookStep = 15.0f;
// Spacing of the path points searched for the one nearest to the character.
constexpr float kNearestStep = 2.5f;
// How far along the path from its start that search goes.
constexpr float kNearestReach = 60.0f;
constexpr float kLookLineMargin = 10.0f;
constexpr float kJumpRouteMode = 10.0f;

// Signed distance of p from the horizontal line through a and b.
float LookLineSide(const QvVector4& a, const QvVector4& b, const QvVector4& p) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (!(length > 0.0f)) return 0.0f;
    return (dx * (p.z - a.z) - dz * (p.x - a.x)) / length;
}

// The look line of a base separates p and q, neither within the margin.
bool LookLineSeparates(const QvVector4& a, const QvVector4& b, const QvVector4& p, const QvVector4& q) {
    const float sp = LookLineSide(a, b, p), sq = LookLineSide(a, b, q);
    if (std::fabs(sp) < kLookLineMargin || std::fabs(sq) < kLookLineMargin) return false;
    return (sp < 0.0f) != (sq < 0.0f);
}

CGimBase* AlongChain(const CGimBase* g, int32_t side) { return side == 0 ? g->GetNextHide(0) : g->GetPrevHide(0); }

}  // namespace

void CZp::UpdateRouteRules() {
    static CCollList<int32_t>* rules = new CCollList<int32_t>(0, 32);
    rules->Clear();
    m_routeRules.clear();
    QvVector4 above;
    GetWorldPosition(&above);
    above.y += 5.0f;
    CZoneMgr::TestAll(&above, rules);
    for (uint32_t i = 0; i < rules->Count() && i < 32; ++i) m_routeRules.push_back((*rules)[i]);
}

void CZp::Replan() {
    m_routeStartPoint = *m_mover.GetPosition();
    m_arrivalDistance = 0.0f;
    m_replan = 0;
    RouteStep();
    m_routeDirection = m_mover.GetRouteDirection(0.0f);
}

void CZp::RouteStep() {
    if (m_offsetLatch == 0 && IsTargetable()) m_offsetLatch = 1;
    if (m_hold != 0) m_offsetLatch = 0;
    const CsdRecord* csd = GetCsdRecord();
    m_planner.Start(m_coverSide, csd != nullptr ? csd->approachOffset : 0.0f,
                    csd != nullptr ? csd->approachTurn : 0.0f, m_offsetLatch, 1);
    m_planner.AddPoint(m_routeStartPoint, 2, 1);

    const CGimBase* base = GetBaseGimmick();
    const bool walks = m_coverSide == 0 || m_coverSide == 1;
    const CGimBase* g = walks ? FindSideGimmick(&m_routeStartPoint, m_coverSide) : nullptr;
    if (m_replan != 0) {
        for (int32_t n = 0; g != nullptr && n < CZpRoutePlanner::kListCapacity; ++n, g = AlongChain(g, m_coverSide)) {
            m_planner.AddPoint(*g->GetPosition(), g->GetRouteKind(), g->GetRouteValue());
        }
    } else {
        // The chain up to the base, or to its end when the base is not
        // along it; room is kept for the start, the look point and the base.
        for (int32_t n = 0; g != nullptr && g != base && n < CZpRoutePlanner::kListCapacity - 3;
             ++n, g = AlongChain(g, m_coverSide)) {
            m_planner.AddPoint(*g->GetPosition(), g->GetRouteKind(), g->GetRouteValue());
        }
        if (LookLineSeparates(m_look.a, m_look.b, m_routeStartPoint, m_basePoint)) {
            m_planner.AddPoint(m_look.a, m_look.word, 0);
        }
        m_planner.AddPoint(m_basePoint, base != nullptr ? base->GetRouteKind() : 0,
                           base != nullptr ? base->GetRouteValue() : 0);
    }
    const int swapped = m_planner.Solve();
    m_coverSideCopy = swapped != 0 && m_coverSide < 2 ? 1 - m_coverSide : m_coverSide;
    const CZpRoutePoints path = m_planner.Path();
    m_mover.SetRoute(&path, 0);

    // Look-ahead: back from the end in steps until a path point lies
    // within a step of the character.
    const float length = m_mover.GetRouteLength();
    const QvVector4 self = *m_mover.GetPosition();
    float progress = length;
    const int32_t samples = static_cast<int32_t>(length / kLookStep) + 1;
    bool near = false;
    for (int32_t i = 0; i < samples && !near; ++i) {
        QvVector4 point;
        m_mover.GetRoutePosition(&point, progress);
        const float d = Vec3::DistanceXZ(&point, &self);
        near = d < kLookStep;
        progress += near ? kLookStep - d : -kLookStep;
    }
    const float start = m_mover.GetRouteStart();
    if (progress < start) {
        // No step's point was near (the path cuts a corner away from him):
        // the look point goes a step past the start when the start is near,
        // as from a near point. When the start lies farther (a long frame
        // carried him wide of the path), it goes from the point of the
        // path's first stretch nearest to him, a step past it when that is
        // near. Never to the start itself, which can lie behind him and be
        // circled for good; only the first stretch, since a path along a
        // chain can pass near him again far on, and a look point there cuts
        // across the covers between.
        QvVector4 first;
        m_mover.GetRoutePosition(&first, start);
        const float fromStart = Vec3::DistanceXZ(&first, &self);
        float nearest = start, best = fromStart;
        if (fromStart >= kLookStep) {
            const float reach = std::fmin(length, start + kNearestReach);
            for (float at = start + kNearestStep; at <= reach; at += kNearestStep) {
                QvVector4 point;
                m_mover.GetRoutePosition(&point, at);
                const float d = Vec3::DistanceXZ(&point, &self);
                if (d < best) nearest = at, best = d;
            }
        }
        progress = best < kLookStep ? nearest + kLookStep - best : nearest;
    }
    if (progress > length) progress = length;
    m_routeProgress = progress;
    m_mover.GetRoutePosition(&m_routeLook, progress);
    m_routeLook.y = self.y;
    m_routeLook.w = 1.0f;
    m_mover.SetLookPoint(m_routeLook.x, m_routeLook.y, m_routeLook.z, 1.0f);
}

void CZp::PlanRouteViaCover() {
    const CsdRecord* csd = GetCsdRecord();
    SetBase(m_baseId);
    RouteClear();
    m_route.finished = 0;
    m_route.offset = csd != nullptr ? csd->approachOffset : 0.0f;
    m_route.turnAngle = DegreesToAngle(csd != nullptr ? csd->approachTurn : 0.0f);
    m_route.side = m_coverSide;
    const QvVector4 self = *m_mover.GetPosition();
    RouteAddPoint(self);
    // A cover between the character and its base: go past its own point.
    const CGimBase* base = GetBaseGimmick();
    const CGimBase* near = FindSideGimmick(&self, 2);
    if (near != nullptr && near != base &&
        LookLineSeparates(*near->GetPosition(), *near->GetBasePos(), self, m_basePoint)) {
        RouteAddPoint(*near->GetPosition());
    }
    RouteAddPoint(m_basePoint);
    m_route.finished = 1;
    const CZpRoutePoints points = m_route.View();
    m_mover.SetRoute(&points, 0);
}

void CZp::PlanJump(float jumpLength, int32_t shooting) {
    const int32_t side = m_coverSide;
    const int32_t behindSide = side == 0 || side == 1 ? 1 - side : 2;
    const QvVector4 self = *m_mover.GetPosition();
    const CGimBase* behind = FindSideGimmick(&self, behindSide);
    const CGimBase* ahead = FindSideGimmick(&self, side);
    QvVector4 landing = self;
    // The jump line: through both second points, or across the one cover
    // when both searches (or only one) find it.
    const CGimBase* across = behind == ahead || behind == nullptr ? ahead : ahead == nullptr ? behind : nullptr;
    if (behind != nullptr || ahead != nullptr) {
        const QvVector4 origin = *(across != nullptr ? across : behind)->GetHidePos();
        QvVector4 d;
        if (across != nullptr) {
            const int32_t yaw = Math::YawTo(across->GetPosition(), across->GetBasePos());
            d = YawDirection(yaw + static_cast<int32_t>(SideSign(side)) * 0x4000);
        } else {
            const QvVector4* q = ahead->GetHidePos();
            d = {q->x - origin.x, 0.0f, q->z - origin.z, 0.0f};
            const float length = std::sqrt(d.x * d.x + d.z * d.z);
            if (length > 0.0f) d = {d.x / length, 0.0f, d.z / length, 0.0f};
        }
        const float along = (self.x - origin.x) * d.x + (self.z - origin.z) * d.z;
        landing = Offset({origin.x, self.y, origin.z, 1.0f}, d, along + jumpLength);
        // The last cover on that side: a wall beyond it holds the landing.
        const CGimBase* last = ahead != nullptr ? ahead : behind;
        const CGimBase* beyond = side == 0 ? last->GetNextHide(0) : side == 1 ? last->GetPrevHide(0) : nullptr;
        SCollSegment segment{self, landing};
        SHitResult hit{};
        if (beyond == nullptr && CCollMgr::NearestSegment(CZpRoutePlanner::kObstacleList, &segment, &hit) != 0) {
            QvVector4 normal = hit.normal;
            if (normal.x * (self.x - hit.point.x) + normal.z * (self.z - hit.point.z) < 0.0f) {
                normal = {-normal.x, -normal.y, -normal.z, 0.0f};
            }
            if (PassesContactFilter(&normal)) {
                landing = {hit.point.x + normal.x * 5.0f, landing.y, hit.point.z + normal.z * 5.0f, 1.0f};
            }
        }
    }
    const CsdRecord* csd = GetCsdRecord();
    RouteClear();
    m_route.finished = 0;
    m_route.offset = kJumpRouteMode;
    m_route.turnAngle = DegreesToAngle(csd != nullptr ? csd->jumpTurn : 0.0f);
    m_route.side = side;
    m_route.closing = shooting;
    RouteAddPoint(self);
    RouteAddPoint(landing);
    m_route.finished = 1;
    const CZpRoutePoints points = m_route.View();
    m_mover.SetRoute(&points, 0);
}
