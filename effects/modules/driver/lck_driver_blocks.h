// Parameter blocks of the parameter drivers (types 700 to 712), laid out as
// in the effect data. Each starts with the pointer to its list of parameter
// numbers (a key list whose records are one u32 each). Wrap mode: 1 clamps
// into [low, high], 2 wraps, others leave the value as it is.
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

struct LckDriverHead {
    LckDataPtr numbers;
};

struct LckDriverWrap {
    uint32_t mode;
    float low, high;
};

// 700.
struct LckDriverConstBlock {
    LckDataPtr numbers;
    float value;
};
// 701 rate x t, 702 acceleration x t x t / 2.
struct LckDriverLawBlock {
    LckDataPtr numbers;
    float factor;
    uint32_t timeKind;
    LckDriverWrap wrap;
};
// 703.
struct LckDriverSineBlock {
    LckDataPtr numbers;
    float period;
    float bound1, bound2;
    float phase;  // degrees
    uint32_t timeKind;
};
// 704.
struct LckDriverRandomBlock {
    LckDataPtr numbers;
    float range[2];
    int32_t randomKind;
};
// 705 random rate, 706 random acceleration.
struct LckDriverRandomLawBlock {
    LckDataPtr numbers;
    float range[2];
    int32_t randomKind;
    uint32_t timeKind;
    LckDriverWrap wrap;
};
// 707: each pair minimum, maximum.
struct LckDriverRandomSineBlock {
    LckDataPtr numbers;
    float period[2];
    float bound1[2];
    float bound2[2];
    float phase[2];
    int32_t randomKind;
    uint32_t timeKind;
};
// 708, 709 (LckChannelKey records), 710 (LckDriverSplineKey records).
struct LckDriverKeyedBlock {
    LckDataPtr numbers;
    LckDataPtr keys;
    uint32_t timeKind;
};
// 711 (LckRandomDriverKey records).
struct LckDriverRandomKeyedBlock {
    LckDataPtr numbers;
    LckDataPtr keys;
    int32_t randomKind;
    uint32_t timeKind;
};
// 712: the values of the batch's first and last leaf.
struct LckDriverSpreadBlock {
    LckDataPtr numbers;
    float first, last;
};

// Time to the next key (not read for the last), value, then the spline
// key's tension, continuity, bias, ease in and ease out.
struct LckDriverSplineKey {
    float span;
    float value;
    float tension, continuity, bias, easeIn, easeOut;
};
static_assert(sizeof(LckDriverSplineKey) == 28);
