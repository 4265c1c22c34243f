// Random vectors and sine swings drawn from [minimum, maximum] ranges by the
// random kind, for the random rotation and scale modules.
#pragma once

#include <cstdint>

#include "effects/modules/common/lck_module_wave.h"

// x, y, z from their ranges with seed offsets 0, 1, 2; uniform: one value
// from the x range (offset 0) for all three.
LckVec3 LckModDrawTriple(int32_t kind, int32_t seed, const float min[3], const float max[3], bool uniform = false);

// A swing's period, bounds and phase from their ranges (period, then bound
// 1 x, bound 2 x, bound 1 y, bound 2 y, bound 1 z, bound 2 z, then phase),
// set up on wave. Seed offsets: period 0, bound 2 x, y, z 1, 2, 3, bound 1
// 4, 5, 6, phase 7; uniform: period 0, bound 2 from the x range 1, bound 1
// from the x range 2, phase 3.
void LckModDrawWave(LckModWave* wave, float* phase, int32_t kind, int32_t seed, const float period[2],
                    const float bounds[6][2], const float phaseRange[2], bool uniform = false);
