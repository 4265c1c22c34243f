// The per-mesh draw state that the model draws fill and the material pass,
// texture units and shader binding read, with the three words every model
// draw takes: draw flags, second flag word and pass mask.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

struct QvObject;
struct QvListEntry;

// Draw flags.
enum : uint32_t {
    QV_DRAW_NOTHING = 0x1,
    QV_DRAW_CULL_MASK = 0x60,  // 0 as the material says
    QV_DRAW_CULL_NONE = 0x20,
    QV_DRAW_CULL_FRONT = 0x40,
    QV_DRAW_CULL_BACK = 0x60,
    QV_DRAW_NO_LIGHTING = 0x80,
    QV_DRAW_SHOW_NORMALS = 0x100,
    QV_DRAW_SHOW_TANGENTS = 0x200,
    QV_DRAW_NO_SPECULAR = 0x400,
    QV_DRAW_NO_TEXTURES = 0x800,
    QV_DRAW_DEBUG_MODE_MASK = 0x7000,  // 0 normal; any other: no colour arrays
    QV_DRAW_DEBUG_LINES = 0x1000,
    QV_DRAW_DEBUG_RANDOM_COLOURS = 0x3000,
    QV_DRAW_DIFFUSE_OVERRIDE = 0x100000,
    QV_DRAW_AMBIENT_OVERRIDE = 0x200000,
    QV_DRAW_SPECULAR_OVERRIDE = 0x400000,
    QV_DRAW_ALPHA_OVERRIDE = 0x800000,
    QV_DRAW_ENV_PROJECTION = 0x1000000,   // texture units: the environment matrix
    QV_DRAW_BLEND_OVERRIDE = 0x2000000,
    QV_DRAW_LOD_OVERRIDE = 0x4000000,     // texture units: per-role bias overrides
    QV_DRAW_OFFSET_OVERRIDE = 0x10000000, // texture units: offset overrides
    QV_DRAW_NO_COLOUR_WRITES = 0x80000000,
};

// Second flag word.
enum : uint32_t {
    QV_DRAW2_NO_ALPHA_TEST = 0x1,
    QV_DRAW2_PROGRAMMABLE = 0x2,  // skinning on the GPU, palette as uniforms
    QV_DRAW2_NO_DEPTH_WRITE = 0x200,
    QV_DRAW2_ROLE_BITS = 0x3FFFC00,  // bits 10..25: texture roles masked (qvTexRoleMask)
};

// Pass mask: this value selects every group (0x307 in model draws, 7 in
// instance draws).
inline constexpr uint32_t kQvPassAll = 0x80000000;
inline constexpr uint32_t kQvPassAllModel = 0x307;
inline constexpr uint32_t kQvPassAllInstance = 0x7;

// One record of the library, rewritten by every model draw.
struct QvMeshDrawState {
    int32_t material;          // of the current mesh
    int32_t lastMaterial;      // last passed to the material pass; -1 at each draw call
    int32_t vertexBuffer;      // of the current mesh
    int32_t lastVertexBuffer;  // -1 at each draw call
    int32_t node;
    int32_t meshInGroup;
    int32_t group;
    const QvListEntry* materialEntry;
    const QvListEntry* vertexBufferEntry;  // the model's, or a skinned instance's
    const QvObject* model;
    const QvMatrix* matrices;     // null where the draw has none
    const uint32_t* visibility;   // null for none
    uint32_t passMask;
    uint32_t drawFlags;
    uint32_t flags2;
    int32_t restart;  // cleared per mesh; read by the material pass
    int32_t repeat;   // cleared per mesh; set by the material pass to draw again
};

QvMeshDrawState* qvMeshDrawStateCurrent();
