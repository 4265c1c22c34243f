/*
 * Plain functions of their arguments, with no state kept between calls. They turn a time or a
 * fraction into a value by easing, polynomial curves or a sine wave, and limit or wrap results.
 * Zero lengths and periods are caught before the division.
 */
#include "effects/runtime/curve/lck_curve.h"

#include <cmath>

#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_maths_types.h"
#include "effects/base/maths/lck_number.h"

// The fraction is not clamped, so x outside the length runs past the ends. At s = 0.5 with
// exponent 2, the power form gives 0.25 with the flag set and 1 - 0.25 = 0.75 with it clear.
float LckEase(int32_t kind, float x, float length, int32_t flag, float exponent) {
    const float s = length != 0.0f ? x / length : 1.0f;
    if (kind == 0) return s;
    if (kind == 1) {
        const int32_t angle = LckTruncToInt(s * 90.0f * LCK_DEG_TO_ANGLE);
        return flag != 0 ? 1.0f - LckCos16(angle) : LckSin16(angle);
    }
    if (flag != 0) return std::pow(s, exponent);
    const float rest = length != 0.0f ? (length - x) / length : 0.0f;
    return 1.0f - std::pow(rest, exponent);
}

float LckBezier3(float k0, float k1, float k2, float k3, float s) {
    const float r = 1.0f - s;
    return k0 * r * r * r + 3.0f * k1 * s * r * r + 3.0f * k2 * s * s * r + k3 * s * s * s;
}

float LckBezier2(float k0, float k1, float k2, float s) {
    const float r = 1.0f - s;
    return k0 * r * r + 2.0f * k1 * s * r + k2 * s * s;
}

float LckHermite1(float p0, float p1, float m0, float m1, float s) {
    const float s2 = s * s, s3 = s2 * s;
    return p0 * (2.0f * s3 - 3.0f * s2 + 1.0f) + p1 * (3.0f * s2 - 2.0f * s3) +
           m0 * (s3 - 2.0f * s2 + s) + m1 * (s3 - s2);
}

// Each weight is 1 at its own point and 0 at the other two: at a = 1 only k1 is left.
float LckQuadThrough(float k0, float k1, float k2, float a) {
    return k0 * (a - 1.0f) * (a - 2.0f) * 0.5f - k1 * a * (a - 2.0f) + k2 * a * (a - 1.0f) * 0.5f;
}

// The end value p1 comes before the start value p0, here and in LckLinear. The tangents are slopes
// per unit of t, hence their scaling by length.
float LckHermite(float t, float length, float p1, float p0, float m0, float m1) {
    if (length == 0.0f) return p0;
    const float u = t / length, d = p1 - p0;
    return p0 + u * (m0 * length + u * (3.0f * d - (2.0f * m0 + m1) * length +
                                        u * (-2.0f * d + (m0 + m1) * length)));
}

float LckLinear(float t, float length, float p1, float p0) {
    if (length == 0.0f) return p0;
    return p0 + (p1 - p0) * t / length;
}

float LckWrapValue(float a, float lo, float hi, int32_t mode) {
    if (mode == 1) return a < lo ? lo : a >= hi ? hi : a;
    if (mode != 2 || (a >= lo && a <= hi)) return a;
    if (hi == lo) return lo;
    const float r = LckFmod(a - lo, hi - lo);
    // With the range 0 to 10, 23 leaves 3 and gives 3, while -3 leaves -3 and gives 10 - 3 = 7.
    return a > hi ? lo + r : hi + r;
}

void LckClamp01x4(float v[4]) {
    for (int i = 0; i < 4; ++i) v[i] = v[i] < 0.0f ? 0.0f : v[i] > 1.0f ? 1.0f : v[i];
}

void LckClamp01x4Sign(float v[4]) {
    for (int i = 0; i < 4; ++i) v[i] = std::signbit(v[i]) ? 0.0f : v[i] > 1.0f ? 1.0f : v[i];
}

void LckClampSigned1x4(float v[4]) {
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(v[i]) > 1.0f) v[i] = std::copysign(1.0f, v[i]);
    }
}

float LckWave(float period, int32_t phase, float amplitude, float offset, float t) {
    float angle = float(phase);
    if (period != 0.0f) angle += t * 65536.0f / period;
    // Whole turns drop out here: period 2 and t = 5 give 163840, which folds to 32768, half a
    // turn.
    const int32_t folded = LckTruncToInt(angle) % 65536;
    return LckSin16(folded) * amplitude + offset;
}

int32_t LckMapKind(int32_t k) { return k >= 4 && k <= 6 ? k : 3; }
