// Parameter blocks of the texture-coordinate modules (300 to 303), laid out
// as in the effect data.
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

// 300: rate tables for u (by the camera's yaw) and v (by its pitch). Each
// is a key list of rows {from angle, to angle (degrees, 0 to 180), rate
// (texture widths per degree)}, read in order.
struct LckViewScrollBlock {
    float reference[3];
    int32_t layer;
    LckDataPtr uRates;
    LckDataPtr vRates;
};
struct LckViewScrollRow {
    float from, to, rate;
};
// 301: texture widths per time unit.
struct LckScrollBlock {
    float speed[2];
    int32_t layer;
    int32_t timeKind;
};
// 302: u and v swing between their two limits.
struct LckSwingBlock {
    float period;
    float uLimit[2];
    float vLimit[2];
    float phase;  // degrees
    int32_t timeKind;
};
// 303: non-zero passes four values as a rectangle, 0 two as an offset.
struct LckDrivenCoordsBlock {
    int32_t rectangle;
    int32_t layer;
};
static_assert(sizeof(LckViewScrollBlock) == 24 && sizeof(LckViewScrollRow) == 12 && sizeof(LckScrollBlock) == 16 &&
              sizeof(LckSwingBlock) == 28 && sizeof(LckDrivenCoordsBlock) == 8);
