// Easing, one-value curves, limits and clamps used by the effect modules.
#pragma once

#include <cstdint>

// s = x / length (1 for a zero length): kind 0: s; kind 1: 1 - cos or (flag
// clear) sin of s quarter turns, in 16-bit units; other kinds: s^exponent
// (flag set) or 1 - (1 - s)^exponent.
float LckEase(int32_t kind, float x, float length, int32_t flag, float exponent);

float LckBezier3(float k0, float k1, float k2, float k3, float s);
float LckBezier2(float k0, float k1, float k2, float s);
// Cubic Hermite of p0, p1 with tangents m0, m1 at s in 0..1.
float LckHermite1(float p0, float p1, float m0, float m1, float s);
// The quadratic through (0, k0), (1, k1), (2, k2) at a.
float LckQuadThrough(float k0, float k1, float k2, float a);
// Cubic Hermite over a segment of the given length at t (p0 for a zero
// length), and the straight line between the two values.
float LckHermite(float t, float length, float p1, float p0, float m0, float m1);
float LckLinear(float t, float length, float p1, float p0);

// Mode 1: a limited to [lo, hi) (hi at or above it); mode 2: a wrapped into
// [lo, hi] by the remainder with the sign of a - lo (lo for an empty range);
// other modes: a.
float LckWrapValue(float a, float lo, float hi, int32_t mode);
// Each of four floats clamped to [0, 1]; the sign form makes every value with
// its sign bit set (-0 too) 0.
void LckClamp01x4(float v[4]);
void LckClamp01x4Sign(float v[4]);
// Each of four floats whose magnitude exceeds 1 becomes +1 or -1.
void LckClampSigned1x4(float v[4]);
// sin(angle) * amplitude + offset, angle = phase + t * 65536 / period in
// 16-bit units, folded into -65535..65535 with its sign (phase alone for a
// zero period).
float LckWave(float period, int32_t phase, float amplitude, float offset, float t);
// 4, 5 or 6 for those values, else 3.
int32_t LckMapKind(int32_t k);
