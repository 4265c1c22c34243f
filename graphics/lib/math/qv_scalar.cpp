/*
 * Stateless wrappers over the standard maths and memory calls, with logic of their own mainly in
 * rounding, the signed root and byte swapping; the quaternion code takes its core roots from here.
 */
#include "graphics/lib/math/qv_scalar.h"

#include <cmath>
#include <cstring>

float qvAbs(float x) { return std::fabs(x); }
float qvSqrt(float x) { return std::sqrt(x); }
float qvRsqrt(float x) { return 1.0f / std::sqrt(x); }
float qvHypot(float a, float b) { return float(std::hypot(double(a), double(b))); }
float qvPow(float a, float b) { return std::pow(a, b); }
float qvExp(float x) { return std::exp(x); }
float qvLog(float x) { return std::log(x); }
float qvLog10(float x) { return std::log10(x); }
float qvLog2(float x) { return std::log(x) / std::log(2.0f); }
// Flooring the magnitude is what rounds toward zero: -2.7 gives -2, where a plain floor gives -3.
float qvTrunc(float x) { return x >= 0.0f ? std::floor(x) : -std::floor(-x); }
float qvRoundAway(float x) { return x >= 0.0f ? std::ceil(x) : -std::ceil(-x); }
// Adding this to qvTrunc restores x: -2.7 splits into -2 and about -0.7.
float qvFrac(float x) { return x - qvTrunc(x); }
float qvFmod(float a, float b) { return std::fmod(a, b); }

// Negative input yields a negative root instead of NaN: -4 gives -2.
float qvSqrtSigned(float x) {
    if (x >= 0.0f) return std::sqrt(x);
    return float(-std::sqrt(-double(x)));
}

float qvRsqrtCore(float x) { return float(1.0 / std::sqrt(double(x))); }

uint32_t qvSwap32(void* out, const void* in) {
    uint32_t v;
    // Going through a local copy lets in and out be the same address.
    std::memcpy(&v, in, sizeof v);
    v = __builtin_bswap32(v);
    std::memcpy(out, &v, sizeof v);
    return v;
}

void* qvSwap16(void* out, const void* in) {
    uint16_t v;
    std::memcpy(&v, in, sizeof v);
    v = __builtin_bswap16(v);
    std::memcpy(out, &v, sizeof v);
    return out;
}

// memmove is used so that source and destination may overlap.
void qvMemCopy(void* dst, const void* src, size_t bytes) { std::memmove(dst, src, bytes); }
void qvMemClear(void* dst, size_t bytes) { std::memset(dst, 0, bytes); }
void qvMemCopyVec(void* dst, const void* src, size_t n) { std::memmove(dst, src, n * 16); }
void qvMemClearVec(void* dst, size_t n) { std::memset(dst, 0, n * 16); }
void qvMemCopyFloats(float* dst, const float* src, size_t n) {
    std::memmove(dst, src, n * sizeof(float));
}
void qvMemClearFloats(float* dst, size_t n) { std::memset(dst, 0, n * sizeof(float)); }
