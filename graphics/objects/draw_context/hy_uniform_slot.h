// A user shader-uniform slot of a draw context: a kind and four values.
#pragma once

#include <cstdint>

enum : int32_t {
    HY_UNIFORM_POINT = 1,       // x, y, z transformed as a point by the view matrix
    HY_UNIFORM_DIRECTION = 2,   // x, y, z by the view matrix's 3x3 part
    HY_UNIFORM_MATRIX = 3,      // this slot and the next three, uploaded as view x M
    HY_UNIFORM_MATRIX_INV = 7,  // four slots, uploaded as M x inverse(view)
};

struct HyUniformSlot {
    int32_t kind;
    float x, y, z, w;
};
static_assert(sizeof(HyUniformSlot) == 20, "HyUniformSlot is 20 bytes");
