// The placement record of a placed gimmick (node 0 of its entity record,
// 208 bytes): the words the gimmick code reads, little-endian, at these
// offsets. A code-created gimmick owns a zero-filled record of the same size.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

inline constexpr uint32_t GIM_PLACEMENT_BYTES = 208;

enum : uint32_t {
    GIM_PLACEMENT_POS = 64,        // x, y, z (floats)
    GIM_PLACEMENT_ROTATION = 80,   // x, y, z in degrees (floats)
    GIM_PLACEMENT_SCALE = 96,      // x, y, z (floats)
    GIM_PLACEMENT_ALIVE = 164,
    GIM_PLACEMENT_ACTIVE = 168,
    GIM_PLACEMENT_AREA = 172,
    GIM_PLACEMENT_BLAST_DAMAGE = 176,
    GIM_PLACEMENT_ROUTE_KIND = 180,
    GIM_PLACEMENT_MATRIX_MODE = 188,
    GIM_PLACEMENT_ANCHOR = 192,    // 4 floats
};

// Degrees to 16-bit angle units, truncated toward zero. The angle is taken
// modulo a full turn first, so that any finite value converts; a non-finite
// one reads as 0 (GimAngleIsValid tells it apart).
inline bool GimAngleIsValid(float degrees) { return std::isfinite(degrees); }
inline int32_t GimDegreesToAngle(float degrees) {
    if (!GimAngleIsValid(degrees)) return 0;
    return int32_t(std::fmod(degrees, 360.0f) * 182.04445f);
}

// Word and float reads of a record; 0 without one.
inline int32_t GimRecordWord(const uint8_t* record, uint32_t offset) {
    int32_t v = 0;
    if (record != nullptr) std::memcpy(&v, record + offset, sizeof v);
    return v;
}
inline float GimRecordFloat(const uint8_t* record, uint32_t offset) {
    float v = 0.0f;
    if (record != nullptr) std::memcpy(&v, record + offset, sizeof v);
    return v;
}
// Writes a word; nothing without a record.
inline void GimRecordSetWord(uint8_t* record, uint32_t offset, int32_t value) {
    if (record != nullptr) std::memcpy(record + offset, &value, sizeof value);
}
