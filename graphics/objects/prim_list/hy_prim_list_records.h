// The per-frame records of a primitive list: the list header and its
// batches, each batch carrying the list settings of its own time.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/prim_list/hy_prim_list.h"

class HyTexUnit;

// Settings copied from the header into every batch.
struct HyPrimSettings {
    HyTexUnit* mainTexture;
    HyTexUnit* slots[8];
    int32_t slotCount;  // -1 until set
    int32_t type;       // 25 until set: no valid type
    int32_t translucent;
    int32_t modeA;  // blend mode
    int32_t modeB;  // wrap bits
    int32_t modeC;  // filter choice
    HyPrimParams params;
};

// Vertices as stored: textured {x, y, z, colour, u, v}, coloured
// {x, y, z, colour}, colours 0xRRGGBBAA.
struct HyPrimStoredVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct HyPrimStoredColorVertex {
    float x, y, z;
    uint32_t colour;
};

struct HyPrimBatch {
    void* vertices;  // null: nothing to draw
    int32_t count;
    int32_t perPrimitive;
    int32_t textured;  // vertex records of 24 (1) or 16 (0) bytes
    QvMatrix matrix;
    HyPrimBatch* next;
    HyPrimSettings settings;
};

struct HyPrimHeader {
    int32_t closed;
    HyPrimBatch* first;
    HyPrimSettings settings;
};

// Draws one batch (its pass already chosen); view is the packet's
// model-view matrix.
void HyPrimDrawBatch(const HyPrimBatch* batch, const QvMatrix* view);
// Screen primitives or (lines 1) line strips through the primitive drawer
// in its current state, each at the depth of its first vertex.
void HyPrimDrawScreen(const HyPrimBatch* batch, int lines);
// The cube-map cross of type 23 and the GLSL primitives of type 21.
void HyPrimDrawCross(const HyPrimBatch* batch);
void HyPrimDrawProgram(const HyPrimBatch* batch);
// Binds slot k's texture to unit 4 + k for k below the slot count and
// returns to unit 0.
void HyPrimBindSlots(const HyPrimSettings& settings);
