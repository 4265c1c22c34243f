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
};

// x, y, z, w (w last).
struct LckQuat {
    float x, y, z, w;
};

// Three angles (and a fourth word) in 16-bit angle units.
struct LckAngles {
    int32_t x, y, z, w;
};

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
