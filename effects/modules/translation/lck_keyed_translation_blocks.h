// Parameter blocks and key records of the keyed translation modules (types
// 8 to 11), laid out as in the effect data. Each block starts with the
// pointer to its key list (count, pointer to pointers to 8-byte entries
// whose second word points to the key record).
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

// Types 8 (goal points) and 10 (keyed rates).
struct LckMtgoBlock {
    LckDataPtr keys;
    int32_t timeKind;
};

// Ease kind (LckEase): 0 linear, 1 quarter sine, 2 power; ease-in set starts
// slowly. Goal space: 0 offset along the leaf's axes, 1 world position, 2
// offset from the leaf's position in world axes, -1 in the frame of node
// `node` of the emitter's attachment source. Continue 0 holds at the goal.
struct LckMtgoKey {
    float goal[3];
    int32_t easeKind;
    float duration;  // 0: jump
    float exponent;
    int32_t easeIn;
    int32_t space;
    int32_t node;
    int32_t continues;
    int32_t jump;  // key of an event of kind 0
};

struct LckMtagKey {
    float rate[3];
    int32_t easeKind;
    float duration;
    float exponent;
    int32_t easeIn;
    int32_t continues;
    int32_t jump;
};

// Type 9: the curve code -1, 0, 1 maps to space kinds 0, 2, 1; others are
// space kinds themselves.
struct LckMtspBlock {
    LckDataPtr keys;
    int32_t timeKind;
    int32_t curve;
    int32_t drawParam;
};

// Key times are running sums of `time`.
struct LckMtspKey {
    float time;
    float point[3];
    float tension;
    float continuity;
    float bias;
    float easeIn;
    float easeOut;
};

// Type 11: goals, durations and exponents drawn from [minimum, maximum].
struct LckMtgoRandomBlock {
    LckDataPtr keys;
    int32_t randomKind;
    int32_t timeKind;
};

struct LckMtgoRandomKey {
    float x[2], y[2], z[2];  // seed offsets 1, 2, 3
    int32_t easeKind;
    float duration[2];       // seed offset 0
    float exponent[2];       // seed offset 4
    int32_t easeIn;
    int32_t space;
    int32_t node;
    int32_t continues;
    int32_t jump;
};

static_assert(sizeof(LckMtgoBlock) == 8 && sizeof(LckMtgoKey) == 44 && sizeof(LckMtagKey) == 36);
static_assert(sizeof(LckMtspBlock) == 16 && sizeof(LckMtspKey) == 36);
static_assert(sizeof(LckMtgoRandomBlock) == 12 && sizeof(LckMtgoRandomKey) == 64);
