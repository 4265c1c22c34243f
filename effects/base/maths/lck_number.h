// Numeric helpers and the random values drawn from the C library's rand().
#pragma once

#include <cstdint>

float LckSqrt(float x);
float LckFabs(float x);
float LckFmod(float x, float y);
float LckPow(float x, float y);

// Rounding by adding and subtracting 2^23 with x's sign, then correcting by
// 1; |x| >= 2^23 (and NaN) comes back unchanged.
float LckTrunc(float x);
float LckFloor(float x);
// x - LckTrunc(x): the fraction with the sign of x.
float LckFrac(float x);

// p% of x for p = rand() % 100 + 1 in 1..99, and x / 2 for p = 100: never x
// itself unless x is 0.
float LckRandSpread(float x);
// a + LckRandSpread(b - a), summed in double precision.
float LckRandSpreadRange(float a, float b);
// 0 .. n - 1 from rand() % 30000 scaled in float (0 one count in 30000
// likelier); 0 for n <= 0.
int32_t LckRandInt(int32_t n);
// trunc(a + LckRandInt(trunc(b - a))).
int32_t LckRandRangeInt(float a, float b);
