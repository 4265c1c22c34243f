// Key search shared by the motion key samplers.
#pragma once

#include <cmath>
#include <cstdint>

// The last key whose frame is at most x, or 0 when x lies before the second
// key (also for a NaN x). count >= 1.
template <class Key>
int32_t qvKeySearch(const Key* keys, int32_t count, float x) {
    uint32_t lo = 0, hi = uint32_t(count);
    while (hi - lo > 1) {
        const uint32_t mid = (lo + hi) / 2;
        if (x >= float(keys[mid].frame)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return int32_t(lo);
}

// x truncated toward zero, saturated to the 32-bit range (NaN gives 0).
inline int32_t qvKeyTruncInt(float x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0f) return INT32_MAX;
    if (x <= -2147483648.0f) return INT32_MIN;
    return int32_t(x);
}

// The search frame of short-frame layouts: truncated, then taken as a signed
// 16-bit value.
inline int16_t qvKeyShortFrame(float x) { return int16_t(uint16_t(uint32_t(qvKeyTruncInt(x)))); }

// Search of short-frame layouts.
template <class Key>
int32_t qvKeySearchShort(const Key* keys, int32_t count, float x) {
    const int32_t xi = qvKeyShortFrame(x);
    uint32_t lo = 0, hi = uint32_t(count);
    while (hi - lo > 1) {
        const uint32_t mid = (lo + hi) / 2;
        if (xi >= keys[mid].frame) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return int32_t(lo);
}

// Sign-extended low 16 bits of an integer.
inline int16_t qvKeyLow16(int64_t v) { return int16_t(uint16_t(uint64_t(v))); }

// Truncated toward zero, saturated to the 64-bit range (NaN gives 0).
inline int64_t qvKeyTruncInt64(float x) {
    if (std::isnan(x)) return 0;
    if (x >= 9.2233720e18f) return INT64_MAX;
    if (x <= -9.2233720e18f) return INT64_MIN;
    return int64_t(x);
}
