/*
 * Converts between radians and 16-bit angle units and supplies trigonometry in those units. Sine
 * and cosine come from the graphics library, while the tangent and the inverse functions use the C
 * library and convert the result.
 */
#include "effects/base/maths/lck_angle.h"

#include <cmath>

#include "effects/base/maths/lck_maths_types.h"
#include "graphics/lib/math/qv_angle.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

}  // namespace

int32_t LckRadToAngle(float radians) { return qvRadToAngle(radians); }

float LckAngleToRad(int32_t angle) { return float(angle) * LCK_ANGLE_TO_RAD; }

float LckSin16(int32_t angle) { return qvSinCore(angle); }

// 0x4000 is a quarter turn. The sum is unsigned so that an angle near INT32_MAX wraps instead of
// overflowing.
float LckCos16(int32_t angle) { return qvSinCore(int32_t(uint32_t(angle) + 0x4000u)); }

void LckSinCos16(float* outSin, float* outCos, int32_t angle) {
    qvSinCosCore(angle, outSin, outCos);
}

float LckTan16(int32_t angle) { return std::tan(float(angle) * LCK_ANGLE_TO_RAD); }

int32_t LckAtan16(float x) { return qvRadToAngle(std::atan(x)); }

int32_t LckArcAngle16(float x) { return qvRadToAngle(std::acos(x)); }

int32_t LckAtan2_16(float y, float x) {
    // Truncation can land one unit short: y = 1, x = 0 gives 16383.9993 and so 16383.
    return LckTruncToInt(std::atan2(double(y), double(x)) * double(LCK_RAD_TO_ANGLE));
}

float LckAtan2(float y, float x) { return float(std::atan2(double(y), double(x))); }

float LckAngleFold(int32_t angle) {
    // Bits 14 and 15 hold the quadrant. The middle two are mirrored about the quarter turn, which
    // keeps the sine: 0x6000 (135 degrees) gives pi - 2.356 = 0.785.
    const uint32_t q = (uint32_t(angle) >> 14) & 3;
    const float u = float(uint32_t(angle) & 0xFFFF) * LCK_ANGLE_TO_RAD;
    if (q == 0) return u;
    if (q == 3) return u - kTwoPi;
    return kPi - u;
}
