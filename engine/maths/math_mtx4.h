// The engine's full 4x4 matrix helpers (column by column, translation in
// elements 12 to 14): general inverse and product, perspective and look-at
// builders, transforms with the w division, small determinants and float
// comparison with a tolerance.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

// out = m^-1 by cofactors. 1; 0 with out untouched when the determinant is
// zero or not finite (its reciprocal would fill out with infinities or NaN).
// out may be m.
int MathMtxInverse4(QvMatrix* out, const QvMatrix* m);
// out = a x b (column j of out = a x column j of b); out may be a or b.
void MathMtxMul(QvMatrix* out, const QvMatrix* a, const QvMatrix* b);
// Perspective projection: element 5 = cot(angle / 2), element 0 = element 5
// / aspect, 10 = (near + far) / (near - far), 14 = 2 far near / (near - far),
// 11 = -1, all others 0.
void MathMtxPerspective(QvMatrix* out, QvAngle viewAngle, float aspect, float nearZ, float farZ);
// View matrix with rows s, u, -d (d the normalised direction, s = d x up and
// u = s x d normalised) and translations -s.eye, -u.eye, d.eye.
void MathMtxLookAt(QvMatrix* out, const QvVector* eye, const QvVector* direction, const QvVector* up);
// out = (m x (p, 1)) / w.
void MathTransformPointDivide(QvVector4* out, const QvMatrix* m, const QvVector4* p);

// a d - c b.
float MathDet2(float a, float b, float c, float d);
// Rows (a1 a2 a3), (b1 b2 b3), (c1 c2 c3), expanded along the first column.
float MathDet3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2, float c3);

// a and b are equal, or b lies within a +- max(|a e|, e).
int MathNearlyEqual(float a, float b, float e);
// All three components nearly equal.
int MathVec3NearlyEqual(const QvVector4* a, const QvVector4* b, float e);

// out = a x b normalised. When the cross product has no length (a parallel
// to b, or a zero), out is a unit vector perpendicular to b instead, so that
// a camera's up vector never turns into NaN. b must not be zero.
void MathVecUnitCross(QvVector* out, const QvVector* a, const QvVector* b);
