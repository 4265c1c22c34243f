// Parameter blocks of the leaf placement and light modules, as they lie in
// the effect data (offsets from the start of the block, 32-bit fields).
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

struct LckFanBlock {
    uint32_t axis;  // 0 x, 1 y, 2 z
    int32_t first;  // 16-bit angles; first = last: a full turn
    int32_t last;
    float distance;  // per step
    uint32_t turn;   // non-zero: turn, then move along a local axis
};

struct LckLineBlock {
    float a[3];
    float b[3];
};

struct LckPoseListBlock {
    LckDataPtr poses;  // key list of LckPoseRecord
    uint32_t mode;     // 0 index; 1, 2 hashed by local or emitter time; 3 chance once; 4 chance each update
};

struct LckPoseRecord {
    float translation[3];
    float degrees[3];  // about x, y, z
    float scale[3];
};

struct LckPathBlock {
    uint32_t closed;
    uint32_t byCounts;
    uint32_t facing;
    LckDataPtr points;  // key list of LckPathPointRecord
};

struct LckPathPointRecord {
    float position[3];
    uint32_t count;
    uint32_t turn;
};

struct LckPointLightBlock {
    uint32_t unused;
    float values[3];  // the first is the range
};

struct LckSecondLightBlock {
    uint32_t unused;
    uint32_t rendererColour;  // non-zero: the renderer's first colour
    float colour[3];
};

static_assert(sizeof(LckFanBlock) == 20 && sizeof(LckLineBlock) == 24 && sizeof(LckPoseListBlock) == 8);
static_assert(sizeof(LckPoseRecord) == 36 && sizeof(LckPathBlock) == 16 && sizeof(LckPathPointRecord) == 20);
static_assert(sizeof(LckPointLightBlock) == 16 && sizeof(LckSecondLightBlock) == 20);
