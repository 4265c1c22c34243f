// Draws built on the game generators, and two scalar helpers.
#pragma once

#include <cstdint>

#include "game/collision/random/random64.h"
#include "graphics/lib/math/qv_vector.h"

namespace Math {

// a + Random64::Float(b - a).
float RandomRangeF(float a, float b);
// a + Random64::Below(b - a); (a, a) answers a after its step.
int32_t RandomRange(int32_t a, int32_t b);
// A uniform index below n other than k (a plain draw when n = 1 or k >= n).
int32_t RandomExcept(int32_t n, int32_t k);
// array = 0 .. count - 1, then each position in order swapped with a draw
// below count. A count below 1 does nothing.
void Shuffle(int32_t* array, int32_t count);

// value moved by step towards target, or target when within step.
float Approach(float value, float target, float step);
// value moved by step towards 0, or 0 when within step.
float DecayToZero(float value, float step);

}  // namespace Math

namespace Vec4 {

// Clears a 16-byte vector or random state.
void Zero(QvVector4* v);
void Zero(RandomState* state);

}  // namespace Vec4
