/*
 * Prepares what software skinning needs before a vertex can be blended, along with small GL
 * helpers. qvSkinSourceFind locates the arrays of a vertex buffer, qvSkinPaletteBuild gathers
 * matrices and normal matrices into packed rows, and qvSkinVertexWeights gives the row numbers and
 * weights of one vertex for the inline blend. Data held in GL buffers must be mapped first and
 * stay mapped while it is read, since the sources hold plain pointers into the mapping.
 */
#include "graphics/lib/skin/qv_skin_blend.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/model/qv_vertex_decode.h"
#include "graphics/lib/skin/qv_skin.h"

namespace {
QvSkinArray ArrayOf(const QvVertexAttrib* a, const uint8_t* mapped) {
    QvSkinArray r;
    r.data = qvSkinAttribData(a, mapped);
    r.type = a->type;
    // A stride of 0 means tightly packed, but readers step by bytes and need the true distance: 3
    // floats give 12, 4 unsigned bytes give 4.
    r.step = a->stride != 0 ? a->stride : a->components * int32_t(qvSkinTypeSize(a->type));
    return r;
}

// The 12 affine elements of m, then the 9 of n's 3x3 part, then 3 zeros.
void Pack(float* p, const QvMatrix* m, const QvMatrix* n) {
    // Matrices are stored in columns of four, and the fourth element of each (3, 7, 11, 15) is
    // dropped. The first nine entries are the 3x3 part, so the second loop reuses the table.
    static constexpr int kAffine[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int e = 0; e < 12; ++e) p[e] = m->m[kAffine[e]];
    for (int e = 0; e < 9; ++e) p[12 + e] = n->m[kAffine[e]];
    // A blend with normals runs over all 24 floats, so the padding needs defined values.
    p[21] = p[22] = p[23] = 0.0f;
}
}  // namespace

void qvSkinBlendFrom(QvSkinBlend* b, const QvMatrix* m, const QvMatrix* n) { Pack(b->e, m, n); }

uint32_t qvSkinTypeSize(uint32_t type) {
    // Types not named here count as one byte.
    return type == QV_GL_FLOAT || type == QV_GL_UNSIGNED_INT                ? 4
           : type == QV_GL_SHORT || type == QV_GL_UNSIGNED_SHORT ? 2
                                                                 : 1;
}

uint8_t* qvSkinMapBuffer(uint32_t target, uint32_t name, uint32_t access) {
    if (qvgl::glBindBuffer == nullptr || qvgl::glMapBuffer == nullptr) return nullptr;
    qvgl::glBindBuffer(target, name);
    return static_cast<uint8_t*>(qvgl::glMapBuffer(target, access));
}

void qvSkinUnmapBuffer(uint32_t target, uint32_t name) {
    // Unmapping acts on the bound buffer, and the caller may have bound another since the map, so
    // the name is bound again first.
    qvgl::glBindBuffer(target, name);
    qvgl::glUnmapBuffer(target);
    qvgl::glBindBuffer(target, 0);
}

uint32_t qvPrimIndexAt(const uint8_t* p, uint32_t type, int32_t j) {
    if (type == QV_GL_UNSIGNED_BYTE) return p[j];
    if (type == QV_GL_UNSIGNED_INT) {
        uint32_t v;
        // Copied bytewise, so the index data needs no alignment.
        std::memcpy(&v, p + 4 * j, 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, p + 2 * j, 2);
    return v;
}

void qvDisableVertexArrays(bool all) {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (qvgl::glDisableVertexAttribArrayARB != nullptr) {
        for (GLuint i : {kQvTangentAttrib, kQvBinormalAttrib, 1u, 5u}) {
            qvgl::glDisableVertexAttribArrayARB(i);
        }
    }
    if (!all) return;
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    for (int u = 0; u < 4; ++u) {
        // Without glClientActiveTexture only unit 0 can be reached, so the loop handles it and
        // stops.
        if (qvgl::glClientActiveTexture != nullptr) {
            qvgl::glClientActiveTexture(GL_TEXTURE0 + u);
        } else if (u > 0) {
            break;
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // Later texture coordinate calls act on the selected unit, so unit 0 is selected again.
    if (qvgl::glClientActiveTexture != nullptr) qvgl::glClientActiveTexture(GL_TEXTURE0);
}

void qvMtxCofactor3(QvMatrix* out, const QvMatrix* m) {
    // All nine values are computed before the first write, so out may be m itself.
    const float* a = m->m;
    // Columns of the cofactor matrix: cross products of the columns.
    const float c[9] = {a[5] * a[10] - a[6] * a[9], a[6] * a[8] - a[4] * a[10],
                        a[4] * a[9] - a[5] * a[8],  a[9] * a[2] - a[10] * a[1],
                        a[10] * a[0] - a[8] * a[2], a[8] * a[1] - a[9] * a[0],
                        a[1] * a[6] - a[2] * a[5],  a[2] * a[4] - a[0] * a[6],
                        a[0] * a[5] - a[1] * a[4]};
    for (int col = 0; col < 3; ++col) {
        for (int r = 0; r < 3; ++r) out->m[4 * col + r] = c[3 * col + r];
    }
}

void qvMtxNormalMatrix(QvMatrix* out, const QvMatrix* m) {
    const float* a = m->m;
    // Taken before qvMtxCofactor3 writes, so out may be m here too. The inverse transpose is the
    // cofactor matrix over the determinant: a scale of 2 along x has diagonal cofactors 1, 2, 2
    // and determinant 2, which gives 0.5, 1, 1.
    const float det = a[0] * (a[5] * a[10] - a[6] * a[9]) + a[1] * (a[6] * a[8] - a[4] * a[10]) +
                      a[2] * (a[4] * a[9] - a[5] * a[8]);
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    qvMtxCofactor3(out, m);
    for (int col = 0; col < 3; ++col) {
        for (int r = 0; r < 3; ++r) out->m[4 * col + r] *= inv;
    }
}

const uint8_t* qvSkinAttribData(const QvVertexAttrib* a, const uint8_t* mapped) {
    if (mapped != nullptr) return mapped + a->data;
    return qvVertexAttribData(a);
}

void qvSkinSourceFind(QvSkinSource* src, const QvVertexBuffer* vb, const uint8_t* mapped) {
    *src = QvSkinSource{};
    // After the reset, an array the vertex buffer lacks keeps null data, which callers test. If a
    // kind appears twice, the later record wins.
    src->vertexCount = vb->vertexCount;
    src->flags = vb->flags;
    const QvVertexAttrib* attribs = qvVertexBufferAttribs(vb);
    for (int32_t i = 0; i < vb->attribCount; ++i) {
        const QvVertexAttrib* a = &attribs[i];
        switch (a->kind) {
            case QV_ATTR_POSITION: src->position = ArrayOf(a, mapped); break;
            case QV_ATTR_NORMAL: src->vectors[0] = ArrayOf(a, mapped); break;
            case QV_ATTR_TANGENT: src->vectors[1] = ArrayOf(a, mapped); break;
            case QV_ATTR_BINORMAL: src->vectors[2] = ArrayOf(a, mapped); break;
            case QV_ATTR_WEIGHTS: src->weights = ArrayOf(a, mapped); break;
            case QV_ATTR_BONES:
                src->bones = ArrayOf(a, mapped);
                src->boneCount = a->components;
                break;
            default: break;
        }
    }
}

void qvSkinPaletteBuild(QvSkinPalette* pal, const QvVertexBuffer* vb, const QvMatrix* matrices,
                        bool negateColumn0) {
    const uint16_t* palette = qvVertexBufferPalette(vb);
    // Slots from n on are not written, so the bone bytes of a vertex must stay below n.
    const int32_t n = vb->paletteLength < QV_PALETTE_MAX ? vb->paletteLength : QV_PALETTE_MAX;
    for (int32_t k = 0; k < n; ++k) {
        // Bone bytes name palette slots, not matrices: with a palette of {7, 2}, bone 1 uses
        // matrices[2].
        pal->m[k] = matrices[palette[k]];
        qvMtxNormalMatrix(&pal->n[k], &pal->m[k]);
        // Done before Pack so that the packed row carries the sign too; the position matrix is
        // untouched.
        if (negateColumn0) {
            for (int r = 0; r < 3; ++r) pal->n[k].m[r] = -pal->n[k].m[r];
        }
        Pack(pal->packed[k], &pal->m[k], &pal->n[k]);
    }
}

int32_t qvSkinVertexWeights(const QvSkinSource* src, int32_t v, uint8_t bones[4],
                            float weights[4]) {
    // Must be 1 to 4: the output arrays hold four, and weights[n - 1] is written in every case.
    const int32_t n = src->boneCount;
    const uint8_t* b = src->bones.data + int64_t(v) * src->bones.step;
    float rest = 1.0f;
    for (int32_t k = 0; k < n; ++k) bones[k] = b[k];
    // A single bone weighs 1 and the weight array is not read, so it may be absent.
    if (n > 1) {
        const uint8_t* w = src->weights.data + int64_t(v) * src->weights.step;
        for (int32_t k = 0; k < n - 1; ++k) {
            weights[k] = float(w[k]) * kQvSkinWeightScale;
            rest -= weights[k];
        }
    }
    // The last weight is what the others leave, so the sum is 1 up to rounding. Three bones with
    // weight bytes 128 and 64 get about 0.502, 0.251 and 0.247.
    weights[n - 1] = rest;
    return n;
}

