// Points and segments against triangles.
#include <algorithm>
#include <cmath>

#include "game/collision/geometry/pl_geom.h"
#include "game/collision/geometry/pl_geom_internal.h"
#include "game/collision/geometry/vec4_ops.h"

namespace PlGeom {

using namespace Vec4Ops;
using Internal::SegmentEnd;

namespace Internal {

// Tests points and segments against triangles and measures the distance between a segment and a
// triangle. PointOnTriangle and SegmentTriangle first sort out degenerate triangles, reducing them
// to a point or to their longest edge. Otherwise the plane comes first: the segment is cut with
// the triangle's plane, and PointInTriangle then judges the crossing. That test ignores the
// distance from the plane, so callers must settle it separately. Segments parallel to the plane
// have no crossing and are handled through their ends and the triangle's edges.
float PerpendicularSq(const QvVector4& p0, const QvVector4& p1, const QvVector4& p2) {
    const QvVector4 dir = Normalise(Sub(p1, p0));
    const QvVector4 rel = Sub(p2, p0);
    const float t = Dot(rel, dir);
    return LengthSq(rel) - t * t;
}

Line LongestEdge(const Triangle& t, float e01, float e12, float e20) {
    int from = 2;
    if (e01 > e12 && e01 > e20) {
        from = 0;
    } else if (e12 > e01 && e12 > e20) {
        from = 1;
    }
    Line edge;
    // The remainder wraps the last edge round: from = 2 ends at corner 0.
    MakeLine(&edge, &t.p[from], &t.p[(from + 1) % 3]);
    return edge;
}

}  // namespace Internal

namespace {

struct EdgeLengths {
    float e01, e12, e20;
};

// These are squared lengths, to be compared with squared limits.
EdgeLengths Edges(const Triangle& t) {
    return {LengthSq(Sub(t.p[0], t.p[1])), LengthSq(Sub(t.p[1], t.p[2])),
            LengthSq(Sub(t.p[2], t.p[0]))};
}

bool InUnit(float t) { return t >= 0.0f && t <= 1.0f; }

// The end's projection along n onto the plane passes the triangle test.
bool ProjectsInside(const QvVector4& end, const QvVector4& n, const Plane& plane,
                    const Triangle& t) {
    // n need not be of unit length, since only the point where this line meets the plane is used.
    const Line ray = {end, n};
    QvVector4 projected;
    LinePlane(&ray, &plane, &projected);
    return PointInTriangle(&projected, &t) != 0;
}

// The smallest distance between a segment and the triangle's edge segments.
float EdgeSegmentsDistance(const Line& s, const Triangle& t) {
    float best = 0.0f;
    for (int k = 0; k < 3; ++k) {
        Line edge;
        MakeLine(&edge, &t.p[k], &t.p[(k + 1) % 3]);
        const float d = SegmentSegmentDistance(nullptr, nullptr, &s, &edge);
        // The first edge seeds best; its initial 0 would otherwise win every minimum.
        best = k == 0 ? d : std::min(best, d);
    }
    return best;
}

}  // namespace

// Works on a 2D shadow of the triangle, dropping the axis on which the normal is largest so that
// the shadow does not collapse to a line. The point's height off the plane is not looked at, and
// points on an edge count as inside.
int PointInTriangle(const QvVector4* point, const Triangle* triangle) {
    QvVector4 n;
    TriangleNormal(&n, triangle);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int iu = 0, iv = 1;  // (x, y)
    if (ax >= ay && ax >= az) {
        iu = 1;
        iv = 2;
    } else if (ay >= ax && ay >= az) {
        iu = 0;
        iv = 2;
    }
    struct P2 {
        float u, v;
    };
    auto flat = [&](const QvVector4& p) { return P2{Component(p, iu), Component(p, iv)}; };
    const P2 c[3] = {flat(triangle->p[0]), flat(triangle->p[1]), flat(triangle->p[2])};
    const P2 q = flat(*point);
    // The centroid lies inside the triangle whatever the winding, so it shows which side of each
    // edge is the inner one.
    const P2 g = {(c[0].u + c[1].u + c[2].u) / 3.0f, (c[0].v + c[1].v + c[2].v) / 3.0f};
    for (int k = 0; k < 3; ++k) {
        const P2& s = c[k];
        const P2& e = c[(k + 1) % 3];
        // An edge with constant u has no slope, so the sides are compared by u alone.
        if (e.u - s.u == 0.0f) {
            if ((s.u < q.u && g.u < s.u) || (q.u < s.u && s.u < g.u)) return 0;
            continue;
        }
        const float m = (e.v - s.v) / (e.u - s.u);
        const float k0 = s.v - s.u * m;
        // The edge's line passes below the centroid, so points below the line are outside. For
        // corners (0, 0), (4, 0), (0, 4) the first edge has m = 0 and k0 = 0, the centroid's v is
        // 1.33, and a point with v = -1 is rejected.
        if (m * g.u + k0 < g.v) {
            if (q.v < m * q.u + k0) return 0;
        } else if (m * q.u + k0 < q.v) {
            return 0;
        }
    }
    return 1;
}

int PointOnSegment(const QvVector4* point, const Line* segment) {
    // Must come before the parallel test: at the origin rel is zero, and IsParallel answers 0 for
    // a zero vector against a nonzero direction.
    if (SameXYZ(*point, segment->origin)) return 1;
    const QvVector4 rel = Sub(*point, segment->origin);
    if (!IsParallel(&rel, &segment->direction)) return 0;
    return InUnit(LineParam(point, segment)) ? 1 : 0;
}

int PointOnTriangle(const QvVector4* point, const Triangle* triangle) {
    const Triangle& t = *triangle;
    const EdgeLengths e = Edges(t);
    // Two negligible edges mean that all three corners coincide, so p0 stands for the triangle.
    if (e.e01 < kZero && e.e12 < kZero) {
        return Vec4Ops::Distance(*point, t.p[0]) < kNearSq ? 1 : 0;
    }
    // A negligible edge, or p2 almost on the line p0p1, leaves no usable normal, so the triangle
    // is treated as its longest edge.
    if (!(e.e01 > kZero) || e.e01 < kNearSq || e.e12 < kNearSq || e.e20 < kNearSq ||
        Internal::PerpendicularSq(t.p[0], t.p[1], t.p[2]) <= kNearSq) {
        const Line edge = Internal::LongestEdge(t, e.e01, e.e12, e.e20);
        return PointOnSegment(point, &edge);
    }
    QvVector4 n;
    TriangleNormal(&n, triangle);
    // The plane test is exact, without tolerance: any nonzero float result is a miss.
    if (Dot(n, Sub(*point, t.p[0])) != 0.0f) return 0;
    return PointInTriangle(point, triangle);
}

int SegmentTriangle(const Line* segment, const Triangle* triangle) {
    const Triangle& t = *triangle;
    const EdgeLengths e = Edges(t);
    // The triangle has shrunk to a point, so the roles swap and the point is looked for on the
    // segment.
    if (e.e01 < kNearSq && e.e12 < kNearSq) return PointOnSegment(&t.p[0], segment);
    if (e.e01 < kNearSq || e.e12 < kNearSq || e.e20 < kNearSq ||
        Internal::PerpendicularSq(t.p[0], t.p[1], t.p[2]) <= kNearSq) {
        const Line edge = Internal::LongestEdge(t, e.e01, e.e12, e.e20);
        return SegmentSegmentDistance(nullptr, nullptr, segment, &edge) < kNearSq ? 1 : 0;
    }
    Plane plane = {t.p[0], {}};
    TriangleNormal(&plane.normal, triangle);
    QvVector4 crossing;
    bool parallel;
    // Nothing is written to crossing for a parallel segment, so it may be read only after the
    // parallel branch below has returned.
    if (Internal::LinePlaneCrossing(segment, &plane, &crossing, &parallel) > 0.0f) return 0;
    if (parallel) {
        // Lying in the plane: it touches when an end is inside or it meets an
        // edge.
        const QvVector4 end = SegmentEnd(*segment);
        if (PointInTriangle(&segment->origin, triangle) || PointInTriangle(&end, triangle)) {
            return 1;
        }
        return EdgeSegmentsDistance(*segment, t) < kNearSq ? 1 : 0;
    }
    // The line meets the plane, but before the start or beyond the end of the segment.
    if (!InUnit(LineParam(&crossing, segment))) return 0;
    return PointInTriangle(&crossing, triangle);
}

// Returns 1 when the two touch and 0 otherwise. distance may be null; if given, it receives 0 on a
// touch and the measured gap on a miss.
int SegmentTriangleDistance(const QvVector4* a, const QvVector4* b, const Triangle* triangle,
                            float* distance) {
    const Triangle& t = *triangle;
    Line s;
    MakeLine(&s, a, b);
    Plane plane = {t.p[0], {}};
    TriangleNormal(&plane.normal, triangle);
    const QvVector4& n = plane.normal;
    const QvVector4 unitN = Normalise(n);
    Line edges[3];
    for (int k = 0; k < 3; ++k) {
        MakeLine(&edges[k], &t.p[k], &t.p[(k + 1) % 3]);
        QvVector4& d = edges[k].direction;
        // Clears negligible components so that the parameter division further down does not pick
        // such an axis as its divisor.
        if (std::fabs(d.x) < kZero) d.x = 0.0f;
        if (std::fabs(d.y) < kZero) d.y = 0.0f;
        if (std::fabs(d.z) < kZero) d.z = 0.0f;
    }
    // The unit normal makes these true distances of the two ends from the plane. They count only
    // for an end whose projection falls inside the triangle.
    const float planeA = std::fabs(Dot(unitN, Sub(*a, t.p[0])));
    const float planeB = std::fabs(Dot(unitN, Sub(*b, t.p[0])));

    QvVector4 crossing;
    bool parallel;
    const float off = Internal::LinePlaneCrossing(&s, &plane, &crossing, &parallel);
    if (parallel && off >= kZero) {
        if (!distance) return 0;
        // Along a parallel segment the height over the plane is constant, so an end above the
        // triangle already gives the smallest distance.
        if (ProjectsInside(*a, n, plane, t)) {
            *distance = planeA;
        } else if (ProjectsInside(*b, n, plane, t)) {
            *distance = planeB;
        } else {
            *distance = EdgeSegmentsDistance(s, t);
        }
        return 0;
    }
    if (parallel) {
        // Within 1e-4 of the plane: touching when an end lies over the
        // triangle or the segment meets an edge; else the edge distance.
        const float edgeDistance = EdgeSegmentsDistance(s, t);
        if (ProjectsInside(*a, n, plane, t) || ProjectsInside(*b, n, plane, t) ||
            edgeDistance < kZero) {
            if (distance) *distance = 0.0f;
            return 1;
        }
        if (distance) *distance = edgeDistance;
        return 0;
    }

    // The crossing's parameter on the first axis along which the segment moves.
    const QvVector4& d = s.direction;
    bool hasParam = true;
    float param = 0.0f;
    if (d.x != 0.0f) {
        param = (crossing.x - a->x) / d.x;
    } else if (d.y != 0.0f) {
        param = (crossing.y - a->y) / d.y;
    } else if (d.z != 0.0f) {
        param = (crossing.z - a->z) / d.z;
    } else {
        hasParam = false;
    }
    const bool within = hasParam && param >= kZero && param <= 1.0f;
    if (within && PointInTriangle(&crossing, triangle)) {
        if (distance) *distance = 0.0f;
        return 1;
    }
    // Without a distance to fill, the miss is already settled and the search below can be skipped.
    if (!distance) return 0;

    QvVector4 candidates[2];
    int count = 0;
    // A crossing between the ends is the one point measured; otherwise both ends are.
    if (within) {
        candidates[count++] = crossing;
    } else {
        candidates[count++] = *a;
        candidates[count++] = *b;
    }
    // -1 marks an end that does not project into the triangle; consider drops negative values.
    const float planeValueA = ProjectsInside(*a, n, plane, t) ? planeA : -1.0f;
    const float planeValueB = ProjectsInside(*b, n, plane, t) ? planeB : -1.0f;
    // Starts from a real corner distance, so best holds a valid value even if nothing below
    // improves on it.
    float best = Vec4Ops::Distance(candidates[0], t.p[2]);
    auto consider = [&best](float value) {
        if (value >= 0.0f && value < best) best = value;
    };
    for (int c = 0; c < count; ++c) {
        const QvVector4& q = candidates[c];
        for (int k = 2; k >= 0; --k) consider(Vec4Ops::Distance(q, t.p[k]));
        consider(planeValueB);
        consider(planeValueA);
        for (int k = 2; k >= 0; --k) {
            QvVector4 foot;
            // This measures to the edge's whole line, so the result counts only if the foot lies
            // on the edge itself. Beyond its ends the corner distances above already apply.
            const float dist = PointLineDistance(&q, &edges[k], &foot);
            const QvVector4& o = edges[k].origin;
            const QvVector4& dir = edges[k].direction;
            float along;
            if (dir.x != 0.0f) {
                along = (foot.x - o.x) / dir.x;
            } else if (dir.y != 0.0f) {
                along = (foot.y - o.y) / dir.y;
            } else {
                // An edge whose components are all zero divides by zero here. The result is
                // infinite or not a number, fails InUnit, and the edge is skipped.
                along = (foot.z - o.z) / dir.z;
            }
            if (InUnit(along)) consider(dist);
        }
    }
    *distance = best;
    return 0;
}

}  // namespace PlGeom
