// The route planner: input points on the ground, routing around obstacles
// with the side retry, detour points, and the side offset of the result.
#include "game/fighter/route/zp_route_planner.h"

#include <cmath>

#include "game/collision/hit_mgr/coll_list.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/collision/zone/zone_collider.h"
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/zp/zp.h"

using namespace ZpRouteMath;

namespace {

// Threads the points of a move around obstacles and shifts the result to one side. A caller runs
// Start, then AddPoint for each point, then Solve; Path views an array that the next Solve can
// rewrite. Solve takes m_input through m_work, where detours are inserted, to m_routed, and Shape
// turns that into m_shaped, the source of the final path. One side factor of -1, 0 or +1 steers
// both detours and shift.
constexpr float kDetourOut = 5.0f;

// The route rules of the route areas at a point, in a list kept across calls.
bool HasDetourRuleAt(const QvVector4& point) {
    static CCollList<int32_t>* rules = new CCollList<int32_t>(0, 32);
    rules->Clear();
    CZoneMgr::TestAll(&point, rules);
    for (uint32_t i = 0; i < rules->Count(); ++i) {
        if ((*rules)[i] == 100 || (*rules)[i] == 101) return true;
    }
    return false;
}

}  // namespace

void CZpRoutePlanner::Start(int32_t coverSide, float offset, float turnDegrees, int32_t offsetFlag,
                            int32_t retry) {
    m_input.Clear();
    m_mode = 0;
    m_side = coverSide;
    m_offset = offset;
    m_turnAngle = DegreesToAngle(turnDegrees);
    m_offsetFlag = offsetFlag;
    m_retry = retry;
}

// Side, offset flag and the other settings stay from the previous Start, and Solve still shapes
// mode 1 routes with them.
void CZpRoutePlanner::Start(int32_t mode) {
    m_input.Clear();
    m_mode = mode;
}

void CZpRoutePlanner::AddPoint(const QvVector4& position, int32_t kind, int32_t value) {
    QvVector4 ground = position, normal{0, 1.0f, 0, 0};
    if (CCollMgr::GroundProbe(&position, &ground, &normal, 17) == 0) ground = position;
    const float height = m_owner->GetPlacementRecord(m_owner->GetMoveMode())[0];
    // The lift follows the ground normal, so on a slope the point also moves sideways.
    const QvVector4 lifted = Offset(ground, normal, height);
    int32_t derived = 2;
    if (m_mode == 0 && kind != 0) derived = kind == 1 ? 0 : kind == 2 ? 1 : 2;
    m_input.Append({lifted, derived, value});
}

int CZpRoutePlanner::SegmentTest(const QvVector4& from, const QvVector4& to, ZpContact* contact) const {
    // Points this close count as unobstructed, so no near-zero segment reaches the collision
    // search.
    if (Length(Sub(to, from)) < 0.001f) return 0;
    SCollSegment segment{from, to};
    SHitResult hit{};
    if (CCollMgr::NearestSegment(kObstacleList, &segment, &hit) == 0) return 0;
    QvVector4 normal = hit.normal;
    // The normal faces the side the segment comes from.
    const QvVector4 back = Sub(from, hit.point);
    if (normal.x * back.x + normal.y * back.y + normal.z * back.z < 0.0f) {
        normal = {-normal.x, -normal.y, -normal.z, 0.0f};
    }
    const float y = std::fabs(normal.y);
    // Steep contacts need the wall flag and flat ones the floor flag; at exactly 0.5 both must be
    // set.
    if (m_owner->GetWallCollision() == 0 && !(y > 0.5f)) return 0;
    if (m_owner->GetFloorCollision() == 0 && !(y < 0.5f)) return 0;
    if (contact != nullptr) *contact = {{hit.point.x, hit.point.y, hit.point.z, 1.0f}, normal};
    return 1;
}

QvVector4 CZpRoutePlanner::Detour(const ZpContact& contact, float s) const {
    QvVector4 point = Offset(contact.point, contact.normal, kDetourOut);
    if (HasDetourRuleAt(point) || contact.normal.y >= 0.5f) return point;
    const QvVector4 flat{contact.normal.x, 0.0f, contact.normal.z, 0.0f};
    // For contact (0, 0, 10), normal (0, 0, -1), s = 1 and offset 20, the point is (0, 0, 5) and
    // the side (1, 0, 0), giving (20, 0, 5). With s = 0 the offset simply goes further out along
    // the flattened normal.
    const QvVector4 side = TurnFlat(flat, -16384.0f * s);
    return Offset(point, side, m_offset);
}

bool CZpRoutePlanner::Reach(const ZpWaypoint& target, float s) {
    // Each detour takes one entry, so the walk ends within the capacity.
    ZpContact contact{};
    while (SegmentTest(m_work.items[m_work.count - 1].position, target.position, &contact) != 0) {
        // A detour needs room for itself and for the target after it, so the last one is accepted
        // at 26 entries. Beyond that the target still ends the list, replacing the last entry if
        // it is full.
        if (m_work.count + 2 > kListCapacity) {
            if (!m_work.Append(target)) m_work.items[m_work.count - 1] = target;
            return false;
        }
        m_work.Append({Detour(contact, s), 2, 0});
    }
    if (m_work.Append(target)) return true;
    m_work.items[m_work.count - 1] = target;
    return false;
}

bool CZpRoutePlanner::RouteSide(float s) {
    m_work.Clear();
    if (m_input.count == 0) return true;
    m_work.Append(m_input.items[0]);
    bool ok = true;
    // Reach stands before ok so that the remaining points are still routed after a failure.
    for (int32_t i = 1; i < m_input.count; ++i) ok = Reach(m_input.items[i], s) && ok;
    return ok;
}

int CZpRoutePlanner::Solve() {
    if (m_input.count == 0) {
        m_routed.Clear();
        return 0;
    }
    int answer = 0;
    float s = SideSign(m_side);
    if (m_mode == 1) {
        m_routed.CopyFrom(m_input);
    } else {
        const bool first = RouteSide(s);
        if (!first && m_retry == 1) {
            m_saved.CopyFrom(m_work);
            if (RouteSide(-s)) {
                answer = 1;
                // Flipped so that Shape shifts toward the side the route really took.
                s = -s;
            } else {
                // When both sides fail, the first attempt is kept.
                m_work.CopyFrom(m_saved);
            }
        }
        m_routed.CopyFrom(m_work);
    }
    Shape(s);
    m_path.CopyFrom(m_shaped);
    for (int32_t i = 0; i < m_path.count; ++i) m_pathPoints[i] = m_path.items[i].position;
    return answer;
}

void CZpRoutePlanner::Shape(float s) {
    m_shaped.CopyFrom(m_routed);
    const int32_t n = m_routed.count;
    if (n < 2 || m_offsetFlag == 0 || s == 0.0f) return;
    const float w = m_owner->GetPlacementRecord(m_owner->GetMoveMode())[1];
    // Leading points with value 0 are left out of the length measured against twice the shift w.
    int32_t from = 0;
    while (from < n && m_routed.items[from].value == 0) ++from;
    float total = 0.0f;
    for (int32_t i = from; i + 1 < n; ++i) {
        total += Length(Sub(m_routed.items[i + 1].position, m_routed.items[i].position));
    }
    if (total < 2.0f * w) return;

    const float quarter = 16384.0f * s;
    m_shaped.Clear();
    const ZpWaypoint& first = m_routed.items[0];
    m_shaped.Append(first);
    const QvVector4 d0 = Direction(first.position, m_routed.items[1].position);
    if (Length(Sub(m_routed.items[1].position, first.position)) > 10.0f) {
        const QvVector4 side = TurnFlat(d0, quarter);
        ZpWaypoint inserted = first;
        // With w = 5, s = 1 and a route from (0, 0, 0) to (0, 0, 100), this adds (5, 0, 5) and the
        // end becomes (5, 0, 95). The start itself stays unshifted.
        inserted.position = Offset(Offset(first.position, side, w), d0, w);
        m_shaped.Append(inserted);
    }
    for (int32_t i = 1; i + 1 < n; ++i) {
        ZpWaypoint moved = m_routed.items[i];
        const QvVector4 d = Direction(moved.position, m_routed.items[i + 1].position);
        // Each middle point is shifted square to the leg that leaves it, not the one that arrives.
        moved.position = Offset(moved.position, TurnFlat(d, quarter), w);
        m_shaped.Append(moved);
    }
    ZpWaypoint last = m_routed.items[n - 1];
    const QvVector4 d = Direction(m_routed.items[n - 2].position, last.position);
    last.position = Offset(Offset(last.position, TurnFlat(d, quarter), w), d, -w);
    m_shaped.Append(last);
}
