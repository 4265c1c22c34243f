/*
 * Steps two separate global generators, one for floats and chances, one for bounded integers. A
 * private stream has no step of its own: its state is swapped into the matching global, one draw
 * is made, and the states are swapped back.
 */
#include "game/collision/random/random64.h"

#include <cmath>

#include "graphics/lib/math/qv_random_step.h"

namespace {

constexpr float kTwoPowMinus31 = 1.0f / 2147483648.0f;

uint64_t g_floatGenerator = 0;  // generator 1
uint64_t g_intGenerator = 0;    // generator 2

Random64 Exchange(uint64_t* state, uint32_t lo, uint32_t hi) {
    const uint64_t old = qvRandomExchange(state, lo, hi);
    return {uint32_t(old), uint32_t(old >> 32)};
}

}  // namespace

float Random64::Float(float x) {
    const float h = float(qvRandomStep(&g_floatGenerator));
    return h * x * kTwoPowMinus31;
}

int Random64::Chance(float x) {
    // These early answers leave the generator where it was, so whether a call advances the
    // sequence depends on x.
    if (x == 0.0f || std::isnan(x)) return 0;
    if (x > 1.0f) return 1;
    const float h = float(qvRandomStep(&g_floatGenerator));
    return h * kTwoPowMinus31 <= x ? 1 : 0;
}

uint32_t Random64::Below(uint32_t n) {
    // Steps before looking at n, so a bound of 0 still uses up one number.
    const uint32_t h = qvRandomStep(&g_intGenerator);
    return n == 0 ? 0 : h % n;
}

Random64 Random64::SwapFirst(uint32_t lo, uint32_t hi) {
    return Exchange(&g_floatGenerator, lo, hi);
}

Random64 Random64::Swap(uint32_t lo, uint32_t hi) { return Exchange(&g_intGenerator, lo, hi); }

void Random64::SetState(Random64* state, uint32_t lo, uint32_t hi) { *state = {lo, hi}; }

void Random64::Seed(RandomState* record, uint32_t lo, uint32_t hi) { record->intState = {lo, hi}; }

float Random64::NextFloat(RandomState* record, float x) {
    // The global state is held only in this local until the second swap, so no other draw from
    // generator 1 may come in between.
    const Random64 global = SwapFirst(record->floatState.lo, record->floatState.hi);
    const float draw = Float(x);
    record->floatState = SwapFirst(global.lo, global.hi);
    return draw;
}

uint32_t Random64::Next(RandomState* record, uint32_t n) {
    const Random64 global = Swap(record->intState.lo, record->intState.hi);
    const uint32_t draw = Below(n);
    record->intState = Swap(global.lo, global.hi);
    return draw;
}
