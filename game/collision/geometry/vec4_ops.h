// Single-precision arithmetic on the x, y, z of the game's 4-float vectors.
// Results that are new vectors carry w = 0 unless noted.
#pragma once

#include <cmath>

#include "graphics/lib/math/qv_vector.h"

namespace Vec4Ops {

inline QvVector4 Make(float x, float y, float z, float w = 0.0f) { return {x, y, z, w}; }
inline QvVector4 Add(const QvVector4& a, const QvVector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f};
}
inline QvVector4 Sub(const QvVector4& a, const QvVector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}
inline QvVector4 Scale(const QvVector4& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
// a + b * s
inline QvVector4 AddScaled(const QvVector4& a, const QvVector4& b, float s) {
    return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, 0.0f};
}
inline float Dot(const QvVector4& a, const QvVector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline QvVector4 Cross(const QvVector4& a, const QvVector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
inline float LengthSq(const QvVector4& v) { return Dot(v, v); }
inline float Length(const QvVector4& v) { return std::sqrt(LengthSq(v)); }
inline float Distance(const QvVector4& a, const QvVector4& b) { return Length(Sub(a, b)); }
// v / |v| by the graphics library's rule: a vector whose squared length is 0,
// exactly 1 or not a number comes back unchanged (a zero vector stays zero).
inline QvVector4 Normalise(const QvVector4& v) {
    const float sq = LengthSq(v);
    if (sq == 0.0f || sq == 1.0f || std::isnan(sq)) return v;
    const float inv = 1.0f / std::sqrt(sq);
    return {v.x * inv, v.y * inv, v.z * inv, v.w};
}
inline bool SameXYZ(const QvVector4& a, const QvVector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline float Component(const QvVector4& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace Vec4Ops
