// Attribute helpers shared by the morph units.
#pragma once

#include <cstdint>

#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/skin/qv_skin_blend.h"

// Bytes from one vertex's value to the next: the stride, or the packed size.
inline int32_t qvMorphAttribStep(const QvVertexAttrib* a) {
    return a->stride > 0 ? a->stride : a->components * int32_t(qvSkinTypeSize(a->type));
}

// The attribute of one kind in a vertex buffer, or null.
inline const QvVertexAttrib* qvMorphFindAttrib(const QvVertexBuffer* buffer, uint32_t kind) {
    const QvVertexAttrib* attribs = qvVertexBufferAttribs(buffer);
    for (int32_t k = 0; attribs != nullptr && k < buffer->attribCount; ++k) {
        if (attribs[k].kind == kind) return &attribs[k];
    }
    return nullptr;
}
