// Maths helpers of the particle emitters.
#include "effects/modules/particle/lck_particle_maths.h"

#include <cmath>

#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_quat.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/runtime/curve/lck_rand_table.h"

// Gives the emitters random values and directions, packed colours and the turn between two
// vectors. The functions keep no state of their own, but each draw here moves the random table's
// shared cursor on, so adding, dropping or reordering draws changes what later callers get.
float LckRandTableRange(float a, float b) { return a + LckRandNextUnit() * (b - a); }

LckVec3 LckParticleRandomDirection() {
    LckVec3 d = {0.0f, 0.0f, 0.0f, 0.0f};
    d.x = LckRandSpread(2.0f) - 1.0f;
    d.y = LckRandSpread(2.0f) - 1.0f;
    d.z = LckRandSpread(2.0f) - 1.0f;
    return d;
}

uint32_t LckParticlePack(const float rgba[4]) {
    // Earlier channels move up 8 bits per turn, so {1, 0, 0, 1} packs to 0xFF0000FF.
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i)
        packed = packed << 8 | (uint32_t(LckTruncToInt(rgba[i] * 255.0f)) & 0xFFu);
    return packed;
}

void LckQuatFromTo(LckQuat* dst, const LckVec3* a, const LckVec3* b) {
    LckVec3 axis = {0.0f, 0.0f, 0.0f, 0.0f};
    LckVecCross(&axis, a, b);
    const float c = LckVecDot(a, b);
    const float length = LckVecLength(&axis);
    const float rest = 1.0f - c * c;
    // Keeps the square root and the divisions by length off zero, also when rounding takes c
    // slightly past 1.
    if (c < 1.0f && length > 0.0f && rest > 0.0f) {
        // The arc cosine by way of the arc tangent: c = 0 gives 16383, about a quarter turn.
        const int32_t angle = 16383 + LckAtan16(-c / std::sqrt(rest));
        const int32_t half = angle / 2;
        const float s = LckSin16(half);
        const float k = LckCos16(half);
        if (k >= 0.0001f) {
            *dst = {axis.x / length * s, axis.y / length * s, axis.z / length * s, k};
            return;
        }
    }
    const LckAngles zero = {0, 0, 0, 0};
    LckQuatFromEuler16(dst, &zero);
}
