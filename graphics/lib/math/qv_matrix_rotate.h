// Building transforms: rotations, scales and translations post-multiplied
// onto a matrix (dst = src * X, X acting in src's local space), the
// pre-multiplied forms (dst = X * src), and matrices built from scratch,
// projections included.
//
// Elementary rotations: Rx has column1 = (0, c, s), column2 = (0, -s, c);
// Ry column0 = (c, 0, -s), column2 = (s, 0, c); Rz column0 = (c, s, 0),
// column1 = (-s, c, 0). Sine and cosine come from qvSinCosCore. The Rad
// forms take radians and truncate them to angle units.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"

// Post-multiplied rotations. An angle of 0 only copies src to dst; when dst
// is not src the untouched column and the translation are copied and the
// fourth row becomes (0, 0, 0, 1).
void qvMtxRotateX(QvMatrix* dst, const QvMatrix* src, QvAngle a);
void qvMtxRotateY(QvMatrix* dst, const QvMatrix* src, QvAngle a);
void qvMtxRotateZ(QvMatrix* dst, const QvMatrix* src, QvAngle a);
void qvMtxRotateXC(QvMatrix* dst, const QvMatrix* src, QvAngle a);
void qvMtxRotateYC(QvMatrix* dst, const QvMatrix* src, QvAngle a);
void qvMtxRotateZC(QvMatrix* dst, const QvMatrix* src, QvAngle a);
void qvMtxRotateXSelf(QvMatrix* m, QvAngle a);
void qvMtxRotateYSelf(QvMatrix* m, QvAngle a);
void qvMtxRotateZSelf(QvMatrix* m, QvAngle a);
void qvMtxRotateXRad(QvMatrix* dst, const QvMatrix* src, float r);
void qvMtxRotateYRad(QvMatrix* dst, const QvMatrix* src, float r);
void qvMtxRotateZRad(QvMatrix* dst, const QvMatrix* src, float r);
void qvMtxRotateXSinCos(QvMatrix* dst, const QvMatrix* src, float s, float c);
void qvMtxRotateYSinCos(QvMatrix* dst, const QvMatrix* src, float s, float c);
void qvMtxRotateZSinCos(QvMatrix* dst, const QvMatrix* src, float s, float c);

// Three-axis rotations, named by the product (the rightmost acts first);
// factors with a zero angle are skipped.
// src * Rz(z) * Ry(y) * Rx(x)
void qvMtxRotateZYX(QvMatrix* dst, const QvMatrix* src, QvAngle x, QvAngle y, QvAngle z);
void qvMtxRotateZYXRad(QvMatrix* dst, const QvMatrix* src, float x, float y, float z);
void qvMtxRotateZYXSelf(QvMatrix* m, QvAngle x, QvAngle y, QvAngle z);
void qvMtxRotateZYXC(QvMatrix* dst, const QvMatrix* src, QvAngle x, QvAngle y, QvAngle z);
// src * Ry(y) * Rz(z) * Rx(x)
void qvMtxRotateYZXC(QvMatrix* dst, const QvMatrix* src, QvAngle x, QvAngle y, QvAngle z);
// src * Ry(y) * Rx(x) * Rz(z)
void qvMtxRotateYXZ(QvMatrix* dst, const QvMatrix* src, QvAngle x, QvAngle y, QvAngle z);
void qvMtxRotateYXZSelf(QvMatrix* m, QvAngle x, QvAngle y, QvAngle z);
void qvMtxRotateYXZRadSelf(QvMatrix* m, float x, float y, float z);
void qvMtxRotateYXZC(QvMatrix* dst, const QvMatrix* src, QvAngle x, QvAngle y, QvAngle z);

// src * R(axis, a), the axis (x, y, z) normalised first (a zero axis gives
// cos(a) times the identity 3x3); fourth row (0, 0, 0, 1).
void qvMtxRotateAxis(QvMatrix* dst, const QvMatrix* src, float x, float y, float z, QvAngle a);

// Columns 0, 1, 2 scaled by sx, sy, sz; elements 3, 7, 11 := 0; when dst is
// not src the translation is copied and element 15 := 1.
void qvMtxScale(QvMatrix* dst, const QvMatrix* src, float sx, float sy, float sz);
// translation := src translation + x * column0 + y * column1 + z * column2;
// element 15 := 1. qvMtxTranslate copies elements 0-11 of src;
// qvMtxTranslateXYZ copies the 3x3 part and clears elements 3, 7, 11.
void qvMtxTranslate(QvMatrix* dst, const QvMatrix* src, const QvVector* v);
void qvMtxTranslateXYZ(QvMatrix* dst, const QvMatrix* src, float x, float y, float z);
void qvMtxTranslateSelf(QvMatrix* m, const QvVector* v);

// Pre-multiplied (X acting in the parent's space); the fourth row is copied.
// Adds (x, y, z) times each column's w element to that column's x, y, z.
void qvMtxPreTranslate(QvMatrix* dst, float x, float y, float z, const QvMatrix* src);
// Multiplies the x, y, z elements of every column by sx, sy, sz.
void qvMtxPreScale(QvMatrix* dst, float sx, float sy, float sz, const QvMatrix* src);

// Matrices built from scratch (every element written).
void qvMtxRotationX(QvMatrix* m, QvAngle a);
void qvMtxRotationY(QvMatrix* m, QvAngle a);
void qvMtxRotationZ(QvMatrix* m, QvAngle a);
void qvMtxRotationXSinCos(QvMatrix* m, float s, float c);
void qvMtxRotationYSinCos(QvMatrix* m, float s, float c);
void qvMtxRotationZSinCos(QvMatrix* m, float s, float c);
void qvMtxRotationZYX(QvMatrix* m, QvAngle x, QvAngle y, QvAngle z);  // Rz * Ry * Rx
void qvMtxRotationYZX(QvMatrix* m, QvAngle x, QvAngle y, QvAngle z);  // Ry * Rz * Rx
void qvMtxRotationYXZ(QvMatrix* m, QvAngle x, QvAngle y, QvAngle z);  // Ry * Rx * Rz
void qvMtxRotationAxis(QvMatrix* m, float x, float y, float z, QvAngle a);
void qvMtxScaling(QvMatrix* m, float sx, float sy, float sz);
void qvMtxTranslation(QvMatrix* m, float x, float y, float z);

// Projections. Eye-space depth -near maps to normalised depth -1 and -far to
// 0 (the current view remaps depth when it loads a projection into OpenGL).
// fov is the full vertical field of view, scaled by the current view's screen
// factor. Parameters that would divide by zero (a zero field of view, aspect
// or screen factor, near = far, left = right, bottom = top) give the
// identity matrix rather than infinities.
void qvMtxPerspective(QvMatrix* m, QvAngle fov, float aspect, float near, float far);
void qvMtxOrtho(QvMatrix* m, float left, float right, float bottom, float top, float near,
                float far);
