// Matrix operations of the runtime. Transforms post-multiply: dst = src x X,
// so X acts first on a point. A null src means in place on dst.
#pragma once

#include "effects/base/maths/lck_maths_types.h"

// The runtime's identity.
const LckMatrix* LckMtxIdentityConst();
void LckMtxIdentity(LckMatrix* dst);
void LckMtxCopy(LckMatrix* dst, const LckMatrix* src);
// dst = a x b (affine product, last row 0, 0, 0, 1); b null: dst = dst x a.
void LckMtxMul(LckMatrix* dst, const LckMatrix* a, const LckMatrix* b);
// Element-wise over all sixteen floats; b null: dst = dst +/- a.
void LckMtxAdd(LckMatrix* dst, const LckMatrix* a, const LckMatrix* b);
void LckMtxSub(LckMatrix* dst, const LckMatrix* a, const LckMatrix* b);
// Affine inverse: 1, or 0 with an all-zero dst when the determinant is 0.
int LckMtxInverse(LckMatrix* dst, const LckMatrix* src);
// dst = the 3x3 part of src transposed, the rest of src kept.
void LckMtxTransposeRotation(LckMatrix* dst, const LckMatrix* src);

void LckMtxTranslate(LckMatrix* dst, const LckVec3* v, const LckMatrix* src);
void LckMtxTranslateXyz(LckMatrix* dst, float x, float y, float z, const LckMatrix* src);
void LckMtxTranslateX(LckMatrix* dst, float d, const LckMatrix* src);
void LckMtxTranslateY(LckMatrix* dst, float d, const LckMatrix* src);
void LckMtxTranslateZ(LckMatrix* dst, float d, const LckMatrix* src);

void LckMtxRotateX(LckMatrix* dst, int32_t angle, const LckMatrix* src);
void LckMtxRotateY(LckMatrix* dst, int32_t angle, const LckMatrix* src);
void LckMtxRotateZ(LckMatrix* dst, int32_t angle, const LckMatrix* src);
// Radians, truncated to angle units.
void LckMtxRotateXRad(LckMatrix* dst, float radians, const LckMatrix* src);
void LckMtxRotateYRad(LckMatrix* dst, float radians, const LckMatrix* src);
void LckMtxRotateZRad(LckMatrix* dst, float radians, const LckMatrix* src);
// dst = src x Rz(z) x Ry(y) x Rx(x); a zero angle skips its factor.
void LckMtxRotateVec(LckMatrix* dst, const LckAngles* angles, const LckMatrix* src);
void LckMtxRotateXyz(LckMatrix* dst, int32_t x, int32_t y, int32_t z, const LckMatrix* src);
void LckMtxRotateXyzRad(LckMatrix* dst, float x, float y, float z, const LckMatrix* src);
// dst = src x Ry(y) x Rx(x) x Rz(z).
void LckMtxRotateYxz(LckMatrix* dst, int32_t x, int32_t y, int32_t z, const LckMatrix* src);

// dst = src x S(sx, sy, sz).
void LckMtxScaleXyz(LckMatrix* dst, float sx, float sy, float sz, const LckMatrix* src);
void LckMtxScaleBy(LckMatrix* dst, const LckVec3* v, const LckMatrix* src);
void LckMtxScaleX(LckMatrix* dst, float s, const LckMatrix* src);
void LckMtxScaleY(LckMatrix* dst, float s, const LckMatrix* src);
void LckMtxScaleZ(LckMatrix* dst, float s, const LckMatrix* src);

// (m12, m13, m14) into dst.xyz.
void LckMtxGetTranslation(LckVec3* dst, const LckMatrix* m);
// m12..m14 = v, m15 = 1.
void LckMtxSetTranslation(LckMatrix* m, const LckVec3* v);
// m12..m15 = from's.
void LckMtxCopyTranslation(LckMatrix* m, const LckMatrix* from);
// Copies src when given, then m12..m14 = 0, m15 = 1.
void LckMtxClearTranslation(LckMatrix* m, const LckMatrix* src);
// Copies src when given, then m0..m11 = the identity's.
void LckMtxResetRotation(LckMatrix* m, const LckMatrix* src);
// i 0..2: column i as (x, y, z, 0); otherwise the zero vector.
void LckMtxGetAxis(LckVec3* dst, const LckMatrix* m, int32_t i);
// i 0..2: column i's x, y, z = v; otherwise nothing.
void LckMtxSetAxis(LckMatrix* m, int32_t i, const LckVec3* v);
// Element m[4j + i] (row i, column j); 0 / nothing outside 0..3.
float LckMtxGetElement(const LckMatrix* m, int32_t i, int32_t j);
void LckMtxSetElement(LckMatrix* m, int32_t i, int32_t j, float value);
