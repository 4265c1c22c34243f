// Scalar helpers of the graphics library: roots, powers, rounding, byte
// swapping, block copy and clear.
#pragma once

#include <cstddef>
#include <cstdint>

float qvAbs(float x);
float qvSqrt(float x);
float qvRsqrt(float x);
float qvHypot(float a, float b);  // double precision, rounded to float
float qvPow(float a, float b);
float qvExp(float x);
float qvLog(float x);
float qvLog10(float x);
float qvLog2(float x);
float qvTrunc(float x);      // toward zero
float qvRoundAway(float x);  // away from zero
float qvFrac(float x);       // x - qvTrunc(x), keeps the sign of x
float qvFmod(float a, float b);
float qvSqrtSigned(float x);  // x >= 0 ? sqrt(x) : -sqrt(-x)
float qvRsqrtCore(float x);   // 1 / sqrt(x) in double precision

// Reads a 32-bit word at in, stores it byte-reversed at out and returns the
// reversed value. Neither pointer needs alignment.
uint32_t qvSwap32(void* out, const void* in);
// Reads a 16-bit word at in, stores it byte-reversed at out; returns out.
void* qvSwap16(void* out, const void* in);

void qvMemCopy(void* dst, const void* src, size_t bytes);
void qvMemClear(void* dst, size_t bytes);
// n 16-byte vectors (n * 16 bytes).
void qvMemCopyVec(void* dst, const void* src, size_t n);
void qvMemClearVec(void* dst, size_t n);
// n floats (n * 4 bytes).
void qvMemCopyFloats(float* dst, const float* src, size_t n);
void qvMemClearFloats(float* dst, size_t n);
