// Debug colours: colours derived from numbers (so that meshes, materials and
// shader variants can be told apart), fixed colour tables, and the settable
// colours of bounds drawing. Seeded colours reseed the C library's rand().
#pragma once

#include <cstdint>

struct QvListEntry;

void qvDebugColor4(float r, float g, float b, float a);
// Seeded colours: seed a * 10007 + b * 7 + c, a * 7 + b, a.
void qvDebugRandomColor(int32_t a, int32_t b, int32_t c);
void qvDebugColorPair(int32_t a, int32_t b);
void qvDebugColorSeed(int32_t a);
// The two colours that follow a seeded colour in rand()'s sequence (three
// rand() * 2^-31 each): primitives alternate them per vertex in debug mode 3.
void qvDebugNextColorPair(float first[3], float second[3]);
// The colour of count words.
void qvDebugHashColor(int32_t count, const uint32_t* words);
// By the vertex buffer of an entry: blend kind (bones per vertex).
void qvDebugColorByKind(const QvListEntry* vertexBuffer);
// Index colour n (8 and above: 7, white).
void qvDebugColorIndex(int32_t n);

// Settable colours: kind 256 model sphere, 512 node table entry index, 1024
// mesh table entry index (index 0..7); other kinds change nothing.
enum : int32_t {
    QV_DEBUG_MODEL_SPHERE = 256,
    QV_DEBUG_NODE_TABLE = 512,
    QV_DEBUG_MESH_TABLE = 1024,
};
void qvDebugSetColor(int32_t kind, int32_t index, const float rgba[4]);
// RGBA of a settable colour (null for a kind or index outside the tables).
const float* qvDebugGetColor(int32_t kind, int32_t index);
// Table index of a view-test value (or visibility word).
int32_t qvDebugTestColorIndex(uint32_t value);

// The RGB of the fixed tables.
const float* qvDebugKindColor(int32_t kind);   // 0..4
const float* qvDebugIndexColor(int32_t index); // 0..7
