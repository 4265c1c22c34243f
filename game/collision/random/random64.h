// The game's own random numbers: two program-wide 64-bit generators (the
// graphics library's step, separate states), both 0 at start and never
// seeded from time or hardware. Generator 1 gives floats, generator 2
// integers below a bound. Objects keep private 16-byte streams that borrow a
// global generator's step for each draw.
#pragma once

#include <cstdint>
#include <type_traits>

// X11's X.h names a stacking mode "Below"; a translation unit that included
// it first must not turn the member below into a number.
#ifdef Below
#undef Below
#endif

struct RandomState;

// A 64-bit generator state as two 32-bit words, low word first.
struct Random64 {
    uint32_t lo;
    uint32_t hi;

    // Generator 1: float(h) * x * 2^-31 with h rounded to single precision
    // first, so the result lies in [0, x].
    static float Float(float x);
    // 0 for x = 0 (or not a number) and 1 for x > 1, both without a step;
    // else one step and 1 when float(h) * 2^-31 <= x.
    static int Chance(float x);
    // Generator 2: h mod n. Below(0) answers 0 after its step.
    static uint32_t Below(uint32_t n);

    // Set generator 1's (SwapFirst) or generator 2's (Swap) state; answer the
    // previous one.
    static Random64 SwapFirst(uint32_t lo, uint32_t hi);
    static Random64 Swap(uint32_t lo, uint32_t hi);

    // Private streams.
    static void SetState(Random64* state, uint32_t lo, uint32_t hi);
    static void Seed(RandomState* record, uint32_t lo, uint32_t hi);  // the integer half
    // One draw from the record's stream through generator 1 (NextFloat) or 2
    // (Next); the global sequences stay as if it had not happened.
    static float NextFloat(RandomState* record, float x);
    static uint32_t Next(RandomState* record, uint32_t n);
};

// An object's private streams: the float half, then the integer half.
struct RandomState {
    Random64 floatState;
    Random64 intState;
};

static_assert(sizeof(Random64) == 8 && std::is_standard_layout_v<Random64>);
static_assert(sizeof(RandomState) == 16 && std::is_standard_layout_v<RandomState>);
