// The library's two pseudo-random generators: 64-bit linear congruential
// generators (state * 6364136223846793005 + 1) whose output is the high word
// of the new state with bit 31 cleared. A yields floats, B integers.
#pragma once

#include <cstdint>

// Steps A; returns output * range * 2^-31 (products in double precision).
float qvRandomFloat(float range);
// Steps B; returns output modulo n. n must be positive (0 answers 0 without
// stepping).
uint32_t qvRandomInt(uint32_t n);
// A := (seed, 0); also seeds the C library's rand(). B is not touched.
void qvRandomSeed(uint32_t seed);
// Set A or B to (low, high) and return the previous 64-bit state.
uint64_t qvRandomSwapStateA(uint32_t low, uint32_t high);
uint64_t qvRandomSwapStateB(uint32_t low, uint32_t high);
// A := 0, B := 0, rand() seeded with 0.
void qvRandomReset();
// (rand() % 30000) * range / 29999: 0 .. range inclusive.
float qvRandomFloatStd(float range);
