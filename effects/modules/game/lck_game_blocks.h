// Parameter blocks of the game's own module types.
#pragma once

#include <cstdint>

struct LckEventCommandBlock {  // MPRD 5200
    int32_t kind;              // 2, 3, 4, 10, 20-22, 30-32
    int32_t number;            // actor (3, 4) or mission scene (10-32)
    int32_t on;                // 0: the stop or force form
    int32_t scene;             // kind 2
    int32_t extra[2];
};

struct LckSoundCommandBlock {  // MPRD 5300
    int32_t id;                // below 100000 an effect, else a voice
};

struct LckCharaCommandBlock {  // MPRD 5400
    int32_t slot;              // player 0 or 1
    int32_t command;           // 1, 2: the character's effect; 10001-10006 a fade
    int32_t frames;
};

struct LckAmbientBlock {  // MPRD 5500
    int32_t command;      // 100 white, 101 black
};

struct LckAccelScaleBlock {  // MSAX 42
    float accel[3];
    int32_t timeKind;
};

struct LckTextureSwapBlock {  // TRSR 810003
    int32_t unused;
    int32_t target;    // the target resource (texture list) to replace
    int32_t entry;     // its entry index
    int32_t resource;  // id of the replacing texture in the resource table
};

struct LckCaptureBlock {  // TRSR 810004
    int32_t resource;     // id of the capture texture in the resource table
    int32_t kind;         // 0 screen, 1 projected box, 2 square
    float size;
    int32_t sortMode;  // 0 to 7
    float sortOffset;
};

static_assert(sizeof(LckEventCommandBlock) == 24 && sizeof(LckCharaCommandBlock) == 12);
static_assert(sizeof(LckAccelScaleBlock) == 16 && sizeof(LckTextureSwapBlock) == 16 &&
              sizeof(LckCaptureBlock) == 20);
