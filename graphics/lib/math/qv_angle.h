// Integer angles and the library's trigonometry.
//
// A QvAngle counts 1/65536 of a full turn (0x4000 is a right angle). The
// polynomial sine and cosine use only the low 16 bits, so angles wrap modulo
// 65536 there; the functions built on the C maths library convert the whole
// signed value.
#pragma once

#include <cstdint>

using QvAngle = int32_t;

// radians = (float)angle * kQvAngleToRad
constexpr float kQvAngleToRad = 9.58738e-5f;
// angle = radians * kQvRadToAngle, truncated toward zero
constexpr float kQvRadToAngle = 10430.378f;

// Radians (float) to angle units, truncated toward zero. NaN gives 0 and
// values beyond the 32-bit range saturate.
QvAngle qvRadToAngle(float radians);
float qvAngleToRad(QvAngle angle);

// Polynomial sine and cosine, no library calls.
// Quadrant reduction; both values.
void qvSinCos(float* outSin, float* outCos, QvAngle angle);
// Octant reduction; both values; returns the residual angle, the signed
// distance from the nearest quarter turn (-0x2000 .. 0x1FFF).
int32_t qvSinCosCore(QvAngle angle, float* outSin, float* outCos);
float qvSinCore(QvAngle angle);
float qvCosCore(QvAngle angle);

// Angle-unit trigonometry through the C maths library.
float qvSin(QvAngle angle);
float qvCos(QvAngle angle);
float qvTan(QvAngle angle);
float qvCsc(QvAngle angle);
float qvSec(QvAngle angle);
float qvCot(QvAngle angle);  // from the quadrant polynomials
float qvSinh(QvAngle angle);
float qvCosh(QvAngle angle);
float qvTanh(QvAngle angle);
float qvCoth(QvAngle angle);
float qvCsch(QvAngle angle);
float qvSech(QvAngle angle);
QvAngle qvAsin(float x);
QvAngle qvAcos(float x);
QvAngle qvAtan(float x);
QvAngle qvAcot(float x);
QvAngle qvAsec(float x);
QvAngle qvAcsc(float x);
QvAngle qvAsinh(float x);
QvAngle qvAcosh(float x);
QvAngle qvAcoth(float x);
QvAngle qvAtan2(float y, float x);

// The same set in radians.
float qvSinRad(float r);
float qvCosRad(float r);
float qvCscRad(float r);
float qvSecRad(float r);
float qvSinhRad(float r);
float qvCoshRad(float r);
float qvTanhRad(float r);
float qvCothRad(float r);
float qvCschRad(float r);
float qvSechRad(float r);
float qvAsinRad(float x);
float qvAcosRad(float x);
float qvAtanRad(float x);
float qvAcotRad(float x);
float qvAsecRad(float x);
float qvAcscRad(float x);
float qvAsinhRad(float x);
float qvAcoshRad(float x);
float qvAcothRad(float x);
float qvAtan2Rad(float y, float x);
