/*
 * Holds two process-wide states, both starting at 0, so unseeded runs repeat the same sequences;
 * they are updated without locking.
 */
#include "graphics/lib/math/qv_random.h"

#include <cstdlib>

#include "graphics/lib/math/qv_random_step.h"

namespace {

uint64_t g_stateA = 0;
uint64_t g_stateB = 0;

}  // namespace

float qvRandomFloat(float range) {
    // Rounding to float can lift the largest outputs to 2^31, so the result can equal range
    // itself.
    const float out = float(qvRandomStep(&g_stateA));
    return float(double(out) * double(range) * (1.0 / 2147483648.0));
}

uint32_t qvRandomInt(uint32_t n) {
    if (n == 0) return 0;  // not allowed; answered without a division by zero
    return qvRandomStep(&g_stateB) % n;
}

void qvRandomSeed(uint32_t seed) {
    g_stateA = seed;
    // This also restarts the sequence behind qvRandomFloatStd.
    std::srand(seed);
}

uint64_t qvRandomSwapStateA(uint32_t low, uint32_t high) {
    return qvRandomExchange(&g_stateA, low, high);
}
uint64_t qvRandomSwapStateB(uint32_t low, uint32_t high) {
    return qvRandomExchange(&g_stateB, low, high);
}

void qvRandomReset() {
    g_stateA = 0;
    g_stateB = 0;
    std::srand(0);
}

float qvRandomFloatStd(float range) { return float(std::rand() % 30000) * range / 29999.0f; }
