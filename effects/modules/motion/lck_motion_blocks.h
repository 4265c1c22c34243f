// Parameter blocks and key records of the motion playback modules (500 to
// 502), laid out as in the effect data. Frames and times are frames of the
// effect clock; resource numbers count in the leaf's resource list 2 (a
// 2-D leaf's list 1).
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

// How the next key is chosen. Mode 0 keys in order, the list played
// repeat + 1 times (negative: endlessly); 1 a random key at every load; 2
// a random key at the first load, then that one for good; others keep the
// key. Random kind 0: table byte of batch index + local time, 1 the same
// with the emitter's time, 2 LckRandInt; others keep the key.
struct LckMotionChoice {
    uint32_t mode;
    int32_t repeat;
    uint32_t randomKind;
};

// 501: motions on a model node.
struct LckMotionPlayBlock {
    LckMotionChoice choice;
    float speed;           // parameter 1
    uint32_t blend;        // blend from the previous motion at a load
    float blendDuration;
    float blendSource;     // frame the blend source shows; -1 its frame count
    uint32_t endTransform; // capture a node's matrix at each end
    int32_t node;
    uint32_t callback;     // call the effect's callback at the sequence's end
    uint32_t callbackValue[2];
    LckDataPtr keys;
};
// Kinds of the end transform: 0 none from the key, 1 x, 2 y, 3 z, 4 x and
// y, 5 x and z, 6 y and z; the rest from the captured matrix.
struct LckMotionPlayKey {
    int32_t resource;
    float end;             // negative: the motion's frame count
    int32_t loops;         // n more times, negative endlessly
    float loopWait;
    float endWait;
    int32_t translationKind;
    float translation[3];
    int32_t rotationKind;
    int32_t rotation[3];   // whole degrees
};

// 500: animations on one channel of a model, camera, light or 2-D node.
struct LckAnimSequenceBlock {
    LckMotionChoice choice;
    uint32_t blend;
    float blendValue;      // duration and source frame; -1 the new motion's frame count
    LckDataPtr keys;
    uint32_t callback;     // at every loop wrap and key end
    uint32_t callbackValue[2];
};
struct LckAnimSequenceKey {
    int32_t resource;
    float speed;           // negative plays backward
    float start;           // backward: negative is the last frame
    float end;             // forward: negative is the frame count
    int32_t loops;
    int32_t channel;
    uint32_t timeKind;     // non-zero: start speed x GetTime(kind) frames in
    uint32_t loopUse;      // that start uses up loops
    float loopWait;
    float endWait;
    uint32_t loopFromStart;
};

// 502.
struct LckFrameAdvanceBlock {
    uint32_t unused;
    float speed;
    float start;
    float end;             // -1: none
};
static_assert(sizeof(LckMotionPlayBlock) == 52 && sizeof(LckMotionPlayKey) == 52 &&
              sizeof(LckAnimSequenceBlock) == 36 && sizeof(LckAnimSequenceKey) == 44 &&
              sizeof(LckFrameAdvanceBlock) == 16);
