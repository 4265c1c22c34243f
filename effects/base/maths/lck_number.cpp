/*
 * Wraps C maths functions, rounds by float arithmetic and draws random values. The draws share the
 * rand() sequence, so adding or removing one changes those that follow.
 */
#include "effects/base/maths/lck_number.h"

#include <cmath>
#include <cstdlib>

#include "effects/base/maths/lck_maths_types.h"

namespace {

constexpr float kTwo23 = 8388608.0f;

// x rounded to the nearest whole number by the 2^23 trick (|x| < 2^23).
float RoundNearest(float x) {
    // Floats from 2^23 upwards are whole numbers, so the addition itself rounds. volatile forces
    // the sum to be stored as a float, which keeps the compiler from cancelling the two steps.
    volatile float shifted = x + std::copysign(kTwo23, x);
    return shifted - std::copysign(kTwo23, x);
}

}  // namespace

float LckSqrt(float x) { return std::sqrt(x); }

float LckFabs(float x) { return std::fabs(x); }

float LckFmod(float x, float y) { return std::fmod(x, y); }

float LckPow(float x, float y) { return std::pow(x, y); }

float LckTrunc(float x) {
    // Written as a negated comparison so that NaN also returns here.
    if (!(std::fabs(x) < kTwo23)) return x;
    float r = RoundNearest(x);
    if (std::fabs(r) > std::fabs(x)) r -= std::copysign(1.0f, x);
    return r;
}

float LckFloor(float x) {
    if (!(std::fabs(x) < kTwo23)) return x;
    float r = RoundNearest(x);
    // Rounding may have gone up: -2.3 becomes -2, which is above x, and is corrected to -3.
    if (r > x) r -= 1.0f;
    return r;
}

float LckFrac(float x) { return x - LckTrunc(x); }

float LckRandSpread(float x) {
    const int p = std::rand() % 100 + 1;
    float r = float(p) / 100.0f * x;
    if (std::fabs(r) >= std::fabs(x)) r *= 0.5f;
    return r;
}

float LckRandSpreadRange(float a, float b) {
    return float(double(a) + double(LckRandSpread(b - a)));
}

int32_t LckRandInt(int32_t n) {
    if (n <= 0) return 0;
    const int r = std::rand() % 30000;
    const float v = float(r) * float(uint32_t(n)) / 29999.0f;
    // r = 29999 makes v equal to n, and the remainder folds that back to 0.
    return int32_t(uint32_t(v) % uint32_t(n));
}

int32_t LckRandRangeInt(float a, float b) {
    // b itself is not reached: a = 2, b = 5 gives 2, 3 or 4.
    return LckTruncToInt(a + float(LckRandInt(LckTruncToInt(b - a))));
}
