// In-place matrix helpers of the node passes; each acts on one matrix
// (m = m * X, X acting in m's local space).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"

// m = m * T(x, y, z): translation += x * column0 + y * column1 + z * column2.
void qvMtxTranslateLocal(QvMatrix* m, float x, float y, float z);
// Columns 0, 1, 2 multiplied by sx, sy, sz; translation kept.
void qvMtxScaleAxes(QvMatrix* m, float sx, float sy, float sz);
// Column k (0, 1 or 2) divided by its length; a zero-length column and any
// other k are left as they are.
void qvMtxNormalizeAxis(QvMatrix* m, int32_t k);
// The nine elements of the 3x3 part; translation and fourth row kept.
void qvMtxCopyRotationC(QvMatrix* dst, const QvMatrix* src);
// m = m * R(angles) by Euler order code: 0x100 Ry*Rz*Rx, 0x400 Ry*Rx*Rz,
// any other code Rz*Ry*Rx; zero angles skipped.
void qvMtxRotateEulerOrder(QvMatrix* m, const QvAngleVector* angles, uint32_t order);

// m = m * R(axis) from a sine and a cosine.
void qvMtxRotXSinCos(QvMatrix* m, float s, float c);
void qvMtxRotYSinCos(QvMatrix* m, float s, float c);
void qvMtxRotZSinCos(QvMatrix* m, float s, float c);
