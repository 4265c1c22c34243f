// Parameter blocks of the particle emitters (types 101, 103 and 105) over
// the effect block writer: the settings written at each type's offsets, and
// the colour and scale key lists behind the block.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "effects/modules/particle/lck_particle_settings.h"
#include "tools/formats/effect_data_writer.h"

using ParticleColourKey = std::array<float, 5>;  // duration, R, G, B, A
using ParticleScaleKey = std::array<float, 8>;   // duration, x, y, five spline shape values

struct ParticleBlockDesc {
    uint32_t type = 101;
    LckParticleSettings settings;  // the key-list fields are not read
    std::vector<ParticleColourKey> colourKeys;
    std::vector<ParticleScaleKey> scaleKeys;
};

// A module record of the type over an open window [start, end], its block
// and key lists; an empty module for a type without a particle block.
EffectModuleDesc ParticleModule(const ParticleBlockDesc& desc, float start = 0.0f,
                                float end = -1.0f);
