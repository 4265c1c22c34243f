// Conversions between the game's 16-bit angles (0x10000 a turn; y up,
// heading 0 along +Z, 0x4000 along +X, pitch positive downward) and
// directions, matrices and quaternions. Out angles are written as 32-bit
// integers and always follow the axis order X, Y, Z.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_vector.h"

namespace Math {

// The angle of w against sqrt(u^2 + v^2), given a = qvAtan2(u, v), without a
// square root; -0x8000 .. 0x8000.
QvAngle SecondAngle(QvAngle a, float u, float v, float w);

// Heading (about Y) and pitch (about X) of a direction.
void DirToYawPitch(float x, float y, float z, QvAngle* outX, QvAngle* outY);
void DirToAnglesXY(float x, float y, float z, QvAngle* outX, QvAngle* outY);
void DirToAnglesZY(float x, float y, float z, QvAngle* outY, QvAngle* outZ);
void DirToAnglesXZ(float x, float y, float z, QvAngle* outX, QvAngle* outZ);
void DirToAnglesZX(float x, float y, float z, QvAngle* outX, QvAngle* outZ);
void DirToAnglesYZ(float x, float y, float z, QvAngle* outY, QvAngle* outZ);

// The three angles of a rotation matrix composed in the named order (the
// leftmost rotation outermost, as qvMtxRotateYXZ composes Y, then X, then Z).
void MatrixToAnglesYXZ(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ);
void MatrixToAnglesXYZ(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ);
void MatrixToAnglesYZX(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ);
void MatrixToAnglesZYX(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ);
void MatrixToAnglesXZY(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ);
void MatrixToAnglesZXY(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ);

// Heading of the quaternion's rotated +Z axis (not cut to 16 bits).
QvAngle QuatYaw(const QvQuaternion* q);
// Heading from a to b, 0 .. 0xFFFF.
QvAngle YawTo(const QvVector4* a, const QvVector4* b);
// b - a as a signed 16-bit value.
QvAngle AngleDiff(QvAngle a, QvAngle b);
// current (low 16 bits) turned by at most step towards target; not wrapped.
QvAngle TurnTowards(QvAngle current, QvAngle target, QvAngle step);
// The rotation turning unit direction a onto b; the half turn about Y for
// nearly opposite directions (a . b <= -0.999).
void RotationBetween(QvQuaternion* out, const QvVector4* a, const QvVector4* b);
// Rotation about X, then Y, then Z, in double precision; the lowest bit of
// each angle is dropped.
void AnglesToRotation(QvQuaternion* out, QvAngle x, QvAngle y, QvAngle z);

}  // namespace Math
