/*
 * Draws one skinned mesh by blending each vertex on the CPU and sending it between glBegin and
 * glEnd. Colours and texture coordinates need no blending, so they stay in client arrays read by
 * glArrayElement, while position, normal, tangent and binormal are computed and sent singly.
 * Buffers held by GL are mapped first, and both the client arrays and the blend read through the
 * mapped pointers, so unmapping waits until the last primitive is done.
 */
#include <GL/gl.h>

#include <cstring>

#include "graphics/lib/debug/qv_debug_color.h"
#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/model/qv_vertex_decode.h"
#include "graphics/lib/skin/qv_skin.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {


const void* Pointer(const QvVertexAttrib* a, const uint8_t* mapped) {
    return qvSkinAttribData(a, mapped);
}

// Sets the array-fed attributes (colours, texture coordinates) and enables
// them as the vertex buffer's flags say.
void SetClientArrays(const QvVertexBuffer* vb, const uint8_t* mapped, bool debugMode) {
    // The position array must be off: with it enabled, glArrayElement would itself emit an
    // unblended vertex.
    qvDisableVertexArrays(false);
    const bool colour = !debugMode && (vb->flags & QV_ATTR_COLOR);
    const bool secondary = !debugMode && (vb->flags & QV_ATTR_SECONDARY);
    if (colour) {
        glEnableClientState(GL_COLOR_ARRAY);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    if (secondary) {
        glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
    } else {
        glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    }
    // Units whose flag is clear are switched off explicitly, so an array left on by an earlier
    // draw is not read.
    for (int u = 0; u < 4; ++u) {
        if (qvgl::glClientActiveTexture != nullptr) qvgl::glClientActiveTexture(GL_TEXTURE0 + u);
        else if (u > 0) break;
        // The texture coordinate kinds double as successive flag bits, so the shift picks the flag
        // of unit u.
        if (vb->flags & (QV_ATTR_TEXCOORD0 << u)) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    const QvVertexAttrib* attribs = qvVertexBufferAttribs(vb);
    for (int32_t i = 0; i < vb->attribCount; ++i) {
        const QvVertexAttrib* a = &attribs[i];
        if (a->kind == QV_ATTR_COLOR) {
            glColorPointer(a->components, a->type, a->stride, Pointer(a, mapped));
        } else if (a->kind == QV_ATTR_SECONDARY && qvgl::glSecondaryColorPointer != nullptr) {
            qvgl::glSecondaryColorPointer(a->components, a->type, a->stride, Pointer(a, mapped));
        } else if (a->kind >= QV_ATTR_TEXCOORD0 && a->kind <= QV_ATTR_TEXCOORD3) {
            // The kinds are bits, not consecutive numbers, so the unit comes from comparisons
            // instead of a subtraction.
            const int u = a->kind == QV_ATTR_TEXCOORD0   ? 0
                          : a->kind == QV_ATTR_TEXCOORD1 ? 1
                          : a->kind == QV_ATTR_TEXCOORD2 ? 2
                                                         : 3;
            if (qvgl::glClientActiveTexture != nullptr) {
                qvgl::glClientActiveTexture(GL_TEXTURE0 + u);
            } else if (u > 0) {
                // Skips just this record, as attributes that can still be set may follow.
                continue;
            }
            glTexCoordPointer(a->components, a->type, a->stride, Pointer(a, mapped));
        }
    }
    if (qvgl::glClientActiveTexture != nullptr) qvgl::glClientActiveTexture(GL_TEXTURE0);
}

}  // namespace

void qvMeshDrawPaletteImmediate(const QvListEntry* vbEntry, const QvListEntry* primEntry,
                                const QvMatrix* matrices, uint32_t drawFlags,
                                uint32_t /*secondFlags*/) {
    const auto* vb = qvEntryRecord<QvVertexBuffer>(vbEntry);
    const auto* list = qvEntryRecord<QvPrimList>(primEntry);
    const bool vbInGl = (vbEntry->flags & QV_VB_ENTRY_IN_GL) != 0;
    // The CPU has to read positions, vectors and bones itself, so a GL buffer is mapped. For
    // client data this stays null and the records are read as pointers.
    const uint8_t* vertices = vbInGl ? qvSkinMapBuffer(GL_ARRAY_BUFFER, vb->glBuffer, GL_READ_ONLY) : nullptr;
    if (vbInGl && vertices == nullptr) return;
    // While an array buffer is bound, GL takes the argument of the array pointer calls as an
    // offset. Here they get real addresses, mapped or not, so 0 must be bound before
    // SetClientArrays.
    if (qvgl::glBindBuffer != nullptr) qvgl::glBindBuffer(GL_ARRAY_BUFFER, 0);

    const uint32_t debugMode = drawFlags & QV_DRAW_DEBUG_MODE_MASK;
    // Every nonzero debug mode drops the colour arrays, but only the random one sets colours in
    // the loop; the others draw with the current GL colour.
    SetClientArrays(vb, vertices, debugMode != 0);
    QvSkinSource src;
    qvSkinSourceFind(&src, vb, vertices);

    const bool listInGl = (primEntry->flags & QV_PRIM_ENTRY_IN_GL) != 0;
    // A failed index map does not return here, because the vertices may already be mapped. canDraw
    // skips the loop instead, and the unmap at the end still runs.
    const uint8_t* indexMap = listInGl ? qvSkinMapBuffer(GL_ELEMENT_ARRAY_BUFFER, list->glBuffer, GL_READ_ONLY) : nullptr;

    QvSkinPalette pal;
    // The tangent sign is applied per vertex below; negating column 0 here as well would cancel
    // it.
    qvSkinPaletteBuild(&pal, vb, matrices, false);
    const bool constFrame = (vb->flags & QV_VB_CONSTANT_FRAME) != 0;
    const bool negTangent = constFrame && (vb->flags & QV_VB_NEGATIVE_TANGENT);
    const bool hasT = src.vectors[1].data != nullptr, hasB = src.vectors[2].data != nullptr;
    // qvSkinVertexWeights needs at least one bone, and every vertex needs a position to decode.
    const bool canDraw = src.position.data != nullptr && src.boneCount > 0 &&
                         (!listInGl || indexMap != nullptr);
    const QvMeshDrawState* state = qvMeshDrawStateCurrent();
    const int32_t* counts = qvPrimListCounts(list);
    for (int32_t i = 0; canDraw && i < list->primCount; ++i) {
        float colours[2][3];
        // Taken once per primitive, so its vertices share one pair and alternate: vertices 0 and 2
        // get the first colour, 1 and 3 the second.
        if (debugMode == QV_DRAW_DEBUG_RANDOM_COLOURS) {
            qvDebugRandomColor(i, state->meshInGroup, state->group);
            qvDebugNextColorPair(colours[0], colours[1]);
        }
        const uint8_t* idx = qvPrimListIndexData(list, i, indexMap);
        glBegin(list->mode);
        for (int32_t j = 0; j < counts[i]; ++j) {
            const int32_t v = int32_t(qvPrimIndexAt(idx, list->indexType, j));
            // With the position array off, this only loads the colours and texture coordinates of
            // v. The vertex itself is emitted by glVertex3fv below.
            glArrayElement(v);
            if (debugMode == QV_DRAW_DEBUG_RANDOM_COLOURS) glColor3fv(colours[j & 1]);
            uint8_t bones[4];
            float weights[4];
            const int32_t n = qvSkinVertexWeights(&src, v, bones, weights);
            QvSkinBlend blend;
            // One blended matrix pair serves the position and all three vectors of the vertex.
            qvSkinBlendMatrices(&blend, &pal, bones, weights, n, true);
            float p[3], vec[3][3];
            for (int k = 0; k < 3; ++k) {
                const QvSkinArray& a = src.vectors[k];
                if (constFrame) {
                    // The vectors of a constant frame are the unit axes: normal z, tangent x,
                    // binormal y. A matrix times an axis is one of its columns, so columns 2, 0
                    // and 1 are taken and no source array is read.
                    static constexpr int kColumn[3] = {2, 0, 1};
                    qvSkinApplyColumn(vec[k], &blend, kColumn[k]);
                } else if (a.data != nullptr) {
                    float d[3];
                    qvDecodeVector(d, a.data + int64_t(v) * a.step, a.type);
                    qvSkinApplyVector(vec[k], &blend, d);
                }
            }
            // The blend is linear, so flipping the result equals blending a tangent of -x.
            if (negTangent) {
                for (float& c : vec[1]) c = -c;
            }
            // An entry of vec is filled only for a constant frame or a present source array, and
            // the same tests guard the sends here and below.
            if (constFrame || src.vectors[0].data != nullptr) glNormal3fv(vec[0]);
            if (qvgl::glVertexAttrib3fvARB != nullptr) {
                if (constFrame || hasT) qvgl::glVertexAttrib3fvARB(kQvTangentAttrib, vec[1]);
                if (constFrame || hasB) qvgl::glVertexAttrib3fvARB(kQvBinormalAttrib, vec[2]);
            }
            qvDecodePosition(p, src.position.data + int64_t(v) * src.position.step,
                             src.position.type);
            float out[3];
            qvSkinApplyPoint(out, &blend, p);
            // Must come last: it emits the vertex with the attributes current at this moment.
            glVertex3fv(out);
        }
        glEnd();
    }
    // Both pointers are null unless mapped above, so client memory never reaches the unmap.
    if (indexMap != nullptr) qvSkinUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER, list->glBuffer);
    if (vertices != nullptr) qvSkinUnmapBuffer(GL_ARRAY_BUFFER, vb->glBuffer);
}
