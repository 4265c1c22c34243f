// Small point arithmetic of the camera code: four-float points with w = 1.
#pragma once

#include <cmath>

#include "graphics/lib/math/qv_vector.h"

namespace CamVec {

// Angle units (1/65536 turn) per degree.
constexpr float kUnitsPerDegree = 182.04445f;

inline QvVector4 Make(float x, float y, float z) { return {x, y, z, 1.0f}; }
inline QvVector4 Add(const QvVector4& a, const QvVector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 1.0f}; }
inline QvVector4 Sub(const QvVector4& a, const QvVector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }
inline QvVector4 Scale(const QvVector4& a, float s) { return {a.x * s, a.y * s, a.z * s, 1.0f}; }
inline float Length(const QvVector4& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
inline float Distance(const QvVector4& a, const QvVector4& b) { return Length(Sub(a, b)); }
// The unit vector; a zero vector stays zero.
inline QvVector4 Normalize(const QvVector4& a) {
    const float n = Length(a);
    return n > 0.0f ? Scale(a, 1.0f / n) : Make(0.0f, 0.0f, 0.0f);
}
// a + (b - a) t.
inline QvVector4 Lerp(const QvVector4& a, const QvVector4& b, float t) { return Add(a, Scale(Sub(b, a), t)); }
// The direction turned by -90 degrees about the vertical axis.
inline QvVector4 TurnRight(const QvVector4& d) { return {-d.z, d.y, d.x, 1.0f}; }
inline const QvVector* AsVec(const QvVector4& a) { return reinterpret_cast<const QvVector*>(&a); }

}  // namespace CamVec
