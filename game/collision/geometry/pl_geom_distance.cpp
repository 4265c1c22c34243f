// Distances and closest points between points, lines, segments and planes.
#include <cmath>

#include "game/collision/geometry/pl_geom.h"
#include "game/collision/geometry/pl_geom_internal.h"
#include "game/collision/geometry/vec4_ops.h"

namespace PlGeom {

using namespace Vec4Ops;
using Internal::SegmentEnd;

namespace {

// The foot of a point on a line (through its normalised direction).
QvVector4 Foot(const QvVector4& p, const Line& line) {
    QvVector4 foot;
    PointLineDistance(&p, &line, &foot);
    return foot;
}

// The point of the segment nearest to its foot of p: the foot clamped to the
// segment's ends by its parameter (a parameter that is not a number gives
// the start).
QvVector4 ClampedFoot(const QvVector4& p, const Line& s) {
    const QvVector4 foot = Foot(p, s);
    const float t = LineParam(&foot, &s);
    // The parameter runs from 0 at the start to 1 at the end: for a segment from x = 0 to 10, a
    // foot at x = 15 has t = 1.5 and yields the end.
    if (t > 1.0f) return SegmentEnd(s);
    if (!(t >= 0.0f)) return s.origin;
    return foot;
}

bool InUnit(float t) { return t >= 0.0f && t <= 1.0f; }

}  // namespace

float PointLineDistance(const QvVector4* point, const Line* line, QvVector4* foot) {
    const QvVector4 dir = Normalise(line->direction);
    const QvVector4 rel = Sub(*point, line->origin);
    const float t = Dot(rel, dir);
    // Pythagoras: the squared length less the squared part along the line. For the point (3, 4, 0)
    // and the x axis, t = 3 and e = 25 - 9 = 16, so the distance is 4.
    const float e = LengthSq(rel) - t * t;
    if (foot) *foot = AddScaled(line->origin, dir, t);
    // The threshold also keeps a slightly negative e, left by rounding, away from the square root.
    // The foot is exact even when the answer is flattened to 0.
    return e > kNearSq ? std::sqrt(e) : 0.0f;
}

float PointSegmentDistance(QvVector4* closest, const QvVector4* point, const Line* segment) {
    const QvVector4 q = ClampedFoot(*point, *segment);
    if (closest) *closest = q;
    // Measured afresh to the clamped point, so small distances are not flattened to 0 as in
    // PointLineDistance.
    return Vec4Ops::Distance(*point, q);
}

float PointPlaneDistance(const QvVector4* point, const Plane* plane, QvVector4* closest) {
    const QvVector4 n = Normalise(plane->normal);
    const float h = std::fabs(Dot(n, Sub(*point, plane->point)));
    if (closest) {
        // The absolute value has lost the side, so one direction is tried and the other taken if
        // the result is off the plane. With the plane z = 0, normal +z and a point at z = 5, the
        // first try lands at z = 10 and the second at 0.
        QvVector4 x = AddScaled(*point, n, h);
        if (std::fabs(Dot(plane->normal, Sub(x, plane->point))) >= kZero) {
            x = AddScaled(*point, n, -h);
        }
        *closest = x;
    }
    return h;
}

namespace Internal {

// The flag is needed because a parallel line lying in the plane also returns 0. In the parallel
// case the crossing is left unwritten.
float LinePlaneCrossing(const Line* line, const Plane* plane, QvVector4* crossing, bool* parallel) {
    const QvVector4 n = Normalise(plane->normal);
    const float c = Dot(n, line->direction);
    if (std::fabs(c) >= kZero) {
        if (crossing) {
            // The result is in units of the line's direction, so 0 to 1 lies within a segment.
            // From z = 4 with direction (0, 0, -2) to the plane z = 0, s = -4 / -2 = 2.
            const float s = Dot(n, Sub(plane->point, line->origin)) / c;
            *crossing = AddScaled(line->origin, line->direction, s);
        }
        *parallel = false;
        return 0.0f;
    }
    *parallel = true;
    return std::fabs(Dot(n, Sub(line->origin, plane->point)));
}

}  // namespace Internal

float LinePlane(const Line* line, const Plane* plane, QvVector4* crossing) {
    bool parallel;
    return Internal::LinePlaneCrossing(line, plane, crossing, &parallel);
}

float LineLineDistance(const Line* a, const Line* b, QvVector4* closestA, QvVector4* closestB) {
    const QvVector4 da = Normalise(a->direction);
    const QvVector4 db = Normalise(b->direction);
    const float k = Dot(da, db);
    const float det = 1.0f - k * k;
    // The determinant is the squared sine of the angle and divides below. For nearly parallel
    // lines neither closest point is written.
    if (std::fabs(det) < kZero) return PointLineDistance(&a->origin, b);
    const float ea = Dot(Sub(b->origin, a->origin), da);
    const float eb = Dot(Sub(a->origin, b->origin), db);
    // For the x axis and a line through (3, 5, 2) along y, k = 0, ea = 3 and eb = -5. The closest
    // points are (3, 0, 0) and (3, 0, 2), at distance 2.
    const float sa = (k * eb + ea) / det;
    const float sb = (k * ea + eb) / det;
    const QvVector4 pa = AddScaled(a->origin, da, sa);
    const QvVector4 pb = AddScaled(b->origin, db, sb);
    if (closestA) *closestA = pa;
    if (closestB) *closestB = pb;
    return Vec4Ops::Distance(pa, pb);
}

float SegmentSegmentDistance(QvVector4* closestA, QvVector4* closestB, const Line* a,
                             const Line* b) {
    const Line sa = *a;
    Line sb = *b;
    // Turning B to run the same way as A changes none of its points, but the parallel branch
    // relies on it to tell which ends face each other.
    if (Dot(sa.direction, sb.direction) < 0.0f) {
        sb.origin = SegmentEnd(*b);
        sb.direction = Scale(b->direction, -1.0f);
    }
    const float la = LengthSq(sa.direction);
    const float lb = LengthSq(sb.direction);
    QvVector4 pa, pb;
    // A segment shorter than 0.01 is treated as a point, since its direction is too short to
    // project on.
    if (la < kZero && lb < kZero) {
        pa = sa.origin;
        pb = sb.origin;
    } else if (la < kZero) {
        pa = sa.origin;
        pb = ClampedFoot(pa, sb);
    } else if (lb < kZero) {
        pb = sb.origin;
        pa = ClampedFoot(pb, sa);
    } else {
        const float k = Dot(sa.direction, sb.direction);
        const float det = la * lb - k * k;
        if (!IsParallel(&sa.direction, &sb.direction) && std::fabs(det) >= kZero) {
            const QvVector4 w = Sub(sa.origin, sb.origin);
            const float wa = Dot(w, sa.direction), wb = Dot(w, sb.direction);
            // Both parameters are fractions of their segments. With A from the origin along (4, 0,
            // 0) and B from (1, -1, 2) along (0, 4, 0), det = 256 and ta = tb = 64 / 256 = 0.25,
            // giving (1, 0, 0) and (1, 0, 2).
            const float tb = (wb * la - wa * k) / det;
            const float ta = (wb * k - lb * wa) / det;
            // B's end nearer by parameter, then A's point recomputed from it.
            auto clampB = [&](float t) {
                pb = t > 1.0f ? SegmentEnd(sb) : sb.origin;
                pa = ClampedFoot(pb, sa);
            };
            if (!InUnit(ta)) {
                // A is clamped first and its end projected on B. If that foot also misses B, B is
                // clamped and A's point found again from it.
                pa = ta > 1.0f ? SegmentEnd(sa) : sa.origin;
                const QvVector4 foot = Foot(pa, sb);
                const float t = LineParam(&foot, &sb);
                if (InUnit(t)) {
                    pb = foot;
                } else {
                    clampB(t);
                }
            } else {
                pa = AddScaled(sa.origin, sa.direction, ta);
                if (InUnit(tb)) {
                    pb = AddScaled(sb.origin, sb.direction, tb);
                } else {
                    clampB(tb);
                }
            }
        } else {
            const QvVector4 footB0 = Foot(sb.origin, sa);
            const float tB0 = LineParam(&footB0, &sa);
            const QvVector4 footA0 = Foot(sa.origin, sb);
            // Parallel segments overlap when either one's start projects into the other. Otherwise
            // the facing ends are paired: for A from x = 0 to 4 and B from 6 to 9, tB0 = 1.5, so
            // A's end meets B's start at distance 2.
            if (InUnit(tB0)) {
                pa = footB0;
                pb = sb.origin;
            } else if (InUnit(LineParam(&footA0, &sb))) {
                pa = sa.origin;
                pb = footA0;
            } else if (tB0 < 0.0f) {
                pa = sa.origin;
                pb = SegmentEnd(sb);
            } else {
                pa = SegmentEnd(sa);
                pb = sb.origin;
            }
        }
    }
    if (closestA) *closestA = pa;
    if (closestB) *closestB = pb;
    return Vec4Ops::Distance(pa, pb);
}

float PlanePlane(const Plane* a, const Plane* b, Line* line) {
    const QvVector4 na = Normalise(a->normal);
    const QvVector4 nb = Normalise(b->normal);
    // Parallel planes give their separation and a zeroed line. As coincident planes also return 0,
    // the zero direction is what tells them from crossing ones.
    if (IsParallel(&na, &nb)) {
        *line = Line{};
        return std::fabs(Dot(nb, Sub(a->point, b->point)));
    }
    // Solve na.p = da, nb.p = db, (na x nb).p = 0 by Cramer's rule.
    const QvVector4 dir = Cross(na, nb);
    const float da = Dot(na, a->point);
    const float db = Dot(nb, b->point);
    const QvVector4 rows[3] = {na, nb, dir};
    const float rhs[3] = {da, db, 0.0f};
    auto det3 = [](const QvVector4& r0, const QvVector4& r1, const QvVector4& r2) {
        return Dot(r0, Cross(r1, r2));
    };
    // Because the third row is the cross product of the first two, this equals its squared length.
    // The planes x = 2 and y = 3 give the point (2, 3, 0), the one on their line nearest the
    // origin.
    const float det = det3(rows[0], rows[1], rows[2]);
    float p[3] = {0.0f, 0.0f, 0.0f};
    if (det != 0.0f) {
        for (int col = 0; col < 3; ++col) {
            QvVector4 r[3] = {rows[0], rows[1], rows[2]};
            for (int i = 0; i < 3; ++i) {
                (col == 0 ? r[i].x : col == 1 ? r[i].y : r[i].z) = rhs[i];
            }
            p[col] = det3(r[0], r[1], r[2]) / det;
        }
    }
    line->origin = Make(p[0], p[1], p[2], 1.0f);
    // Not normalised: its length is the sine of the angle between the planes.
    line->direction = dir;
    return 0.0f;
}

}  // namespace PlGeom
