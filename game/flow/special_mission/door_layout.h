// The special mission's wall of twenty double doors: four rows of five,
// index = row x 5 + column; per door the pivots of its two leaves, its
// centre and the model items of bank 474.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

constexpr int32_t MISSION_DOOR_COUNT = 20;

struct MissionDoorPlace {
    QvVector4 pivotA;
    QvVector4 pivotB;
    QvVector4 centre;
    int32_t itemA;  // 54 + 2 x index
    int32_t itemB;  // 55 + 2 x index
};

// The place of door `index` (clamped to 0..19).
MissionDoorPlace MissionDoorLayout(int32_t index);
