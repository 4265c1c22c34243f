// Angle conversions and trigonometry in 16-bit angle units.
#pragma once

#include <cstdint>

// trunc(radians * 10430.378); NaN gives 0, values beyond 32 bits saturate.
int32_t LckRadToAngle(float radians);
float LckAngleToRad(int32_t angle);

// The graphics library's polynomial sine; the cosine is the sine of
// angle + 0x4000.
float LckSin16(int32_t angle);
float LckCos16(int32_t angle);
void LckSinCos16(float* outSin, float* outCos, int32_t angle);
// tanf(angle * 9.58738e-5).
float LckTan16(int32_t angle);
// trunc(atanf(x) * 10430.378) and trunc(acosf(x) * 10430.378).
int32_t LckAtan16(float x);
int32_t LckArcAngle16(float x);
// trunc(atan2(y, x) * 10430.378), atan2 in double precision.
int32_t LckAtan2_16(float y, float x);
// atan2(y, x) in radians, double precision rounded to float.
float LckAtan2(float y, float x);
// Radians in [-pi/2, pi/2] with the angle's sine, by quadrant.
float LckAngleFold(int32_t angle);
