// The per-vertex blend shared by the skinning kernels and the immediate
// palette draw: source arrays with their strides, the palette, and one
// vertex blended at a time.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_object.h"

inline constexpr float kQvSkinWeightScale = 0.003921569f;  // 1/255

// One source array: data (client pointer), GL type and byte step per vertex.
struct QvSkinArray {
    const uint8_t* data = nullptr;
    uint32_t type = 0;
    int32_t step = 0;
};

// Source arrays of a skinned vertex buffer. vectors[0..2]: normal, tangent,
// binormal (data null when absent).
struct QvSkinSource {
    QvSkinArray position;
    QvSkinArray vectors[3];
    QvSkinArray bones;
    QvSkinArray weights;
    int32_t boneCount = 0;  // components of the bone-index attribute
    int32_t vertexCount = 0;
    uint32_t flags = 0;     // the vertex buffer's flags
};

// Palette matrices M_k and normal matrices N_k (3x3 part used).
struct QvSkinPalette {
    QvMatrix m[QV_PALETTE_MAX];
    QvMatrix n[QV_PALETTE_MAX];
};

// Bytes of one component of a GL type.
uint32_t qvSkinTypeSize(uint32_t type);

// Binds GL buffer `name` to `target` and maps it with `access` (null when
// buffer objects are missing or the map fails); the unmap binds it again,
// unmaps it and binds 0.
uint8_t* qvSkinMapBuffer(uint32_t target, uint32_t name, uint32_t access);
void qvSkinUnmapBuffer(uint32_t target, uint32_t name);

// Where an array's data lies: `mapped` is the mapped GL buffer of a source
// whose data words are offsets, else null for client pointers.
const uint8_t* qvSkinAttribData(const QvVertexAttrib* a, const uint8_t* mapped);

// Fills `src` from the attribute records of `vb`; `mapped` as above.
void qvSkinSourceFind(QvSkinSource* src, const QvVertexBuffer* vb, const uint8_t* mapped);

// Looks the palette up in `matrices`; with `negateColumn0`, column 0 of every
// normal matrix is negated.
void qvSkinPaletteBuild(QvSkinPalette* pal, const QvVertexBuffer* vb, const QvMatrix* matrices,
                        bool negateColumn0);

// Bone indexes and weights of vertex v; returns the bone count.
int32_t qvSkinVertexWeights(const QvSkinSource* src, int32_t v, uint8_t bones[4],
                            float weights[4]);

// Blend helpers (inline so that the kernels unroll them): out = sum w_k
// (M_k * p), out = sum w_k (N_k * d) and out = sum w_k (column c of N_k).
inline void qvSkinBlendPoint(float out[3], const QvSkinPalette* pal, const uint8_t* bones,
                      const float* weights, int32_t n, const float p[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
        const float* m = pal->m[bones[k]].m;
        const float w = weights[k];
        for (int r = 0; r < 3; ++r) {
            out[r] += w * (m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r]);
        }
    }
}

inline void qvSkinBlendVector(float out[3], const QvSkinPalette* pal, const uint8_t* bones,
                       const float* weights, int32_t n, const float d[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
        const float* m = pal->n[bones[k]].m;
        const float w = weights[k];
        for (int r = 0; r < 3; ++r) out[r] += w * (m[r] * d[0] + m[4 + r] * d[1] + m[8 + r] * d[2]);
    }
}

inline void qvSkinBlendColumn(float out[3], const QvSkinPalette* pal, const uint8_t* bones,
                       const float* weights, int32_t n, int c) {
    out[0] = out[1] = out[2] = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
        const float* m = pal->n[bones[k]].m + 4 * c;
        for (int r = 0; r < 3; ++r) out[r] += weights[k] * m[r];
    }
}
