// Software skinning: per-instance output vertex buffers rewritten every frame
// from a matrix list, and the immediate palette draw.
//
// A skinned vertex buffer blends each vertex through its palette (at most
// QV_PALETTE_MAX matrix slots, checked when the model is loaded):
// position' = sum w_k M_k position, vectors' = sum w_k N_k vector with N_k
// the normal matrix of M_k; nothing is renormalised. Every array is read with
// its attribute's stride (0: tightly packed).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_object.h"

// Build flags.
enum : uint32_t {
    QV_SKIN_GL_OUTPUTS = 0x2,  // the outputs live in GL array buffers
};

// Head of one contiguous block laid out by qvSkinInstanceBuild. The block
// goes on with the entry array (one QvListEntry per model vertex buffer:
// {1, output head} for a skinned array-form buffer, 0x11 when the output is a
// GL buffer, {0, null} for every other), the node table (one int32 per
// vertex buffer) and the output vertex buffers (QvVertexBuffer head,
// attribute records, client data).
struct QvSkinInstance {
    uint32_t buildFlags;
    const QvObject* model;
    uint32_t totalBytes;
    QvListEntry* entries;
    int32_t* nodeTable;
};

// Lays out the block for `model` (with a null block: only the size). Returns
// the total bytes. The block must be 8-byte aligned.
uint32_t qvSkinInstanceBuild(void* block, const QvObject* model, uint32_t buildFlags);
// Rewrites the outputs of every vertex buffer to be drawn. `visibility` is
// one word per node (bit 0: hidden) or null for all.
void qvSkinInstanceUpdate(QvSkinInstance* instance, const QvMatrix* matrices,
                          const uint32_t* visibility);
// Empties and deletes the GL buffers of the outputs. The block stays.
void qvSkinInstanceRelease(QvSkinInstance* instance);

// Writes the inverse transpose of the 3x3 part of `m` into the 3x3 part of
// `out` (elements 0-2, 4-6, 8-10), all nine 0 when the determinant is 0.
// The other elements of `out` are left as they are.
void qvMtxNormalMatrix(QvMatrix* out, const QvMatrix* m);
// Writes the cofactor matrix of the 3x3 part of `m` (the normal matrix times
// the determinant) into the 3x3 part of `out`; the rest is left as it is.
void qvMtxCofactor3(QvMatrix* out, const QvMatrix* m);

// Draws one mesh of a skinned group through the palette with glBegin/glEnd,
// blending every vertex on the CPU, in the primitive list's own mode.
// Draw-flag mode (bits 0..1) 3 draws the seeded debug colours of the current
// mesh draw state's mesh and group.
void qvMeshDrawPaletteImmediate(const QvListEntry* vbEntry, const QvListEntry* primEntry,
                                const QvMatrix* matrices, uint32_t drawFlags,
                                uint32_t secondFlags);
