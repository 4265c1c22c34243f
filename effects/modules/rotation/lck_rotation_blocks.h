// Parameter blocks of the rotation modules, as they lie in the effect data
// (offsets from the start of the block, 32-bit fields; angles and rates in
// degrees). The scale modules share the blocks and keys of the same form;
// MRGO 28, MSAG 30, MSGO 48 and MSAG 50 have the keyed translation's block
// and rate key (LckMtgoBlock, LckMtagKey: goals or rates, ease, duration,
// exponent, ease-in, continue, jump).
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

struct LckTripleBlock {  // MRNO 20, MSNO 40
    float value[3];
};

struct LckRateBlock {  // MRAD 21, MRAX 22, MSAD 41
    float rate[3];
    int32_t timeKind;
};

struct LckRotRandomBlock {  // RRNO 23
    float min[3];
    float max[3];
    int32_t randomKind;
};

struct LckRotRandomLawBlock {  // RRAD 24, RRAX 25
    float min[3];
    float max[3];
    int32_t randomKind;
    int32_t timeKind;
};

struct LckSineBlock {  // MRSI 26, MSSI 46
    float period;
    float bounds[6];  // bound 1 x, bound 2 x, bound 1 y, bound 2 y, bound 1 z, bound 2 z
    float phase;
    int32_t timeKind;
};

struct LckRotRandomSineBlock {  // RRSI 27: [minimum, maximum] pairs
    float period[2];
    float bounds[6][2];  // in the order of LckSineBlock
    float phase[2];
    int32_t randomKind;
    int32_t timeKind;
};

struct LckRotRandomKeyedBlock {  // MRGO 29
    LckDataPtr keys;
    int32_t randomKind;
    int32_t timeKind;
};

// Key of MRGO 29 and MSGO 49: [minimum, maximum] pairs.
struct LckRandomTripleKey {
    float goal[3][2];
    int32_t easeKind;
    float duration[2];
    float exponent[2];
    int32_t easeIn;
    int32_t continues;
    int32_t jump;
};

static_assert(sizeof(LckTripleBlock) == 12 && sizeof(LckRateBlock) == 16 && sizeof(LckRotRandomBlock) == 28);
static_assert(sizeof(LckRotRandomLawBlock) == 32 && sizeof(LckSineBlock) == 36);
static_assert(sizeof(LckRotRandomSineBlock) == 72);
static_assert(sizeof(LckRotRandomKeyedBlock) == 12 && sizeof(LckRandomTripleKey) == 56);
