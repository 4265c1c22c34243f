// The runtime's maths types. Angles count 65536 to a full turn. Matrices are
// the graphics library's: sixteen floats column by column, translation in
// elements 12-14, and products post-multiply (M x R: R acts first).
#pragma once

#include <cmath>
#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

// x, y, z in a slot of four floats; the 3-vector operations copy w but do not
// compute it.
struct LckVec3 {
    float x, y, z, w;

    // On x, y and z in place; w is kept (Copy takes all four words).
    void Set(const LckVec3& v) { x = v.x, y = v.y, z = v.z; }
    void SetXyz(float a, float b, float c) { x = a, y = b, z = c; }
    void Copy(const LckVec3& v) { *this = v; }
    void Clear() { x = y = z = 0.0f; }
    void Add(const LckVec3& v) { AddXyz(v.x, v.y, v.z); }
    void AddXyz(float a, float b, float c) { x += a, y += b, z += c; }
    void Sub(const LckVec3& v) { SubXyz(v.x, v.y, v.z); }
    void SubXyz(float a, float b, float c) { x -= a, y -= b, z -= c; }
    void Mul(const LckVec3& v) { MulXyz(v.x, v.y, v.z); }
    void MulXyz(float a, float b, float c) { x *= a, y *= b, z *= c; }
    void Scale(float s) { MulXyz(s, s, s); }
    void Div(const LckVec3& v) { DivXyz(v.x, v.y, v.z); }
    void DivXyz(float a, float b, float c) { x /= a, y /= b, z /= c; }
    // Multiplies by 1 / s.
    void DivScalar(float s) { Scale(1.0f / s); }
    // LckVecNormalize in place: unchanged when the squared length is 0 or 1.
    void Normalize();
};

// x, y, z, w (w last).
struct LckQuat {
    float x, y, z, w;
};

// Three angles (and a fourth word) in 16-bit angle units.
struct LckAngles {
    int32_t x, y, z, w;

    // On x, y and z in place; w is kept (Copy takes all four words).
    void Set(const LckAngles& v) { x = v.x, y = v.y, z = v.z; }
    void SetXyz(int32_t a, int32_t b, int32_t c) { x = a, y = b, z = c; }
    void Copy(const LckAngles& v) { *this = v; }
    void Add(const LckAngles& v) { x += v.x, y += v.y, z += v.z; }
    void Sub(const LckAngles& v) { x -= v.x, y -= v.y, z -= v.z; }
};

// By value: x, y and z of the result, w of the first operand.
template <typename V>
V LckSumOf(V a, const V& b) {
    a.Add(b);
    return a;
}
template <typename V>
V LckDifferenceOf(V a, const V& b) {
    a.Sub(b);
    return a;
}
inline LckVec3 LckVec3Sum(const LckVec3& a, const LckVec3& b) { return LckSumOf(a, b); }
inline LckVec3 LckVec3Difference(const LckVec3& a, const LckVec3& b) { return LckDifferenceOf(a, b); }
inline LckVec3 LckVec3Negated(LckVec3 a) {
    a.Scale(-1.0f);
    return a;
}
inline LckAngles LckAnglesSum(const LckAngles& a, const LckAngles& b) { return LckSumOf(a, b); }
inline LckAngles LckAnglesDifference(const LckAngles& a, const LckAngles& b) {
    return LckDifferenceOf(a, b);
}

using LckMatrix = QvMatrix;

static_assert(sizeof(LckVec3) == 16 && sizeof(LckQuat) == 16 && sizeof(LckAngles) == 16);

// radians = angle * LCK_ANGLE_TO_RAD; angle = trunc(radians * LCK_RAD_TO_ANGLE).
constexpr float LCK_ANGLE_TO_RAD = 9.58738e-5f;
constexpr float LCK_RAD_TO_ANGLE = 10430.378f;
// Degrees of the effect data to angle units (truncated toward zero).
constexpr float LCK_DEG_TO_ANGLE = 182.04445f;

// Truncated toward zero to 32 bits; NaN gives 0, values beyond saturate.
inline int32_t LckTruncToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return int32_t(x);
}
