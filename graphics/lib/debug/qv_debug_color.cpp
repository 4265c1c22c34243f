/*
 * Sets the current OpenGL colour from numbers, vertex formats or fixed tables, and keeps the
 * changeable colours that bounds drawing looks up. Seeded colours restart rand(), so equal inputs
 * repeat a colour, but other users of rand() are affected. For bounds, qvDebugTestColorIndex turns
 * a view-test value into a row, and qvDebugGetColor returns that row of g_colours, which
 * qvDebugSetColor overwrites in place.
 */
#include "graphics/lib/debug/qv_debug_color.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "graphics/lib/model/qv_object.h"

namespace {

constexpr float kRandScale = 1.0f / 2147483648.0f;  // 2^-31

// qvDebugTestColorIndex answers rows 0 to 6; row 7 is reached only by an explicit index.
constexpr float kTableInit[8][4] = {{0, 1, 0, 0.3f}, {1, 0, 1, 0.3f}, {1, 1, 0, 0.3f},
                                    {1, 1, 1, 0.3f}, {0, 1, 1, 0.3f}, {1, 0, 0, 0.3f},
                                    {0, 0, 0, 0.3f}, {0, 0, 0, 0}};
constexpr float kKindColours[5][3] = {{0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}, {1, 0, 0}};
constexpr float kIndexColours[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
                                       {1, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}};

struct Colours {
    float modelSphere[4] = {1, 1, 1, 0.3f};
    float node[8][4];
    float mesh[8][4];
    Colours() {
        std::memcpy(node, kTableInit, sizeof node);
        std::memcpy(mesh, kTableInit, sizeof mesh);
    }
};
Colours g_colours;

// The product wraps modulo 2^32. The draws are separate statements because the evaluation order of
// arguments is unspecified and could swap the channels.
void SeededColour(uint32_t seed) {
    std::srand(seed * 0x3AD3C18Fu);
    const float r = float(std::rand()) * kRandScale;
    const float g = float(std::rand()) * kRandScale;
    const float b = float(std::rand()) * kRandScale;
    glColor3f(r, g, b);
}

// A kind outside 0..4 leaves the current colour as it was.
void KindColour(int32_t kind) {
    if (kind >= 0 && kind < 5) glColor3fv(kKindColours[kind]);
}

}  // namespace

void qvDebugColor4(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

// Unsigned arithmetic lets large or negative inputs wrap. Inputs 1, 2, 3 give the seed 10007 + 14
// + 3 = 10024.
void qvDebugRandomColor(int32_t a, int32_t b, int32_t c) {
    SeededColour(uint32_t(a) * 10007u + uint32_t(b) * 7u + uint32_t(c));
}
void qvDebugColorPair(int32_t a, int32_t b) { SeededColour(uint32_t(a) * 7u + uint32_t(b)); }
void qvDebugColorSeed(int32_t a) { SeededColour(uint32_t(a)); }

void qvDebugNextColorPair(float first[3], float second[3]) {
    for (int i = 0; i < 3; ++i) first[i] = float(std::rand()) * kRandScale;
    for (int i = 0; i < 3; ++i) second[i] = float(std::rand()) * kRandScale;
}

// Each word's result feeds the next seed, so order matters. acc XORs values below 2^31 and so
// stays below 2^31, keeping the channels within 0..1. A count of zero or less gives black.
void qvDebugHashColor(int32_t count, const uint32_t* words) {
    uint32_t seed = 0, acc[3] = {0, 0, 0};
    for (int32_t i = 0; i < count; ++i) {
        seed ^= words[i] * 0x3AD3C18Fu;
        std::srand(seed);
        seed ^= uint32_t(std::rand());
        seed ^= uint32_t(std::rand()) << 10;
        seed ^= uint32_t(std::rand()) << 20;
        for (uint32_t& a : acc) a ^= uint32_t(std::rand());
    }
    glColor3f(float(acc[0]) * kRandScale, float(acc[1]) * kRandScale, float(acc[2]) * kRandScale);
}

void qvDebugColorByKind(const QvListEntry* entry) {
    if (entry->flags & QV_VB_ENTRY_ARRAYS) {
        const QvVertexBuffer* vb = qvEntryRecord<QvVertexBuffer>(entry);
        const QvVertexAttrib* a = vb != nullptr ? qvVertexBufferAttribs(vb) : nullptr;
        int32_t value = 0;
        // The last bones attribute wins; with none, value stays 0, which is blue.
        for (int32_t i = 0; a != nullptr && i < vb->attribCount; ++i) {
            if (a[i].kind == QV_ATTR_BONES) value = a[i].components;
        }
        KindColour(value);
    } else if (entry->flags & QV_VB_ENTRY_TABLE_MASK) {
        const QvVertexTable* t = qvEntryRecord<QvVertexTable>(entry);
        if (t == nullptr) return;
        switch (t->columns[0].kind & QV_COLUMN_BLENDED_MASK) {
            case 0: KindColour(0); break;
            case 0x200: KindColour(1); break;
            case 0x400: KindColour(2); break;
            case 0x800: KindColour(3); break;
            case 0x1000: KindColour(4); break;
            default: break;
        }
    }
}

void qvDebugColorIndex(int32_t n) { glColor3fv(qvDebugIndexColor(n)); }

void qvDebugSetColor(int32_t kind, int32_t index, const float rgba[4]) {
    float* target = const_cast<float*>(qvDebugGetColor(kind, index));
    if (target != nullptr) std::memcpy(target, rgba, 4 * sizeof(float));
}

// The model sphere ignores index, so it is matched before the range check. The pointer leads into
// live state, so later qvDebugSetColor calls show through it.
const float* qvDebugGetColor(int32_t kind, int32_t index) {
    if (kind == QV_DEBUG_MODEL_SPHERE) return g_colours.modelSphere;
    if (index < 0 || index >= 8) return nullptr;
    if (kind == QV_DEBUG_NODE_TABLE) return g_colours.node[index];
    if (kind == QV_DEBUG_MESH_TABLE) return g_colours.mesh[index];
    return nullptr;
}

// With the initial tables, 0 gives row 0, green, 4 gives row 5, red, and an unlisted value such as
// 3 gives row 6, black.
int32_t qvDebugTestColorIndex(uint32_t value) {
    switch (value) {
        case 0: return 0;
        case 1: return 1;
        case 2:
        case 34: return 3;
        case 4: return 5;
        case 17: return 2;
        case 32: return 4;
        default: return 6;
    }
}

// A kind outside the table falls back to entry 0, whereas qvDebugIndexColor clamps to the nearer
// end.
const float* qvDebugKindColor(int32_t kind) { return kKindColours[kind < 0 || kind > 4 ? 0 : kind]; }
const float* qvDebugIndexColor(int32_t index) {
    return kIndexColours[index < 0 ? 0 : index > 7 ? 7 : index];
}
