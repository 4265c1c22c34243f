// Parameter blocks of the other built-in modules: fog (401), detach (602),
// camera placement (612) and lens flare (613) with its element records.
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

struct LckFogBlock {  // MFGS 401
    int32_t on;
    float start;  // |start| and |end| are used
    float end;
    float colour[3];
};

struct LckDetachBlock {  // MDEC 602
    float time;
    int32_t timeKind;
};

struct LckCameraPlaceBlock {  // MTNO 612
    int32_t mode;             // 0 to 3
    float distance;           // from the eye (modes 0, 1, 3)
    float point[3];           // mode 1: a world point; mode 2: an offset from the eye
    float heightLow;          // mode 2: limits of y
    float heightHigh;
};

struct LckLensFlareBlock {  // MLFL 613
    float glareRadius;      // fraction of half the screen width; 0: no glare
    float glareStrength;    // alpha at the centre
    float unused;
    float nearDistance, nearFactor;
    float farDistance, farFactor;
    float angleFade;      // degrees; 0 or less: none
    int32_t colourOp;     // with the node's colour: 0 multiply, 1 add, 2 subtract
    LckDataPtr elements;  // key list of LckFlareElementRecord
};

struct LckFlareElementRecord {
    int32_t texture;  // index in the node's texture list
    float start;      // line position: 0 at the source, 1 at the screen centre
    float speed;
    float moveTime;  // negative: never moves
    float position[2], size[2];
    float outer, outerAlpha;
    float middle, middleAlpha;
    float inner, innerAlpha;
    float red[2], green[2], blue[2];
};

static_assert(sizeof(LckFogBlock) == 24 && sizeof(LckDetachBlock) == 8 &&
              sizeof(LckCameraPlaceBlock) == 28);
static_assert(sizeof(LckLensFlareBlock) == 40 && sizeof(LckFlareElementRecord) == 80);
