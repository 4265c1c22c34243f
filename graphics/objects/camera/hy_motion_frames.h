// The frame words of camera and light motion data (word 0 not read, then
// start and end frame as floats).
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/objects/chunk_file/hy_chunk_file.h"

// Word index (1 start, 2 end) of the pair's motion; 0.0 without one.
inline float HyPairedMotionFrame(const HyPairedHolder* pair, int index) {
    if (pair == nullptr || pair->motion == nullptr) return 0.0f;
    float value;
    std::memcpy(&value, static_cast<const uint8_t*>(pair->motion) + 4 * index, 4);
    return value;
}
