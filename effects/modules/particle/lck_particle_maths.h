// Maths helpers of the particle emitters.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"

struct LckParticleSettings;

// a + u x (b - a), u the random table's next fraction (shared cursor).
float LckRandTableRange(float a, float b);

// (LckRandSpread(2) - 1) for x, y and z, in that order; not normalised.
LckVec3 LckParticleRandomDirection();

// Each channel times 255, truncated, low 8 bits (so values beyond 0 to 1
// wrap); R in bits 24-31 down to A.
uint32_t LckParticlePack(const float rgba[4]);

// The quaternion turning unit vector a onto unit vector b, through a 16-bit
// angle: the identity when they are equal or opposite.
void LckQuatFromTo(LckQuat* dst, const LckVec3* a, const LckVec3* b);

// The emission centre (shape, camera-relative centre) and an offset drawn
// from the emission shape, as the particle emitters spawn.
LckVec3 LckParticleSpawnCentre(const LckParticleSettings& cfg);
LckVec3 LckParticleShapeOffset(const LckParticleSettings& cfg);
