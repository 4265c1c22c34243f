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
// `packed` holds each entry as the 12 affine elements of M_k then the 9 of
// N_k, column by column (the QvSkinBlend layout), padded to 24 floats.
struct QvSkinPalette {
    QvMatrix m[QV_PALETTE_MAX];
    QvMatrix n[QV_PALETTE_MAX];
    alignas(32) float packed[QV_PALETTE_MAX][24];
};

// Bytes of one component of a GL type.
uint32_t qvSkinTypeSize(uint32_t type);

// Binds GL buffer `name` to `target` and maps it with `access` (null when
// buffer objects are missing or the map fails); the unmap binds it again,
// unmaps it and binds 0.
uint8_t* qvSkinMapBuffer(uint32_t target, uint32_t name, uint32_t access);
void qvSkinUnmapBuffer(uint32_t target, uint32_t name);

// Index j of an index array of GL type `type` (unsigned byte, short or int).
uint32_t qvPrimIndexAt(const uint8_t* indices, uint32_t type, int32_t j);

// The first index of primitive i: its start word read as a pointer, or as a
// byte offset into `mapped` (the mapped element buffer) when that is given.
inline const uint8_t* qvPrimListIndexData(const QvPrimList* list, int32_t i,
                                          const uint8_t* mapped) {
    const uint32_t* start = qvPrimListStartWord(list, i);
    return mapped != nullptr ? mapped + *start : static_cast<const uint8_t*>(PlAddrWordTarget(start));
}

// Generic attributes of the tangent and binormal.
inline constexpr uint32_t kQvTangentAttrib = 6;
inline constexpr uint32_t kQvBinormalAttrib = 7;

// Disables the vertex and normal arrays and generic attributes 6, 7, 1 and 5;
// with `all`, also the colour and secondary-colour arrays and the texture
// coordinate arrays of client units 0..3.
void qvDisableVertexArrays(bool all);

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

// The weighted sum of a vertex's palette matrices: m, the 3x4 affine part
// (elements 0-2, 4-6, 8-10, 12-14 of sum w_k M_k), and n, the 3x3 sum of the
// normal matrices, both column by column. Blending the matrices first is the
// same sum as blending the transformed vertices.
struct alignas(32) QvSkinBlend {
    float e[24];  // m: elements 0-11; n: 12-20; 21-23 padding
};

// Inline so that the kernels unroll them for a fixed bone count.
inline void qvSkinBlendMatrices(QvSkinBlend* b, const QvSkinPalette* pal, const uint8_t* bones,
                                const float* weights, int32_t count, bool normals) {
    float* out = b->e;
    const int size = normals ? 24 : 12;
    const float* first = pal->packed[bones[0]];
    for (int e = 0; e < size; ++e) out[e] = weights[0] * first[e];
    for (int32_t k = 1; k < count; ++k) {
        const float w = weights[k];
        const float* p = pal->packed[bones[k]];
        for (int e = 0; e < size; ++e) out[e] += w * p[e];
    }
}

// The blend of a single matrix: m's affine part and the normal matrix n's 3x3 part.
void qvSkinBlendFrom(QvSkinBlend* b, const QvMatrix* m, const QvMatrix* n);

inline void qvSkinApplyPoint(float out[3], const QvSkinBlend* b, const float p[3]) {
    for (int r = 0; r < 3; ++r) out[r] = b->e[r] * p[0] + b->e[3 + r] * p[1] + b->e[6 + r] * p[2] + b->e[9 + r];
}

inline void qvSkinApplyVector(float out[3], const QvSkinBlend* b, const float d[3]) {
    for (int r = 0; r < 3; ++r) out[r] = b->e[12 + r] * d[0] + b->e[15 + r] * d[1] + b->e[18 + r] * d[2];
}

// Column c of the blended normal matrix.
inline void qvSkinApplyColumn(float out[3], const QvSkinBlend* b, int c) {
    for (int r = 0; r < 3; ++r) out[r] = b->e[12 + 3 * c + r];
}
