/*
 * Measures angles and distances from x, y and z, and finds where two segments cross when seen in
 * the (x, y) plane. The crossing test rests on the sign of a 2D cross product, whose size then
 * also gives the position of the crossing. Input w is ignored throughout.
 */
#include "engine/maths/math_vec_helpers.h"

#include <algorithm>
#include <cmath>

#include "graphics/lib/math/qv_angle.h"

namespace {

constexpr float kDegreesPerAngleUnit = 0.005493164f;  // 360 / 65536

float Dot3(const QvVector4* a, const QvVector4* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

// z of (b - a) x (p - a): positive left of a-b, negative right.
float Side(const QvVector4* a, const QvVector4* b, const QvVector4* p) {
    return (b->x - a->x) * (p->y - a->y) - (b->y - a->y) * (p->x - a->x);
}

// Strict on both sides, so a point exactly on the line counts as not opposite.
bool Opposite(float s, float t) { return (s > 0.0f && t < 0.0f) || (s < 0.0f && t > 0.0f); }

}  // namespace

float MathVecAngleDeg(const QvVector4* a, const QvVector4* b) {
    // In double precision, so that equal directions give exactly 0.
    const double lengths = std::sqrt(double(Dot3(a, a)) * double(Dot3(b, b)));
    // Rounding can carry the quotient slightly past 1, outside the arc cosine's domain. Neither
    // vector may have zero length.
    const double cosine = std::clamp(double(Dot3(a, b)) / lengths, -1.0, 1.0);
    return float(qvAcos(float(cosine))) * kDegreesPerAngleUnit;
}

float MathVecDistance(const QvVector4* a, const QvVector4* b) {
    const QvVector4 d{a->x - b->x, a->y - b->y, a->z - b->z, 0.0f};
    return std::sqrt(Dot3(&d, &d));
}

int MathSegmentCross2D(QvVector4* out, const QvVector4* p1, const QvVector4* p2, const QvVector4* p3,
                       const QvVector4* p4) {
    const float s3 = Side(p1, p2, p3);
    const float s4 = Side(p1, p2, p4);
    if (!Opposite(s3, s4) || !Opposite(Side(p3, p4, p1), Side(p3, p4, p2))) return 0;
    // The side values are proportional to the distances from line p1-p2, and their opposite signs
    // keep the divisor from being 0. With p1 (0, 0), p2 (4, 0), p3 (1, -1) and p4 (1, 3) they are
    // -4 and 12, so t = 0.25 and the crossing is (1, 0).
    const float t = s3 / (s3 - s4);  // along p3-p4
    const QvVector4 at{p3->x + (p4->x - p3->x) * t, p3->y + (p4->y - p3->y) * t, 0.0f, 1.0f};
    const float dx = p2->x - p1->x;
    const float dy = p2->y - p1->y;
    // Divides by the larger extent, which is not 0 for segments that cross, so vertical and
    // horizontal ones both work.
    const float u = std::fabs(dx) >= std::fabs(dy) ? (at.x - p1->x) / dx : (at.y - p1->y) / dy;
    *out = QvVector4{at.x, at.y, p1->z + (p2->z - p1->z) * u, 1.0f};
    return 1;
}
