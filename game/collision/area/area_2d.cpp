// 2-D helpers of the screen areas.
#include <cmath>

#include "game/collision/area/area_set.h"

namespace Area2D {

// Plain vector arithmetic on screen points, on which the segment crossing test is built.
SAreaPoint Add(const SAreaPoint& a, const SAreaPoint& b) { return {a.x + b.x, a.y + b.y}; }

SAreaPoint Sub(const SAreaPoint& a, const SAreaPoint& b) { return {a.x - b.x, a.y - b.y}; }

float Dot(const SAreaPoint& a, const SAreaPoint& b) { return a.x * b.x + a.y * b.y; }

float Cross(const SAreaPoint& a, const SAreaPoint& b) { return a.x * b.y - a.y * b.x; }

float Distance(const SAreaPoint& a, const SAreaPoint& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool SegmentsCross(const SAreaPoint& p, const SAreaPoint& q, const SAreaPoint& e1,
                   const SAreaPoint& e2) {
    const SAreaPoint pq = Sub(q, p), edge = Sub(e2, e1);
    // The signs tell on which side of line p-q each edge end lies. For p (0,0), q (4,0), e1
    // (2,-1), e2 (2,1) they are -4 and 4, and c3 and c4 are 4 and -4, so the segments cross.
    const float c1 = Cross(pq, Sub(e1, p)), c2 = Cross(pq, Sub(e2, p));
    const float c3 = Cross(edge, Sub(p, e1)), c4 = Cross(edge, Sub(q, e1));
    return c1 * c2 < 0.0f && c3 * c4 < 0.0f;
}

bool SegmentsCross(const float* a, const float* b) {
    return SegmentsCross({a[0], a[1]}, {a[2], a[3]}, {b[0], b[1]}, {b[2], b[3]});
}

}  // namespace Area2D
