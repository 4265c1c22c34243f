// Small vector and angle helpers of the route planner and the move states:
// angles are 16-bit (heading 0 along +z, 0x4000 along +x), y is up.
#pragma once

#include <cmath>
#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

namespace ZpRouteMath {

inline constexpr float kDegreesToAngle = 182.04445f;
inline constexpr float kAngleToRadians = 6.2831853f / 65536.0f;

// Side 0 is -1, side 1 is +1, side 2 is 0.
inline float SideSign(int32_t side) { return side == 0 ? -1.0f : side == 1 ? 1.0f : 0.0f; }

// Degrees of a parameter word in angle units, truncated. A word that is not
// finite reads as 0; one beyond 16,384 turns either way as that many turns.
inline constexpr float kAngleLimit = 1073741824.0f;
inline int32_t DegreesToAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    return static_cast<int32_t>(std::fmax(-kAngleLimit, std::fmin(degrees * kDegreesToAngle, kAngleLimit)));
}

// (x, z) turned about the vertical by angle units; y and w 0.
inline QvVector4 TurnFlat(const QvVector4& v, float angle) {
    const float a = angle * kAngleToRadians;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.z * s, 0.0f, -v.x * s + v.z * c, 0.0f};
}

inline QvVector4 Sub(const QvVector4& a, const QvVector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }

inline float Length(const QvVector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The direction from a to b, normalised unless shorter than 0.01.
inline QvVector4 Direction(const QvVector4& a, const QvVector4& b) {
    QvVector4 d = Sub(b, a);
    const float length = Length(d);
    if (length >= 0.01f) d = {d.x / length, d.y / length, d.z / length, 0.0f};
    return d;
}

// p + d x scale, w 1.
inline QvVector4 Offset(const QvVector4& p, const QvVector4& d, float scale) {
    return {p.x + d.x * scale, p.y + d.y * scale, p.z + d.z * scale, 1.0f};
}

// The unit horizontal direction of a yaw.
inline QvVector4 YawDirection(int32_t yaw) {
    const float a = static_cast<float>(yaw) * kAngleToRadians;
    return {std::sin(a), 0.0f, std::cos(a), 0.0f};
}

}  // namespace ZpRouteMath
