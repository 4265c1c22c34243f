// Vectors of the graphics library: three-float vectors and points, 16-byte
// four-float vectors, and their arithmetic.
//
// Two families compute the same things: the interface set (qvVec...) that
// most code uses, and the point family (qvPoint...) plus the core operators
// (names ending in C) that the drawing core uses.
#pragma once

#include <cstdint>
#include <type_traits>

struct QvVector {
    float x, y, z;
};

struct QvVector4 {
    float x, y, z, w;
};

static_assert(sizeof(QvVector) == 12 && std::is_standard_layout_v<QvVector>);
static_assert(sizeof(QvVector4) == 16 && std::is_standard_layout_v<QvVector4>);

// Set, copy, clear.
void qvVecSet(QvVector* v, float x, float y, float z);
void qvPointSet(QvVector* v, float x, float y, float z);
void qvVecCopy(QvVector* dst, const QvVector* src);
void qvPointCopy(QvVector* dst, const QvVector* src);
void qvVec4Copy(QvVector4* dst, const QvVector4* src);
void qvVecZero(QvVector* v);
void qvVec4Zero(QvVector4* v);
void qvVec4ZeroC(QvVector4* v);
void qvVec2Set(float* p, float a, float b);     // two floats
void qvVec2Copy(float* dst, const float* src);  // two floats

// out = a + b; with b null, out = a + out.
void qvVecAdd(QvVector* out, const QvVector* a, const QvVector* b);
// out = a - b; with b null, out = out - a.
void qvVecSub(QvVector* out, const QvVector* a, const QvVector* b);
// out = in * s; with in null, out = out * s.
void qvVecScale(QvVector* out, float s, const QvVector* in);
// out = b * t + a * (1 - t).
void qvVecLerp(QvVector* out, const QvVector* a, const QvVector* b, float t);
// out = a x b; with b null, out = out x a. Any operand may alias out.
void qvVecCross(QvVector* out, const QvVector* a, const QvVector* b);
// Accumulated in double precision.
float qvVecDot(const QvVector* a, const QvVector* b);
float qvVecLength(const QvVector* v);
float qvVecLength3(const QvVector* v);
// out = p / |p| with p = in (or out when in is null). A vector whose squared
// length is 0, exactly 1 or not a number is copied to out unchanged.
void qvVecNormalize(QvVector* out, const QvVector* in);
void qvVecNormalizeSelf(QvVector* v);
void qvVecNormalizeSelf3(QvVector* v);

// Point family (float arithmetic).
void qvPointAdd(QvVector* out, const QvVector* a, const QvVector* b);
void qvPointDiff(QvVector* out, const QvVector* a, const QvVector* b);
void qvPointAddScaled(QvVector* out, const QvVector* a, const QvVector* b, float s);
void qvPointScale(QvVector* out, const QvVector* v, float s);
void qvPointCross(QvVector* out, const QvVector* a, const QvVector* b);
float qvPointDot(const QvVector* a, const QvVector* b);
float qvPointLength(const QvVector* v);
float qvPointDistance(const QvVector* a, const QvVector* b);
float qvPointLengthSq(const QvVector* v);
float qvPointDistanceSq(const QvVector* a, const QvVector* b);  // double accumulation
// out = in / |in|, returns 1; a zero (or not-a-number) squared length gives
// (0, 0, 0) and returns 0.
int qvPointNormalize(QvVector* out, const QvVector* in);

// In-place operators; each returns the new value of v. Division by a scalar
// multiplies by its reciprocal; zero divisors give infinities as float
// arithmetic does.
QvVector qvVecAddSelf(QvVector* v, const QvVector* a);
QvVector qvVecSubSelf(QvVector* v, const QvVector* a);
QvVector qvVecMulSelf(QvVector* v, const QvVector* a);  // component-wise
QvVector qvVecDivSelf(QvVector* v, const QvVector* a);  // component-wise
QvVector qvVecScaleSelf(QvVector* v, float s);
QvVector qvVecDivScalarSelf(QvVector* v, float s);
QvVector qvVecAddXYZ(QvVector* v, float x, float y, float z);
QvVector qvVecSubXYZ(QvVector* v, float x, float y, float z);
QvVector qvVecMulXYZ(QvVector* v, float x, float y, float z);
QvVector qvVecDivXYZ(QvVector* v, float x, float y, float z);

// Value-returning operators.
QvVector qvVecSum(const QvVector* a, const QvVector* b);
QvVector qvVecDifference(const QvVector* a, const QvVector* b);
QvVector qvVecProduct(const QvVector* a, const QvVector* b);  // component-wise
QvVector qvVecScaled(const QvVector* v, float s);
QvVector qvVecQuotient(const QvVector* a, const QvVector* b);  // component-wise
QvVector qvVecDivided(const QvVector* v, float s);
QvVector qvVecNegated(const QvVector* v);

// Core operators: value forms, and in-place forms that return v.
QvVector qvVecSumC(const QvVector* a, const QvVector* b);
QvVector qvVecDiffC(const QvVector* a, const QvVector* b);
QvVector qvVecScaledC(const QvVector* v, float s);
QvVector* qvVecAddToC(QvVector* v, const QvVector* a);
QvVector* qvVecSubFromC(QvVector* v, const QvVector* a);
QvVector* qvVecScaleByC(QvVector* v, float s);
