// Deferred primitive lists: loose geometry (screen quads, textured strips,
// 3-D lines, post-effect quads with a GLSL program, the cube-map cross)
// described between HyPrimBegin and HyPrimEnd and drawn when the current
// draw context executes its packets, in the opaque or the translucent pass.
// All list memory is per-frame. One list can be open at a time in the whole
// program. Main thread only.
//
// Every call answers 1 on success and 0 on failure; every call but
// HyPrimBegin reports error 104 and answers 0 when no list is open.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

class HyDrawContext;
class HyDrawPacket;
class HyFrameRecord;
class HyTexSurface;
class HyTexture;

// The parameter block of GLSL lists (type 21), 76 words.
struct HyPrimParams {
    int32_t program;          // GL program object, -1 none
    int32_t samplerLocation;  // of texture unit 0, -1 none
    int32_t intCount;         // further integer uniforms (at most 4 are bound)
    int32_t intLocations[4];
    int32_t intValues[4];
    int32_t floatCount;  // float uniforms (at most 32 are bound)
    int32_t floatLocations[32];
    float floatValues[32];
};
static_assert(sizeof(HyPrimParams) == 76 * 4, "HyPrimParams is 76 words");

// The caller's vertices: textured {x, y, z, u, v, colour}, coloured
// {x, y, z, colour}; colours 0xAARRGGBB.
struct HyPrimVertex {
    float x, y, z, u, v;
    uint32_t colour;
};
struct HyPrimColorVertex {
    float x, y, z;
    uint32_t colour;
};

// Opens a list in the current draw context: error 102 when one is open, 0
// when the packet or the header cannot be had.
int HyPrimBegin();
// Closes the list (it becomes drawable) and forgets the open-list state.
int HyPrimEnd();
// Primitive types: 1 textured and 2 coloured 3-D triangle arrays, 3 textured
// and 4 coloured screen quads or strips, 6 3-D and 8 screen line strips, 21
// screen primitives with the GLSL program of the parameter block, 23 the
// cube-map cross. Others report error 119 when drawn.
int HyPrimSetType(int32_t type, int32_t translucent);
int HyPrimSetTexture(HyTexSurface* texture);
// Unit n of the texture; 0 for n outside its units.
int HyPrimSetTextureFromList(HyTexture* texture, int32_t n);
// Slot n (0 to 7; others are ignored but succeed).
int HyPrimSetTextureN(HyTexSurface* texture, int32_t n);
// Slot count n for n from 0 to 7, else 0.
int HyPrimSetTexStage(int32_t n);
// Blend mode, texture wrap bits (bit 1 the first texture axis, bit 0 the
// second: set repeats, clear clamps) and filter choice 0 to 4; each also
// written into the list packet's own attribute record (0 when no private
// copy can be had).
int HyPrimSetModeA(int32_t mode);
int HyPrimSetModeB(int32_t bits);
int HyPrimSetModeC(int32_t choice);
int HyPrimSetParams(const HyPrimParams* block);
// A batch of count vertices, perPrimitive to a primitive, under matrix (null:
// identity). 0 for null vertices, a negative count or perPrimitive below 1,
// and when per-frame memory is exhausted.
int HyPrimAddBatch(const HyPrimVertex* vertices, int32_t count, int32_t perPrimitive,
                   const QvMatrix* matrix);
int HyPrimAddBatchColor(const HyPrimColorVertex* vertices, int32_t count, int32_t perPrimitive,
                        const QvMatrix* matrix);

// The list-drawing callback of list packets.
void HyPrimListDraw(HyDrawPacket* packet, HyDrawContext* context, int32_t pass);
// Adds the list's batches (settings, matrices, vertices) to the record; 0
// when the packet holds no closed list.
int HyPrimListRecord(const HyDrawPacket* packet, HyFrameRecord* record);

// Forgets the open-list state (graphics start-up and shut-down).
void HyPrimSystemReset();
// 1 while a list is open.
int HyPrimIsOpen();
