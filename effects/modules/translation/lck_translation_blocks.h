// Parameter blocks of the translation modules as the effect data lays them
// out (little-endian 32-bit fields; pointers are address words). Shared
// codes: time kind (0 local time, 1 emitter time, others from the leaf's
// later starts), random kind (0 table by local time, 1 table by emitter
// time, 2 system generator once, 3 again every frame; others 0), space kind
// (LckModule::ApplyTransform; 5 and 6 are draw-phase kinds).
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

// Type 0.
struct LckMtnoBlock {
    float offset[3];
    int32_t space;  // only 5 and 6 are acted on
    int32_t drawParam;
};

// Types 1 (rate) and 2 (acceleration).
struct LckMtadBlock {
    float vector[3];
    int32_t timeKind;
    int32_t space;
    int32_t drawParam;
};

// Type 3.
struct LckTrnoBlock {
    float min[3];
    float max[3];
    int32_t randomKind;
    int32_t space;
    int32_t drawParam;
};

// Types 4 (random rate) and 5 (random acceleration).
struct LckTradBlock {
    float min[3];
    float max[3];
    int32_t randomKind;
    int32_t timeKind;
    int32_t space;
    int32_t drawParam;
};

// Type 6.
struct LckMtsiBlock {
    float period;
    float x1, x2, y1, y2, z1, z2;  // bound 1 and bound 2 per axis
    float phase;                   // degrees
    int32_t timeKind;
    int32_t space;
    int32_t drawParam;
};

// Type 7: [minimum, maximum] pairs.
struct LckTrsiBlock {
    float period[2];
    float x1[2], x2[2], y1[2], y2[2], z1[2], z2[2];
    float phase[2];
    int32_t randomKind;
    int32_t timeKind;
    int32_t space;
    int32_t drawParam;
};

// Type 810001: the box around a point in front of the camera.
struct LckTrsrBlock {
    int32_t size[3];  // 0 or less: no wrapping on that axis
    int32_t distance;
};

static_assert(sizeof(LckMtnoBlock) == 20 && sizeof(LckMtadBlock) == 24 && sizeof(LckTrnoBlock) == 36);
static_assert(sizeof(LckTradBlock) == 40 && sizeof(LckMtsiBlock) == 44 && sizeof(LckTrsiBlock) == 80);
static_assert(sizeof(LckTrsrBlock) == 16);
