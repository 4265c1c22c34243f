/*
 * Points the fixed-function and generic vertex arrays of GL at one vertex buffer, held either in a
 * GL buffer or in client memory. Both public functions run the same routine and differ only in
 * whether weights and bone indexes may be bound. The routine binds the buffer, switches each array
 * on or off from the buffer's flags, clears all the pointers, and then walks the attribute list to
 * set the real ones. The result is GL state that a following draw reads, so the bind has to come
 * before the draw.
 */
#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {

constexpr GLuint kWeightAttrib = 1;
constexpr GLuint kBoneAttrib = 5;
constexpr int kClientUnits = 4;

// Generic attributes go through entry points that may be null, in which case the call does
// nothing.
void SetAttribArray(GLuint index, bool on) {
    if (on && qvgl::glEnableVertexAttribArrayARB != nullptr) qvgl::glEnableVertexAttribArrayARB(index);
    if (!on && qvgl::glDisableVertexAttribArrayARB != nullptr) qvgl::glDisableVertexAttribArrayARB(index);
}

void AttribPointer(GLuint index, GLint size, GLenum type, GLboolean norm, GLsizei stride,
                   const void* data) {
    if (qvgl::glVertexAttribPointerARB != nullptr) qvgl::glVertexAttribPointerARB(index, size, type, norm, stride, data);
}

void SetArray(GLenum array, bool on) {
    if (on) {
        glEnableClientState(array);
    } else {
        glDisableClientState(array);
    }
}

void ClientUnit(int unit) {
    if (qvgl::glClientActiveTexture != nullptr) qvgl::glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
}

void SecondaryPointer(GLint size, GLenum type, GLsizei stride, const void* data) {
    if (qvgl::glSecondaryColorPointer != nullptr) qvgl::glSecondaryColorPointer(size, type, stride, data);
}

int32_t Bind(const QvListEntry* vbEntry, uint32_t drawFlags, uint32_t flags2, bool plain) {
    const auto* vb = qvEntryRecord<QvVertexBuffer>(vbEntry);
    const bool inGl = (vbEntry->flags & QV_VB_ENTRY_IN_GL) != 0;
    // Has to come before the pointer calls: GL records the buffer bound at that moment with each
    // array. Binding 0 makes the later addresses plain client pointers.
    if (qvgl::glBindBuffer != nullptr) qvgl::glBindBuffer(GL_ARRAY_BUFFER, inGl ? vb->glBuffer : 0);
    const uint32_t f = vb->flags;
    const bool debugMode = (drawFlags & QV_DRAW_DEBUG_MODE_MASK) != 0;
    // The plain form forces this off, so weights and bone indexes stay disabled whatever flags2
    // says.
    const bool programmable = !plain && (flags2 & QV_DRAW2_PROGRAMMABLE) != 0;

    SetArray(GL_VERTEX_ARRAY, f & QV_ATTR_POSITION);
    SetArray(GL_NORMAL_ARRAY, f & QV_ATTR_NORMAL);
    // In a debug mode both colour arrays stay off, so the current colour, such as one set per
    // vertex by the seeded-colour draw, is not overridden by the mesh's own.
    SetArray(GL_COLOR_ARRAY, !debugMode && (f & QV_ATTR_COLOR));
    SetArray(GL_SECONDARY_COLOR_ARRAY, !debugMode && (f & QV_ATTR_SECONDARY));
    SetAttribArray(kQvTangentAttrib, f & QV_ATTR_TANGENT);
    SetAttribArray(kQvBinormalAttrib, f & QV_ATTR_BINORMAL);
    for (int u = 0; u < kClientUnits; ++u) {
        ClientUnit(u);
        // The shift relies on the four texture-coordinate bits being adjacent: unit 2 tests
        // QV_ATTR_TEXCOORD0 << 2.
        SetArray(GL_TEXTURE_COORD_ARRAY, f & (QV_ATTR_TEXCOORD0 << u));
    }
    // With its array disabled, an attribute takes its current value for every vertex, so one
    // constant frame serves the whole buffer: normal +Z, binormal +Y and tangent +X, or -X with
    // the negative flag.
    if (f & QV_VB_CONSTANT_FRAME) {
        glNormal3f(0, 0, 1);
        if (qvgl::glVertexAttrib3fARB != nullptr) {
            qvgl::glVertexAttrib3fARB(kQvTangentAttrib, (f & QV_VB_NEGATIVE_TANGENT) ? -1.0f : 1.0f, 0, 0);
            qvgl::glVertexAttrib3fARB(kQvBinormalAttrib, 0, 1, 0);
        }
    }
    SetAttribArray(kWeightAttrib, programmable && (f & QV_ATTR_WEIGHTS));
    SetAttribArray(kBoneAttrib, programmable && (f & QV_ATTR_BONES));

    // Every pointer is reset first, so that an array this buffer lacks does not keep an address
    // from the buffer bound before it.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    AttribPointer(kWeightAttrib, 1, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
    AttribPointer(kBoneAttrib, 1, GL_UNSIGNED_BYTE, GL_FALSE, 0, nullptr);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    AttribPointer(kQvTangentAttrib, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    AttribPointer(kQvBinormalAttrib, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glColorPointer(3, GL_FLOAT, 0, nullptr);
    SecondaryPointer(3, GL_FLOAT, 0, nullptr);
    for (int u = 0; u < kClientUnits; ++u) {
        ClientUnit(u);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    }

    const QvVertexAttrib* attribs = qvVertexBufferAttribs(vb);
    for (int32_t i = 0; i < vb->attribCount; ++i) {
        const QvVertexAttrib* a = &attribs[i];
        // In a GL buffer the data word is a byte offset into it.
        const void* data = inGl ? reinterpret_cast<const void*>(uintptr_t(a->data))
                                : static_cast<const void*>(qvVertexAttribData(a));
        switch (a->kind) {
        case QV_ATTR_POSITION: glVertexPointer(a->components, a->type, a->stride, data); break;
        case QV_ATTR_WEIGHTS:
            // Weights are normalised, so byte 255 arrives as 1.0; bone indexes below are not, so
            // byte 7 arrives as 7.0.
            if (programmable) AttribPointer(kWeightAttrib, a->components, a->type, GL_TRUE, a->stride, data);
            break;
        case QV_ATTR_BONES:
            if (programmable) AttribPointer(kBoneAttrib, a->components, a->type, GL_FALSE, a->stride, data);
            break;
        // glNormalPointer takes no component count; a normal has three by definition.
        case QV_ATTR_NORMAL: glNormalPointer(a->type, a->stride, data); break;
        case QV_ATTR_TANGENT: AttribPointer(kQvTangentAttrib, a->components, a->type, GL_TRUE, a->stride, data); break;
        case QV_ATTR_BINORMAL: AttribPointer(kQvBinormalAttrib, a->components, a->type, GL_TRUE, a->stride, data); break;
        case QV_ATTR_COLOR:
            if (!debugMode) glColorPointer(a->components, a->type, a->stride, data);
            break;
        case QV_ATTR_SECONDARY:
            if (!debugMode) SecondaryPointer(a->components, a->type, a->stride, data);
            break;
        case QV_ATTR_TEXCOORD0:
        case QV_ATTR_TEXCOORD1:
        case QV_ATTR_TEXCOORD2:
        case QV_ATTR_TEXCOORD3:
            ClientUnit(a->kind == QV_ATTR_TEXCOORD0 ? 0 : a->kind == QV_ATTR_TEXCOORD1 ? 1 : a->kind == QV_ATTR_TEXCOORD2 ? 2 : 3);
            glTexCoordPointer(a->components, a->type, a->stride, data);
            break;
        default: break;
        }
    }
    // Leaves unit 0 selected, so later texture-coordinate calls do not land on the last unit used
    // here.
    ClientUnit(0);
    return vb->attribCount;
}

}  // namespace

int32_t qvVertexBufferBind(const QvListEntry* vbEntry, uint32_t drawFlags, uint32_t flags2) {
    return Bind(vbEntry, drawFlags, flags2, false);
}

int32_t qvVertexBufferBindPlain(const QvListEntry* vbEntry, uint32_t drawFlags, uint32_t flags2) {
    return Bind(vbEntry, drawFlags, flags2, true);
}
