#include "graphics/lib/skin/qv_skin_blend.h"

#include <GL/gl.h>

#include <cstdint>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/model/qv_vertex_decode.h"
#include "graphics/lib/skin/qv_skin.h"

namespace {
QvSkinArray ArrayOf(const QvVertexAttrib* a, const uint8_t* mapped) {
    QvSkinArray r;
    r.data = qvSkinAttribData(a, mapped);
    r.type = a->type;
    r.step = a->stride != 0 ? a->stride : a->components * int32_t(qvSkinTypeSize(a->type));
    return r;
}
}  // namespace

uint32_t qvSkinTypeSize(uint32_t type) {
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
    qvgl::glBindBuffer(target, name);
    qvgl::glUnmapBuffer(target);
    qvgl::glBindBuffer(target, 0);
}

void qvMtxNormalMatrix(QvMatrix* out, const QvMatrix* m) {
    const float* a = m->m;
    // Columns of the inverse transpose: cross products of the columns.
    const float c0[3] = {a[5] * a[10] - a[6] * a[9], a[6] * a[8] - a[4] * a[10],
                         a[4] * a[9] - a[5] * a[8]};
    const float c1[3] = {a[9] * a[2] - a[10] * a[1], a[10] * a[0] - a[8] * a[2],
                         a[8] * a[1] - a[9] * a[0]};
    const float c2[3] = {a[1] * a[6] - a[2] * a[5], a[2] * a[4] - a[0] * a[6],
                         a[0] * a[5] - a[1] * a[4]};
    const float det = a[0] * c0[0] + a[1] * c0[1] + a[2] * c0[2];
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    for (int r = 0; r < 3; ++r) {
        out->m[r] = c0[r] * inv;
        out->m[4 + r] = c1[r] * inv;
        out->m[8 + r] = c2[r] * inv;
    }
}

const uint8_t* qvSkinAttribData(const QvVertexAttrib* a, const uint8_t* mapped) {
    if (mapped != nullptr) return mapped + a->data;
    return qvVertexAttribData(a);
}

void qvSkinSourceFind(QvSkinSource* src, const QvVertexBuffer* vb, const uint8_t* mapped) {
    *src = QvSkinSource{};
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
    const int32_t n = vb->paletteLength < QV_PALETTE_MAX ? vb->paletteLength : QV_PALETTE_MAX;
    for (int32_t k = 0; k < n; ++k) {
        pal->m[k] = matrices[palette[k]];
        qvMtxNormalMatrix(&pal->n[k], &pal->m[k]);
        if (negateColumn0) {
            for (int r = 0; r < 3; ++r) pal->n[k].m[r] = -pal->n[k].m[r];
        }
    }
}

int32_t qvSkinVertexWeights(const QvSkinSource* src, int32_t v, uint8_t bones[4],
                            float weights[4]) {
    const int32_t n = src->boneCount;
    const uint8_t* b = src->bones.data + int64_t(v) * src->bones.step;
    float rest = 1.0f;
    for (int32_t k = 0; k < n; ++k) bones[k] = b[k];
    if (n > 1) {
        const uint8_t* w = src->weights.data + int64_t(v) * src->weights.step;
        for (int32_t k = 0; k < n - 1; ++k) {
            weights[k] = float(w[k]) * kQvSkinWeightScale;
            rest -= weights[k];
        }
    }
    weights[n - 1] = rest;
    return n;
}

