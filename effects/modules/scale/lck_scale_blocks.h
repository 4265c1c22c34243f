// Parameter blocks of the scale modules that differ from the rotation
// modules' (the random ones carry a uniform flag: one value from the x range
// for all three axes).
#pragma once

#include <cstdint>

#include "effects/modules/rotation/lck_rotation_blocks.h"

struct LckScaleRandomBlock {  // SRNO 43
    float min[3];
    float max[3];
    int32_t randomKind;
    int32_t uniform;
};

struct LckScaleRandomLawBlock {  // SRAD 44, SRAX 45
    float min[3];
    float max[3];
    int32_t randomKind;
    int32_t timeKind;
    int32_t uniform;
};

struct LckScaleRandomSineBlock {  // SRSI 47
    float period[2];
    float bounds[6][2];
    float phase[2];
    int32_t randomKind;
    int32_t timeKind;
    int32_t uniform;
};

struct LckScaleRandomKeyedBlock {  // MSGO 49
    LckDataPtr keys;
    int32_t randomKind;
    int32_t timeKind;
    int32_t uniform;
};

static_assert(sizeof(LckScaleRandomBlock) == 32 && sizeof(LckScaleRandomLawBlock) == 36);
static_assert(sizeof(LckScaleRandomSineBlock) == 76 && sizeof(LckScaleRandomKeyedBlock) == 16);
