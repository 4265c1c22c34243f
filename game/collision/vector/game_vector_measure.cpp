// Measures and constructions of the game vector functions.
#include <cmath>

#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/vector/game_vector.h"

namespace Vec3 {

using namespace Vec4Ops;

// Measures vectors and builds new ones from them: blends, scaled directions, projections and a
// spline. The helpers of Vec4Ops do most of the arithmetic, and DirectionScaled relies on
// SetLength for its short-vector rule. Each result is worked out before out is written, so out may
// also be one of the inputs.
float DistanceXZ(const QvVector4* a, const QvVector4* b) {
    const float dx = a->x - b->x, dz = a->z - b->z;
    return std::sqrt(dx * dx + dz * dz);
}

float LengthXZ(const QvVector4* v) { return std::sqrt(v->x * v->x + v->z * v->z); }

int MaxAxis(const QvVector4* v) {
    const float ax = std::fabs(v->x), ay = std::fabs(v->y), az = std::fabs(v->z);
    // Ties never go to z: (3, -3, 3) answers 0, because z must be strictly larger than both
    // others.
    if (az > ax && az > ay) return 2;
    return ax >= ay ? 0 : 1;
}

void Abs(QvVector4* v) {
    v->x = std::fabs(v->x);
    v->y = std::fabs(v->y);
    v->z = std::fabs(v->z);
}

void Lerp(QvVector4* out, const QvVector4* a, const QvVector4* b, float t) {
    *out = Add(Scale(*a, 1.0f - t), Scale(*b, t));
}

void FromYaw(QvVector4* out, QvAngle angle, float length) {
    *out = Make(qvSin(angle) * length, 0.0f, qvCos(angle) * length);
}

void SetLength(QvVector4* out, const QvVector4* v, float length) {
    // The 0.01 floor keeps the division away from zero. With v = (3, 0, 4) and length 10, l is 5
    // and the result is (6, 0, 8); a shorter v keeps its own length instead of the requested one.
    const float l = Length(*v);
    *out = l >= 0.01f ? Make(v->x / l * length, v->y / l * length, v->z / l * length, v->w) : *v;
}

void DirectionScaled(QvVector4* out, const QvVector4* from, const QvVector4* to, float length) {
    const QvVector4 d = Sub(*to, *from);
    SetLength(out, &d, length);
}

void Extend(QvVector4* out, const QvVector4* a, const QvVector4* b, float distance) {
    *out = AddScaled(*b, Normalise(Sub(*b, *a)), distance);
}

void SplitAlong(QvVector4* parallel, QvVector4* perpendicular, const QvVector4* v,
                const QvVector4* n) {
    // Both parts are finished in locals first, so writing parallel cannot disturb v or n while
    // perpendicular is still needed.
    const QvVector4 along = Scale(*n, Dot(*v, *n));
    const QvVector4 across = Sub(*v, along);
    *parallel = along;
    *perpendicular = across;
}

void PlaneCorrect(QvVector4* out, const QvVector4* v, const QvVector4* a, const QvVector4* b,
                  const QvVector4* n) {
    const QvVector4 r = AddScaled(*v, *n, -Dot(Sub(*a, *b), *n));
    *out = Make(r.x, r.y, r.z, v->w);
}

void ProjectOnLine(QvVector4* out, const QvVector4* origin, const QvVector4* towards,
                   const QvVector4* p, float extra) {
    // With origin (0, 0, 0), towards (4, 0, 0), p (3, 5, 0) and extra 1, the dot product is 3 and
    // the result (4, 0, 0).
    const QvVector4 u = Normalise(Sub(*towards, *origin));
    *out = AddScaled(*origin, u, Dot(Sub(*p, *origin), u) + extra);
}

void CatmullRom(QvVector4* out, const QvVector4* p0, const QvVector4* p1, const QvVector4* p2,
                const QvVector4* p3, float t) {
    // Written as a negated test so that a NaN, which fails every ordered comparison, also lands
    // here.
    if (!(t >= 0.0f)) {
        *out = *p1;
        return;
    }
    if (t > 1.0f) {
        *out = *p2;
        return;
    }
    // The four weights add up to 1. At t = 0 only w1 is left and at t = 1 only w2, so the curve
    // meets p1 and p2; at t = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
    const float t2 = t * t, t3 = t2 * t;
    const float w0 = -0.5f * t3 + t2 - 0.5f * t;
    const float w1 = 1.5f * t3 - 2.5f * t2 + 1.0f;
    const float w2 = -1.5f * t3 + 2.0f * t2 + 0.5f * t;
    const float w3 = 0.5f * t3 - 0.5f * t2;
    *out = Add(Add(Scale(*p0, w0), Scale(*p1, w1)), Add(Scale(*p2, w2), Scale(*p3, w3)));
}

}  // namespace Vec3
