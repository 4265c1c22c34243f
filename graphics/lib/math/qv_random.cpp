#include "graphics/lib/math/qv_random.h"

#include <cstdlib>

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;

uint64_t g_stateA = 0;
uint64_t g_stateB = 0;

uint32_t Step(uint64_t* state) {
    *state = *state * kMultiplier + 1;
    return uint32_t(*state >> 32) & 0x7FFFFFFFu;
}

uint64_t Swap(uint64_t* state, uint32_t low, uint32_t high) {
    const uint64_t old = *state;
    *state = uint64_t(high) << 32 | low;
    return old;
}

}  // namespace

float qvRandomFloat(float range) {
    const float out = float(Step(&g_stateA));
    return float(double(out) * double(range) * (1.0 / 2147483648.0));
}

uint32_t qvRandomInt(uint32_t n) {
    if (n == 0) return 0;  // not allowed; answered without a division by zero
    return Step(&g_stateB) % n;
}

void qvRandomSeed(uint32_t seed) {
    g_stateA = seed;
    std::srand(seed);
}

uint64_t qvRandomSwapStateA(uint32_t low, uint32_t high) { return Swap(&g_stateA, low, high); }
uint64_t qvRandomSwapStateB(uint32_t low, uint32_t high) { return Swap(&g_stateB, low, high); }

void qvRandomReset() {
    g_stateA = 0;
    g_stateB = 0;
    std::srand(0);
}

float qvRandomFloatStd(float range) { return float(std::rand() % 30000) * range / 29999.0f; }
