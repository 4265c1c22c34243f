// The runtime's immediate-mode primitive drawers, one per command kind of the
// quad node, and a line-array drawer. Each draws inside a batch of
// lck_prim_state.h and does nothing without a current view or while the
// view's drawing-suppression words are set. A null node matrix means the
// identity.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"

// Colours: red in bits 24..31, green 16..23, blue 8..15, alpha 0..7.
struct LckStripVertex {
    float x, y, z;  // screen drawers: x, y in pixels, origin top left
    uint32_t colour;
    float u, v;
};

struct LckBillboard {
    float x, y, z;
    uint32_t colour;
    float width, height;
    float uLeft, vTop, uRight, vBottom;
    int32_t rotation;  // 65536 to a turn
    uint32_t word;
};

struct LckLitBillboard {
    float x, y, z;
    uint32_t colour;
    float width, height;
    float uLeft, vTop, uRight, vBottom;
    int32_t rotation;
    uint32_t word;
    int32_t tilt;  // 65536 to a turn
};

static_assert(sizeof(LckStripVertex) == 24 && sizeof(LckBillboard) == 48 &&
              sizeof(LckLitBillboard) == 52);

// World space, under the view matrix times the node matrix. One triangle
// strip (normal (0, 0, 1), u, v on texture unit 0).
void LckPrimDrawStrip(const LckStripVertex* vertices, int32_t count, const LckMatrix* matrix);
// count / n strips of n vertices; nothing for n below 1.
void LckPrimDrawStrips(const LckStripVertex* vertices, int32_t count, int32_t n,
                       const LckMatrix* matrix);
// Camera-facing quads turned by their rotation, positions transformed on the
// processor.
void LckPrimDrawBillboards(const LckBillboard* records, int32_t count, const LckMatrix* matrix);
// The same lit, with per-corner normals leaning by the tilt.
void LckPrimDrawLitBillboards(const LckLitBillboard* records, int32_t count,
                              const LckMatrix* matrix);
// Positions (three floats each) as lines of one colour (red, green, blue,
// alpha floats) through the library's line array.
void LckPrimDrawLineArray(const float* positions, const float colour[4], int32_t count,
                          const LckMatrix* matrix);

// Screen space: pixels become points of the view at Z = -1 through its
// projection. Four vertices make one rectangle: vertex 0 the top left,
// vertex 2's x the right and vertex 1's y the bottom, scaled about its
// centre by the lengths of the matrix's first two rows and moved by its
// translation; any other count is a strip through the vertices' own pixels.
void LckPrimDrawScreenStrip(const LckStripVertex* vertices, int32_t count, const LckMatrix* matrix);
// One strip through the vertices' own pixels, whatever the count.
void LckPrimDrawScreenPixels(const LckStripVertex* vertices, int32_t count);
// count / n rectangles of the four first vertices of each group of n
// (nothing for n below 4).
void LckPrimDrawScreenQuads(const LckStripVertex* vertices, int32_t count, int32_t n,
                            const LckMatrix* matrix);
// One untextured strip of coloured pixels moved by the matrix's translation,
// through the library's screen primitives at depth -1 from a runtime-heap
// work list (nothing when the heap cannot give it).
void LckPrimDrawScreenFill(const LckStripVertex* vertices, int32_t count, const LckMatrix* matrix);
