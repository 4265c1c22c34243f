// The object layer's vector helpers: differences, lengths and distances, a
// direction as pitch and yaw angles, and a point at a distance along a
// direction. Vectors are 4-float, angles 16-bit (65536 units a turn).
#pragma once

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_vector.h"

// out = a - b in x, y, z; out.w = 0.
void HyVecSub(QvVector4* out, const QvVector4* a, const QvVector4* b);
float HyVecLength(const QvVector4* v);
float HyLength3(float x, float y, float z);
float HyDistance(const QvVector4* a, const QvVector4* b);
// out = (pitch, yaw, 0): yaw = atan2(x, z), pitch = -atan2(y, sqrt(x^2 + z^2))
// (y up, yaw 0 along +Z, pitch positive downward); answers the pitch.
QvAngle HyDirectionToAngles(QvAngleVector* out, const QvVector4* v);
QvAngle HyDirectionToAnglesXYZ(QvAngleVector* out, float x, float y, float z);
// The angles of the direction from one point to another.
QvAngle HyAnglesBetweenPoints(QvAngleVector* out, const QvVector4* from, const QvVector4* to);
// out = from + normalised(to - from) * distance, out.w = 1 (a direction of
// squared length 0 or exactly 1 is used as it is).
void HyPointAlong(QvVector4* out, const QvVector4* from, const QvVector4* to, float distance);
