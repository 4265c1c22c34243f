// Model draws: walk the mesh groups a pass mask selects, skip meshes of
// hidden nodes, run the material pass per mesh (again while it sets the
// repeat flag) and draw each mesh through client arrays, the immediate form
// or the software palette. A null visibility array means all nodes visible
// (bit 0 of a node's word hides it).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/skin/qv_skin.h"

// One instance: rigid groups load each mesh's matrix slot, skinned groups
// draw with identity model-view and the palette.
void qvModelDraw(const QvObject* model, const QvMatrix* matrices, const uint32_t* visibility,
                 uint32_t passMask, uint32_t drawFlags, uint32_t flags2);
// `count` instances, each mesh and pass drawn for every instance in order;
// an instance with a null matrix list or hiding the mesh's node is skipped.
void qvModelDrawMulti(const QvObject* model, const QvMatrix* const* matrixLists,
                      const uint32_t* const* visibility, uint32_t passMask, uint32_t drawFlags,
                      uint32_t flags2, int32_t count);
// `count` instances, each drawn with its own model-view matrix, no palette.
void qvModelDrawDirect(const QvObject* model, const QvMatrix* matrices,
                       const uint32_t* const* visibility, uint32_t passMask, uint32_t drawFlags,
                       uint32_t flags2, int32_t count);
// Every selected mesh with one model-view matrix, no palette.
void qvModelDrawAt(const QvObject* model, const QvMatrix* matrix, const uint32_t* visibility,
                   uint32_t passMask, uint32_t drawFlags, uint32_t flags2);
// The skinned groups of the instance's model from its output vertex buffers
// (array form only), with `matrix` (identity when null) as model-view.
void qvSkinInstanceDraw(const QvSkinInstance* instance, const QvMatrix* matrix,
                        const uint32_t* visibility, uint32_t passMask, uint32_t drawFlags,
                        uint32_t flags2);
// `count` instances of one model; an entry of `matrices` that is null keeps
// the model-view matrix as it was (identity at the start).
void qvSkinInstanceDrawMulti(const QvSkinInstance* const* instances,
                             const QvMatrix* const* matrices,
                             const uint32_t* const* visibility, uint32_t passMask,
                             uint32_t drawFlags, uint32_t flags2, int32_t count);

// Sets up every client array of one vertex buffer; returns its attribute
// count. The plain form never binds weights and bone indexes.
int32_t qvVertexBufferBind(const QvListEntry* vbEntry, uint32_t drawFlags, uint32_t flags2);
int32_t qvVertexBufferBindPlain(const QvListEntry* vbEntry, uint32_t drawFlags, uint32_t flags2);
// Issues one array-form primitive list (one multi-draw; draw-flag mode 3:
// each primitive in its seeded colours).
void qvPrimListDraw(const QvListEntry* primEntry, uint32_t drawFlags);

// Groups the pass mask selects in the model draws.
int32_t qvMeshGroupCount(const QvObject* model, uint32_t passMask);
