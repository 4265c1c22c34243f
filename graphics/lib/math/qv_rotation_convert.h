// Conversions between the three forms of a rotation: Euler angles,
// quaternions and matrices.
//
// Euler orders are named by the matrix product, the rightmost rotation acting
// first:
//   Z*Y*X  R = Rz(z) * Ry(y) * Rx(x)  default (node order code 0x000 and any
//                                      code other than the two below)
//   Y*Z*X  R = Ry(y) * Rz(z) * Rx(x)  order code 0x100
//   Y*X*Z  R = Ry(y) * Rx(x) * Rz(z)  order code 0x400
// Interface builders take half-angle sines and cosines from qvSinCos, the
// core builders (names ending in C) from qvSinCosCore.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_vector.h"

// Quaternion -> matrix. Translation 0, fourth row (0, 0, 0, 1); a quaternion
// that is not unit length scales the 3x3 part by its squared length.
void qvQuatToMatrix(QvMatrix* m, const QvQuaternion* q);
void qvMtxFromQuat(QvMatrix* m, const QvQuaternion* q);
// dst = src * R(q), q normalised first (a zero q gives a zero 3x3 part).
void qvMtxRotateQuat(QvMatrix* dst, const QvMatrix* src, const QvQuaternion* q);
// dst = src * R(q) without normalising.
void qvMtxRotateQuatC(QvMatrix* dst, const QvMatrix* src, const QvQuaternion* q);
// out = R(q) * v, out.w = 1; q is expected to be unit length.
void qvQuatRotateVector(QvVector4* out, const QvQuaternion* q, const QvVector* v);

// Matrix -> quaternion, from the 3x3 part.
void qvQuatFromMatrix(QvQuaternion* q, const QvMatrix* m);
void qvQuatFromMatrixC(QvQuaternion* q, const QvMatrix* m);

// Axis and angle. The interface form divides by the axis length; a zero axis
// gives (0, 0, 0, cos(a / 2)) as the core form does.
void qvQuatFromAxisAngle(QvQuaternion* q, const QvVector* axis, QvAngle a);
void qvQuatFromAxisAngleC(QvQuaternion* q, float x, float y, float z, QvAngle a);
// Shortest-arc rotation taking unit vector a to unit vector b. For opposite
// vectors, where the arc is not unique, a half turn about an axis
// perpendicular to a.
void qvQuatFromTwoVectors(QvQuaternion* q, const QvVector* a, const QvVector* b);

// Euler -> quaternion.
void qvQuatFromEuler(QvQuaternion* q, const QvAngleVector* angles);     // Z*Y*X
void qvQuatFromEulerYXZ(QvQuaternion* q, const QvAngleVector* angles);  // Y*X*Z
void qvQuatFromAngles(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z);
void qvQuatFromAnglesYXZ(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z);
// From radians; each half angle truncated to angle units.
void qvQuatFromEulerRad(QvQuaternion* q, const QvVector* v);
void qvQuatFromEulerRadYXZ(QvQuaternion* q, const QvVector* v);
// x, y, z of the Z*Y*X quaternion of radian angles through the C maths
// library; out->w is not written.
void qvQuatVectorFromEulerRad(QvQuaternion* out, const QvVector* v);
// Core builders; a zero angle uses sine 0 and cosine 1.
void qvQuatFromEulerC(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z);     // Z*Y*X
void qvQuatFromEulerYZXC(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z);  // Y*Z*X
void qvQuatFromEulerYXZC(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z);  // Y*X*Z

// Quaternion / matrix -> Euler.
void qvQuatToEuler(QvAngleVector* angles, const QvQuaternion* q);     // Z*Y*X
void qvQuatToEulerYXZ(QvAngleVector* angles, const QvQuaternion* q);  // Y*X*Z
// Radian angles (x, y, z), each a whole number of angle units.
void qvMtxToEulerRad(QvVector* out, const QvMatrix* m);     // Z*Y*X
void qvMtxToEulerRadYXZ(QvVector* out, const QvMatrix* m);  // Y*X*Z
// (e1, e2, e3) with R = Rk(e3) * Rj(e2) * Ri(e1) for the cyclic axis orders
// (i, j, k) = (0, 1, 2), (1, 2, 0), (2, 0, 1). An index outside 0..2 gives
// (0, 0, 0).
void qvMtxToEulerRadOrder(QvVector* out, const QvMatrix* m, const int32_t order[3]);
