// A projected-texture unit of a draw context (shadow receive): the texture
// projected onto the draws whose attribute flags select the unit. The shadow
// manager fills a context's four units.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

constexpr int HY_PROJ_UNITS = 4;

struct HyProjUnit {
    uint32_t texture = 0;            // GL texture name; 0: unit off
    QvMatrix matrix = kQvMtxIdentity;  // texture matrix
    float params[3] = {0.0f, 0.0f, 0.0f};

    // Hands texture, matrix and parameters to the graphics library's
    // projected-texture slot (0 or 1); 1, or 0 for another slot or a unit
    // without a texture.
    int Apply(int32_t slot) const;
};
