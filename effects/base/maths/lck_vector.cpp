/*
 * Does the runtime's vector arithmetic one component at a time. Several functions accept a null
 * operand and use dst in its place, and inputs are mostly copied before dst is written so that a
 * call can work in place. The LckVec4 functions compute w as well, while the others compute x, y
 * and z only. LckVec3::Normalize comes through LckVecNormalize, so both follow the same rules.
 */
#include "effects/base/maths/lck_vector.h"

#include <cmath>

namespace {

// dst->x is written before the x of a and b is read, so neither may be dst; LckVecCross copies dst
// beforehand for this reason.
void Cross(LckVec3* dst, const LckVec3& a, const LckVec3& b) {
    dst->x = a.y * b.z - a.z * b.y;
    dst->y = a.z * b.x - a.x * b.z;
    dst->z = a.x * b.y - a.y * b.x;
}

}  // namespace

void LckVecCopy(LckVec3* dst, const LckVec3* src) { *dst = *src; }

void LckVecAdd(LckVec3* dst, const LckVec3* a, const LckVec3* b) {
    const LckVec3 r = b != nullptr ? *b : *dst;
    dst->x = a->x + r.x;
    dst->y = a->y + r.y;
    dst->z = a->z + r.z;
}

void LckVecSub(LckVec3* dst, const LckVec3* a, const LckVec3* b) {
    if (b == nullptr) {
        // With b null the order is dst - a, the same side rule as in LckVec4Sub.
        dst->x -= a->x;
        dst->y -= a->y;
        dst->z -= a->z;
        return;
    }
    const LckVec3 l = *a, r = *b;
    dst->x = l.x - r.x;
    dst->y = l.y - r.y;
    dst->z = l.z - r.z;
}

void LckVecScale(LckVec3* dst, float s, const LckVec3* src) {
    const LckVec3 p = src != nullptr ? *src : *dst;
    dst->x = p.x * s;
    dst->y = p.y * s;
    dst->z = p.z * s;
}

void LckVecLerp(LckVec3* dst, const LckVec3* a, const LckVec3* b, float t) {
    const LckVec3 l = *a, r = *b;
    // For finite input, t = 0 gives a and t = 1 gives b exactly. t is not clamped, so values
    // outside 0..1 run past the ends.
    const float u = 1.0f - t;
    dst->x = r.x * t + l.x * u;
    dst->y = r.y * t + l.y * u;
    dst->z = r.z * t + l.z * u;
}

void LckIVecLerp(LckAngles* dst, const LckAngles* a, const LckAngles* b, float t) {
    const LckAngles l = *a, r = *b;
    const float u = 1.0f - t;
    // The numbers are blended as they stand, not the shorter way round the circle: halfway from
    // 65000 to 500 is 32750. Passing through float also drops low bits of angles beyond 2^24.
    dst->x = LckTruncToInt(float(r.x) * t + float(l.x) * u);
    dst->y = LckTruncToInt(float(r.y) * t + float(l.y) * u);
    dst->z = LckTruncToInt(float(r.z) * t + float(l.z) * u);
}

float LckVecDot(const LckVec3* a, const LckVec3* b) {
    // The product of two floats fits a double exactly, so rounding is confined to the sums and the
    // final conversion.
    double sum = double(a->x) * b->x;
    sum += double(a->y) * b->y;
    sum += double(a->z) * b->z;
    return float(sum);
}

void LckVecCross(LckVec3* dst, const LckVec3* a, const LckVec3* b) {
    if (b == nullptr) {
        const LckVec3 d = *dst;
        // With b null the product is dst x a; swapping the two would flip the sign.
        Cross(dst, d, *a);
        return;
    }
    const LckVec3 l = *a, r = *b;
    Cross(dst, l, r);
}

void LckTriNormal(LckVec3* dst, const LckVec3* a, const LckVec3* b, const LckVec3* c) {
    // The normal is not scaled to length 1: its length is twice the triangle's area, and 0 when
    // the corners lie on one line. Corners (0,0,0), (1,0,0), (0,1,0) give (0, 0, 1), and the
    // reverse order gives (0, 0, -1).
    const LckVec3 u = {b->x - a->x, b->y - a->y, b->z - a->z, 0.0f};
    const LckVec3 v = {c->x - a->x, c->y - a->y, c->z - a->z, 0.0f};
    Cross(dst, u, v);
}

float LckVecLength(const LckVec3* v) { return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

float LckVecDistance(const LckVec3* a, const LckVec3* b) {
    const LckVec3 d = {a->x - b->x, a->y - b->y, a->z - b->z, 0.0f};
    return LckVecLength(&d);
}

void LckVecNormalize(LckVec3* dst, const LckVec3* src) {
    const LckVec3 p = src != nullptr ? *src : *dst;
    const float s = p.x * p.x + p.y * p.y + p.z * p.z;
    // Zero would divide by zero, 1 needs no work, and NaN is passed through; these cases fall to
    // the plain copy below, which takes w along too.
    if (s != 0.0f && s != 1.0f && !std::isnan(s)) {
        const float length = std::sqrt(s);
        dst->x = p.x / length;
        dst->y = p.y / length;
        dst->z = p.z / length;
        return;
    }
    *dst = p;
}

void LckVec3::Normalize() { LckVecNormalize(this, nullptr); }

void LckVecNegate(LckVec3* dst) {
    dst->x = -dst->x;
    dst->y = -dst->y;
    dst->z = -dst->z;
}

void LckVec4Set(LckVec3* dst, float a, float b, float c, float d) { *dst = {a, b, c, d}; }

void LckVec4Add(LckVec3* dst, const LckVec3* a, const LckVec3* b) {
    // Both operands are read out first, with a null b putting dst on the left.
    const LckVec3 l = b != nullptr ? *a : *dst, r = b != nullptr ? *b : *a;
    *dst = {l.x + r.x, l.y + r.y, l.z + r.z, l.w + r.w};
}

void LckVec4Sub(LckVec3* dst, const LckVec3* a, const LckVec3* b) {
    const LckVec3 l = b != nullptr ? *a : *dst, r = b != nullptr ? *b : *a;
    *dst = {l.x - r.x, l.y - r.y, l.z - r.z, l.w - r.w};
}

void LckVec4Scale(LckVec3* dst, float s, const LckVec3* src) {
    const LckVec3 p = src != nullptr ? *src : *dst;
    *dst = {p.x * s, p.y * s, p.z * s, p.w * s};
}

void LckVecTransform(LckVec3* dst, const LckMatrix* m, const LckVec3* p) {
    // The copy is needed because each output row reads all three input components.
    const LckVec3 v = p != nullptr ? *p : *dst;
    const float* e = m->m;
    // The point counts as having w = 1, so the translation is added in full. The bottom row of m
    // is ignored and nothing is divided by w.
    dst->x = e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12];
    dst->y = e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13];
    dst->z = e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14];
}

void LckVecTransformNormal(LckVec3* dst, const LckMatrix* m, const LckVec3* v) {
    const LckVec3 u = v != nullptr ? *v : *dst;
    const float* e = m->m;
    // Leaving out elements 12 to 14 keeps a direction free of the translation. Scale in m still
    // changes its length, so a unit vector may need LckVecNormalize afterwards.
    dst->x = e[0] * u.x + e[4] * u.y + e[8] * u.z;
    dst->y = e[1] * u.x + e[5] * u.y + e[9] * u.z;
    dst->z = e[2] * u.x + e[6] * u.y + e[10] * u.z;
}
