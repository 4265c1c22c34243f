/*
 * Shapes the integer and float draws of Random64 into ranges, exclusions and shuffles, and adds
 * two step-limited scalar moves and two clearing helpers. The draws advance the program-wide
 * generators, so the number of calls affects later results.
 */
#include "game/collision/random/game_random.h"

#include <cmath>
#include <utility>

namespace Math {

float RandomRangeF(float a, float b) { return a + Random64::Float(b - a); }

int32_t RandomRange(int32_t a, int32_t b) {
    // Unsigned arithmetic keeps a wide span from overflowing. The bound b is excluded: (-5, 5)
    // gives -5 to 4.
    return int32_t(uint32_t(a) + Random64::Below(uint32_t(b) - uint32_t(a)));
}

int32_t RandomExcept(int32_t n, int32_t k) {
    const uint32_t un = uint32_t(n), uk = uint32_t(k);
    const uint32_t c = Random64::Below(un);
    if (un == 1 || uk >= un || c != uk) return int32_t(c);
    // Only a draw that hits k costs a second one. For n = 5 and k = 2, r = 0 to 3 maps to 3, 4, 0,
    // 1, which skips k.
    const uint32_t r = Random64::Below(un - 1);
    return int32_t((uk + 1 + r) % un);
}

void Shuffle(int32_t* array, int32_t count) {
    if (count < 1) return;
    for (int32_t i = 0; i < count; ++i) array[i] = i;
    for (int32_t p = 0; p < count; ++p)
        std::swap(array[p], array[Random64::Below(uint32_t(count))]);
}

float Approach(float value, float target, float step) {
    const float diff = float(double(target) - double(value));
    if (std::fabs(diff) > step) return diff >= 0.0f ? value + step : value - step;
    return target;
}

float DecayToZero(float value, float step) {
    if (std::fabs(value) <= step) return 0.0f;
    return value < 0.0f ? value + step : value - step;
}

}  // namespace Math

namespace Vec4 {

void Zero(QvVector4* v) { *v = {0.0f, 0.0f, 0.0f, 0.0f}; }
void Zero(RandomState* state) { *state = {}; }

}  // namespace Vec4
