/*
 * Turns range limits into a random triple or a sine swing, with one LckModRandomDraw call for each
 * value drawn. Each call in a set gets its own offset to the shared seed. Nothing is kept here
 * between calls.
 */
#include "effects/modules/rotation/lck_range_draws.h"

#include "effects/modules/common/lck_random_draw.h"

LckVec3 LckModDrawTriple(int32_t kind, int32_t seed, const float min[3], const float max[3], bool uniform) {
    float v[3];
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t axis = uniform ? 0 : i;
        // The later passes copy v[0], so a uniform triple makes a single draw and ignores the y
        // and z ranges.
        v[i] = uniform && i > 0 ? v[0] : LckModRandomDraw(kind, seed, axis, min[axis], max[axis]);
    }
    return {v[0], v[1], v[2], 0.0f};
}

void LckModDrawWave(LckModWave* wave, float* phase, int32_t kind, int32_t seed, const float period[2],
                    const float bounds[6][2], const float phaseRange[2], bool uniform) {
    // Period and phase first, then bound 2 and bound 1 (the system
    // generator's order).
    const float p = LckModRandomDraw(kind, seed, 0, period[0], period[1]);
    *phase = LckModRandomDraw(kind, seed, uniform ? 3 : 7, phaseRange[0], phaseRange[1]);
    float b1[3], b2[3];
    if (uniform) {
        b2[0] = b2[1] = b2[2] = LckModRandomDraw(kind, seed, 1, bounds[1][0], bounds[1][1]);
        b1[0] = b1[1] = b1[2] = LckModRandomDraw(kind, seed, 2, bounds[0][0], bounds[0][1]);
    } else {
        // The rows of bounds alternate bound 1 and bound 2 for each axis. For y (i = 1), bound 2
        // is row 3 with offset 2, and bound 1 is row 2 with offset 5.
        for (int32_t i = 0; i < 3; ++i) b2[i] = LckModRandomDraw(kind, seed, 1 + i, bounds[2 * i + 1][0], bounds[2 * i + 1][1]);
        for (int32_t i = 0; i < 3; ++i) b1[i] = LckModRandomDraw(kind, seed, 4 + i, bounds[2 * i][0], bounds[2 * i][1]);
    }
    wave->Set(p, {b1[0], b1[1], b1[2], 0.0f}, {b2[0], b2[1], b2[2], 0.0f});
}
