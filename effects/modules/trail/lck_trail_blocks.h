// Parameter blocks of the trail and strip modules (ribbon trails 102, the
// corner quad 611, blade trail 120, camera-facing ribbon 122, jittered strip
// 600), as they lie in the effect data (32-bit fields, offsets from the
// start of the block).
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

struct LckRibbonBlock {
    uint32_t ribbon;  // 0: trails kept but not drawn
    uint32_t points;  // per trail
    uint32_t shape;   // 0 ball, 1 sphere surface, 2 box volume, 3 box surface
    float centre[3];
    uint32_t cameraCentre;
    float radius;
    float box[3];
    float width;
    uint32_t kept48;
    uint32_t blendMode;
    float spawnDuration;  // -1: unlimited
    float spawnInterval;
    float life;
    float preRoll;
    uint32_t perSpawn;
    uint32_t velocityMode;  // 0 ranges, 1 away from the centre
    float velocity[6];      // x, y, z (minimum, maximum)
    float speed[2];
    float accel[6];
    float speedRate;  // k: the velocity counts 1 + k x age times
    uint32_t clamp;   // 1: that factor not below 0
    LckDataPtr colourKeys;  // key list of {duration, R, G, B, A}
    uint32_t colourLoop;
};

struct LckCornerQuadBlock {
    uint32_t matrixMode;  // 0, 1: the renderer's matrix
    uint32_t kept4;
    uint32_t blendMode;
    uint32_t kept12;
    uint32_t unread16;
    float scroll[2];  // s, t per scrolling update
    int32_t scrollFirst;
    int32_t scrollLast;  // -1: no end
    uint32_t kept36;
    float rect[4];          // s0, t0, s1, t1
    LckDataPtr corners[4];  // key lists; the first key is the corner record
    uint32_t rendererColour;  // non-zero: the renderer's colour B for all corners
};

struct LckCornerRecord {
    float start[2];
    float end[2];
    int32_t moveFirst;
    int32_t moveLast;
    float startColour[4];  // A, R, G, B (0 to 255)
    float endColour[4];
    int32_t fadeFirst;
    int32_t fadeLast;
};

// One edge of the blade trail.
struct LckBladeEdge {
    float colour[3];
    float alpha;        // at the head
    int32_t offsetMode;  // 1 linear, 2 peaked
    float offset;
    float texStep;
};

struct LckBladeBlock {
    int32_t timeSource;  // 0 module-local time, else the attached object's channel 0
    float start;
    float end;  // negative: never
    float fadeOut;
    int32_t history;
    int32_t segments;
    float alphaStep;  // per row from the head
    int32_t texMode;
    int32_t drawKind;
    int32_t nodeA;
    float offsetA[3];
    LckBladeEdge edgeA;
    int32_t nodeB;  // negative: nodeA
    float offsetB[3];
    LckBladeEdge edgeB;
    int32_t colourMode;  // 0 own, 1 renderer, 2 renderer + own, 3 renderer x own
    float pull;          // toward the eye
    float texRect[4];
};

struct LckFacingRibbonBlock {
    int32_t timeSource;  // attached and non-zero: no start test
    float start;
    float end;
    float fadeOut;
    int32_t history;
    int32_t segments;
    float alphaStep;
    int32_t texMode;  // 1 across the renderer's cell, 2 (0, 0)
    int32_t drawKind;
    int32_t node;  // negative: the leaf's position
    float headWidth;
    float tailWidth;
    int32_t pairOrder;  // 1: the nearer vertex first
    int32_t linear;     // 0: splines
    float offset[3];
    float colour[3];
    float alpha;
    int32_t colourMode;
    uint32_t unread88[5];
    int32_t groups;
};

// An entry: a word not read, then a pointer to its record.
struct LckStripEntry {
    uint32_t word;
    LckDataPtr record;
};

struct LckStripBlock {
    uint32_t segments;
    float unused4;
    uint32_t strips;
    int32_t vLength;
    uint32_t blendMode;
    uint32_t colourOp;   // with the node's colour A: 0 multiply, 1 add, 2 node minus sample
    LckDataPtr width;    // entry of LckStripWidth
    LckDataPtr style[3]; // entries of LckStripStyle: head, body, tail
    LckDataPtr period;   // entry of LckStripPeriod
    LckDataPtr fade;     // entry of LckStripFade
    LckDataPtr points;   // key list of LckStripPoint
};

struct LckStripWidth {
    float width;
    float variation;
};

struct LckStripStyle {
    float jitter[3];
    float colour[8];  // R, variation, G, variation, B, variation, A, variation
};

struct LckStripPeriod {
    float points;   // frames; 0: once
    float details;
};

struct LckStripFade {
    uint32_t head;  // samples
    uint32_t tail;
};

struct LckStripPoint {
    float time;
    int32_t space;  // -1 attached node, 0 leaf, 1 world, 2 offset from the leaf
    int32_t node;
    float x, jitterX, y, jitterY, z, jitterZ;
    float tension, continuity, bias, easeIn, easeOut;
};

static_assert(sizeof(LckRibbonBlock) == 152 && sizeof(LckCornerQuadBlock) == 76 &&
              sizeof(LckCornerRecord) == 64);
static_assert(sizeof(LckBladeBlock) == 148 && sizeof(LckFacingRibbonBlock) == 112);
static_assert(sizeof(LckStripBlock) == 52 && sizeof(LckStripStyle) == 44 && sizeof(LckStripPoint) == 56);
