// Colour bytes of sprite vertices.
#pragma once

#include <cmath>
#include <cstdint>

// A colour byte times a multiplier, truncated and kept within the byte.
inline uint32_t SprScaleColourByte(uint8_t byte, float multiplier) {
    const float v = std::trunc(float(byte) * multiplier);
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255u : uint32_t(v);
}
