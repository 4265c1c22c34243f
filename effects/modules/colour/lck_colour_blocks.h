// Parameter blocks of the colour modules (200 to 207) and the model
// selection (230), laid out as in the effect data. Target 0 combines into
// the node's colour A, others into colour B; operation 0 multiplies, 1
// adds, 2 subtracts (node - module), 3 replaces, others change nothing.
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

struct LckColourUse {
    uint32_t target;
    uint32_t operation;
};

// 200.
struct LckColourConstBlock {
    float colour[4];
    LckColourUse use;
};
// 201: per channel R, G, B, A the value at the crest, then at the trough.
struct LckColourSineBlock {
    float period;
    float channel[4][2];
    float phase;  // degrees
    uint32_t timeKind;
    LckColourUse use;
};
// 202: per channel a range (minimum, maximum).
struct LckColourRandomBlock {
    float channel[4][2];
    int32_t randomKind;
    LckColourUse use;
};
// 203: ranges of the period, per channel of the crest then the trough, and
// of the phase.
struct LckColourRandomSineBlock {
    float period[2];
    float channel[4][2][2];
    float phase[2];
    int32_t randomKind;
    uint32_t timeKind;
    LckColourUse use;
};
// 204 (LckChannelKey records) and 205 (LckRandomChannelKey records): a key
// list per channel.
struct LckColourKeyedBlock {
    LckDataPtr keys[4];
    uint32_t timeKind;
    LckColourUse use;
};
struct LckColourRandomKeyedBlock {
    LckDataPtr keys[4];
    int32_t randomKind;
    uint32_t timeKind;
    LckColourUse use;
};
// 206 by camera distance, 207 by view angle (degrees), keys ascending.
struct LckColourDistanceBlock {
    LckColourUse use;
    LckDataPtr keys;
};
struct LckColourAngleBlock {
    float direction[3];
    LckColourUse use;
    LckDataPtr keys;
};
struct LckColourTableKey {
    float threshold;
    float colour[4];
};
static_assert(sizeof(LckColourTableKey) == 20);

// 230: mode 0 the index; 1 one pick of 0..index at the start; 2 a new pick
// every interval.
struct LckModelSelectBlock {
    int32_t index;
    int32_t mode;
    float interval;
};
