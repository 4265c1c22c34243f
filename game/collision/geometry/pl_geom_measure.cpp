// Basic measures of the geometric primitives: distances, lines, triangle
// normals, line parameters and the parallel test.
#include <cmath>

#include "game/collision/geometry/pl_geom.h"
#include "game/collision/geometry/vec4_ops.h"

namespace PlGeom {

using namespace Vec4Ops;

// Supplies the small measures that the overlap and triangle tests are built on. A line or segment
// is held as an origin and a direction that is not normalised but spans from the first point to
// the second, so parameter 0 is the start and 1 the end. MakeLine and CapsuleSegment build that
// form, and LineParam turns a point on it back into the parameter. The parallel and perpendicular
// tests look at directions alone and ignore where the lines lie.
float Distance(const QvVector4* a, const QvVector4* b) { return Vec4Ops::Distance(*a, *b); }

// The differences and the sum are computed in double and rounded to float once, at the end.
float DistanceSquared(const QvVector4* a, const QvVector4* b) {
    const double dx = double(a->x) - b->x, dy = double(a->y) - b->y, dz = double(a->z) - b->z;
    return float(dx * dx + dy * dy + dz * dz);
}

void MakeLine(Line* out, const QvVector4* a, const QvVector4* b) {
    out->origin = *a;
    out->direction = Sub(*b, *a);
}

void CapsuleSegment(Line* out, const Capsule* capsule) {
    MakeLine(out, &capsule->start, &capsule->end);
}

// A null p1 or p2 leaves that corner of out as it was; p0 must be given.
void MakeTriangle(Triangle* out, const QvVector4* p0, const QvVector4* p1, const QvVector4* p2) {
    out->p[0] = *p0;
    if (p1) out->p[1] = *p1;
    if (p2) out->p[2] = *p2;
}

// Not normalised: its length is twice the triangle's area, and it is zero when the corners are
// collinear. Swapping two corners flips its sign.
void TriangleNormal(QvVector4* out, const QvVector4* p0, const QvVector4* p1, const QvVector4* p2) {
    *out = Cross(Sub(*p1, *p0), Sub(*p2, *p0));
}

void TriangleNormal(QvVector4* out, const Triangle* triangle) {
    TriangleNormal(out, &triangle->p[0], &triangle->p[1], &triangle->p[2]);
}

// The point is taken to lie on the line. Dividing by the largest component avoids a zero divisor
// unless the whole direction is zero: with direction (0, 4, 1) a point 2 above the origin in y
// gives 0.5.
float LineParam(const QvVector4* point, const Line* line) {
    const QvVector4& d = line->direction;
    const QvVector4& o = line->origin;
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az) return (point->x - o.x) / d.x;
    if (ay >= az) return (point->y - o.y) / d.y;
    return (point->z - o.z) / d.z;
}

// Compares the component ratios a/b. An axis where both are zero has no ratio and is counted in
// empty: (2, 4, 0) against (1, 2, 0) gives ratios 2, 2 and one empty axis, and the one matching
// pair is enough.
int IsParallel(const QvVector4* a, const QvVector4* b) {
    const float av[3] = {a->x, a->y, a->z};
    const float bv[3] = {b->x, b->y, b->z};
    float ratio[3];
    int empty = 0;
    for (int i = 0; i < 3; ++i) {
        const bool aZero = std::fabs(av[i]) < kZero;
        const bool bZero = std::fabs(bv[i]) < kZero;
        // Also keeps the division below sound: past this line a nonzero pair never has a zero
        // divisor.
        if ((aZero && bv[i] != 0.0f) || (av[i] != 0.0f && bZero)) return 0;
        if (av[i] != 0.0f || bv[i] != 0.0f) {
            ratio[i] = av[i] / bv[i];
        } else {
            ratio[i] = 0.0f;
            ++empty;
        }
    }
    const float dxy = std::fabs(ratio[0] - ratio[1]);
    const float dyz = std::fabs(ratio[1] - ratio[2]);
    const float dxz = std::fabs(ratio[0] - ratio[2]);
    const bool differ = dxy >= kZero || dyz >= kZero;
    // With two or three empty axes at most one component is left, so the directions cannot differ.
    if (!differ || empty > 1) return 1;
    if (empty == 1 && !(dxy >= kZero && dyz >= kZero && dxz >= kZero)) return 1;
    return 0;
}

int LinesParallel(const Line* a, const Line* b) { return IsParallel(&a->direction, &b->direction); }

int LinesPerpendicular(const Line* a, const Line* b) {
    return std::fabs(Dot(a->direction, b->direction)) < kZero ? 1 : 0;
}

int TrueTest() { return 1; }

}  // namespace PlGeom
