// 4x4 matrices of the graphics library: products, copies, element access,
// point transforms and inverses.
//
// Sixteen floats stored column by column: element index = 4 * column + row,
// the layout glLoadMatrixf takes. Points are column vectors (p' = M * p), so
// the product A * B applies B first. Elements 12, 13, 14 hold the
// translation; an affine matrix has (0, 0, 0, 1) in elements 3, 7, 11, 15.
// Unless noted, dst may be the same matrix or vector as a source.
#pragma once

#include <cstdint>
#include <type_traits>

#include "graphics/lib/math/qv_vector.h"

struct QvMatrix {
    float m[16];
};

static_assert(sizeof(QvMatrix) == 16 * sizeof(float) && std::is_standard_layout_v<QvMatrix>);

// The library's identity constant.
inline constexpr QvMatrix kQvMtxIdentity = {{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                                             0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};

// Products.
// dst = a * b for affine matrices; fourth row (0, 0, 0, 1).
void qvMtxMultiply(QvMatrix* dst, const QvMatrix* a, const QvMatrix* b);
// dst = b * a with both taken as affine: a acts first, then b.
void qvMtxConcat(QvMatrix* dst, const QvMatrix* a, const QvMatrix* b);
// dst = p * m for a projection-shaped p (elements 0, 5, 10, 11, 12, 13, 14,
// 15; the rest read as 0) and an affine m.
void qvMtxMultiplyProjection(QvMatrix* dst, const QvMatrix* p, const QvMatrix* m);
void qvMtxAdd(QvMatrix* dst, const QvMatrix* a, const QvMatrix* b);
void qvMtxSub(QvMatrix* dst, const QvMatrix* a, const QvMatrix* b);

// Copies and element access.
void qvMtxCopy(QvMatrix* dst, const QvMatrix* src);
void qvMtxCopyC(QvMatrix* dst, const QvMatrix* src);
void qvMtxFill(QvMatrix* m, float value);
void qvMtxIdentity(QvMatrix* m);
void qvMtxIdentityC(QvMatrix* m);
void qvMtxCopyRotation(QvMatrix* dst, const QvMatrix* src);     // elements 0-11
void qvMtxCopyTranslation(QvMatrix* dst, const QvMatrix* src);  // elements 12-15
void qvMtxResetRotation(QvMatrix* m);                           // elements 0-11 := identity
void qvMtxResetTranslation(QvMatrix* m);                        // elements 12-15 := 0, 0, 0, 1
void qvMtxGetTranslation(QvVector* v, const QvMatrix* m);
void qvPointFromMatrix(QvVector* v, const QvMatrix* m);
void qvMtxSetTranslation(QvMatrix* m, const QvVector* v);  // element 15 := 1
void qvMtxSetTranslationC(QvMatrix* m, const QvVector* v);
// Column i (elements 4i .. 4i+2) or row i (elements i, i+4, i+8) as
// (x, y, z, 0), or written from v. An index outside 0..3 does nothing.
void qvMtxGetColumn(QvVector4* out, const QvMatrix* m, int32_t i);
void qvMtxSetColumn(QvMatrix* m, int32_t i, const QvVector* v);
void qvMtxGetRow(QvVector4* out, const QvMatrix* m, int32_t i);
void qvMtxSetRow(QvMatrix* m, int32_t i, const QvVector* v);
// dst 3x3 := transpose of src 3x3; translation 0; fourth row (0, 0, 0, 1).
void qvMtxTransposeRotation(QvMatrix* dst, const QvMatrix* src);

// Transforms.
void qvPointTransform(QvVector* out, const QvMatrix* m, const QvVector* p);  // 3x3 * p + t
void qvPointRotate(QvVector* out, const QvMatrix* m, const QvVector* v);     // 3x3 * v
// As qvPointTransform / qvPointRotate, then out.w := 1.
void qvMtxTransformPoint(QvVector4* out, const QvMatrix* m, const QvVector* p);
void qvMtxTransformPoint(QvVector4* out, const QvMatrix* m, const QvVector4* p);
void qvMtxTransformVector(QvVector4* out, const QvMatrix* m, const QvVector* v);
void qvMtxTransformVector(QvVector4* out, const QvMatrix* m, const QvVector4* v);
void qvMtxTransformPoints(QvVector4* out, const QvMatrix* m, const QvVector4* in, int32_t n);
void qvMtxTransformVectors(QvVector4* out, const QvMatrix* m, const QvVector4* in, int32_t n);
// Full 4x4 transform of (x, y, z, w); x and y are then scaled by 1/w when
// w >= 1 and by 2 - w below, so points at or behind the eye stay finite; z
// and w are kept. When out is in, w is read as 1.
void qvMtxProjectPoint(QvVector4* out, const QvMatrix* m, const QvVector4* in);
void qvMtxProjectPoints(QvVector4* out, const QvMatrix* m, const QvVector4* in, int32_t n);
// Both vectors of pair[0], pair[1] := 3x3 * vector (no translation).
void qvBoxTransform(QvVector* pair, const QvMatrix* m);

// Inverses.
// Affine inverse; returns 1, or 0 with all sixteen elements of dst cleared
// when the 3x3 determinant is zero or not a number.
int qvMtxInverse(QvMatrix* dst, const QvMatrix* src);
// Inverse of a rotation-plus-translation matrix (transpose, no check).
void qvMtxInverseOrtho(QvMatrix* dst, const QvMatrix* src);
// The normal matrix: inverse transpose of the upper-left 3x3 part, nine
// floats column by column; all zero when the determinant is 0.
void qvMtxNormal3x3(float out[9], const QvMatrix* m);
