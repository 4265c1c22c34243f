// Vector helpers of game code: the angle between two vectors in degrees,
// the distance of two points and the crossing of two segments in the plane.
#pragma once

#include "graphics/lib/math/qv_vector.h"

// Degrees from the 16-bit arc cosine of dot(a, b) / |a| / |b| clamped to
// [-1, 1]: 0 for equal directions, about 180 for opposite ones.
float MathVecAngleDeg(const QvVector4* a, const QvVector4* b);
// |a - b| over x, y and z.
float MathVecDistance(const QvVector4* a, const QvVector4* b);
// 1 when segments p1-p2 and p3-p4 cross in the (x, y) plane: p3 and p4 lie
// strictly on opposite sides of line p1-p2 and p1 and p2 strictly on opposite
// sides of line p3-p4. out is then the crossing point on p1-p2 (z taken along
// p1-p2, w 1). 0 otherwise (touching at an end point, parallel), out untouched.
int MathSegmentCross2D(QvVector4* out, const QvVector4* p1, const QvVector4* p2, const QvVector4* p3,
                       const QvVector4* p4);
