// The subway boards' rows (bank 477 items): model, break motion, collider
// and anchor point of boards 0..3 (area 2) and 4..7 (area 1).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

struct GimSubwayBoardRow {
    int32_t model, breakMotion, collider;
    QvVector4 anchor;
};

inline constexpr int32_t GIM_SUBWAY_BOARD_ROWS = 8;

inline constexpr GimSubwayBoardRow GIM_SUBWAY_BOARD_ROW[GIM_SUBWAY_BOARD_ROWS] = {
    {23, 133, 243, {93.6399f, 16.0659f, -55.5594f, 1.0f}},
    {24, 134, 244, {119.3215f, 28.8628f, -55.5594f, 1.0f}},
    {25, 135, 245, {146.0f, 35.1804f, -55.5594f, 1.0f}},
    {26, 136, 246, {172.8575f, 41.7739f, -55.5541f, 1.0f}},
    {27, 137, 247, {93.6399f, 16.0659f, 55.558f, 1.0f}},
    {28, 138, 248, {119.3215f, 28.8628f, 55.558f, 1.0f}},
    {29, 139, 249, {146.0f, 35.1804f, 55.558f, 1.0f}},
    {30, 140, 250, {172.8575f, 41.7739f, 55.5509f, 1.0f}},
};
