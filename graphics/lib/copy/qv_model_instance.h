// Instance copies: one block holding a copy of the model header with
// private copies of the parts an instance changes (nodes, materials, mesh
// groups and primitive lists when asked; the vertex buffers whose attributes
// the morph targets write, in float storage). Everything else keeps
// referring to the model, so the model must outlive the copy and lie within
// an address word's reach of it.
#pragma once

#include <cstdint>

#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/morph/qv_morph.h"

// Copy flags: the low ten bits request attribute kinds (bit 0 position,
// 1 normal, 2 tangent, 3 binormal, 4 colour, 5 secondary colour, 6..9
// texture coordinates 0..3, the order of the morph mask).
enum : uint32_t {
    QV_INSTANCE_KINDS = 0x3FF,
    QV_INSTANCE_PRIVATE_PARTS = 0x2000,  // nodes, materials, mesh groups, primitive lists
    QV_INSTANCE_GL = 0x10000,            // morphed buffers and primitive lists in GL buffers
    QV_OBJECT_INSTANCE = 0x100,          // header flag of an instance copy
};

// The bytes the copy takes; with a null destination nothing is written.
// The morph set (null for none) is checked against the model and its data
// first: a set that does not fit, a morphed buffer of the model whose data
// already lives in GL (without QV_INSTANCE_GL), or a link out of reach gives
// 0 with a message.
uint32_t qvModelCopyInstance(void* dst, const QvObject* model, const QvMorphTargetSet* set,
                             uint32_t flags, QvDataSpan morphData);
uint32_t qvModelCopyInstanceSize(const QvObject* model, const QvMorphTargetSet* set,
                                 uint32_t flags, QvDataSpan morphData);
// The attribute kinds the low ten bits of flags request.
uint32_t qvInstanceRequestedKinds(uint32_t flags);
