// The random draw of the modules with random ranges (translation, rotation
// and scale families): a seed formed from the leaf's index in its spawn
// batch and the clock, and values drawn from the fixed random table or the
// system generator by the block's random kind.
#pragma once

#include <cstdint>

class LckModule;

// Random kind 0: batch index + trunc(local time); 1: batch index +
// trunc(emitter time); other kinds 0.
int32_t LckModRandomSeed(const LckModule& module, int32_t kind);
// A value of [lo, hi] drawn with seed offset k: kinds 0 and 1 from the
// table entry (seed + k) mod 256, kinds 2 and 3 from the system generator,
// other kinds 0.
float LckModRandomDraw(int32_t kind, int32_t seed, int32_t k, float lo, float hi);
