// Linear samplers: float, integer and 16.16 fixed-point forms.
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/lib/motion/qv_motion_key_search.h"

namespace {

// The segment weight u of key k for frame x, or false at the last key or on
// a segment of length 0 (key k's value is used then).
template <class Key>
bool LinearWeight(const Key* keys, int32_t count, int32_t k, float x, float* u) {
    // Must precede the span, which reads keys[k + 1].
    if (k >= count - 1) return false;
    // Both differences are taken from key k+1, so u is the share of key k: for frames 10 and 20, x
    // = 12.5 gives -7.5 / -10 = 0.75. Before the first key u exceeds 1 (x = 5 gives 1.5) and the
    // line is extended; from the last key on, its value is held.
    const float span = float(keys[k].frame) - float(keys[k + 1].frame);
    if (span == 0.0f) return false;
    *u = (x - float(keys[k + 1].frame)) / span;
    return true;
}

// u weights a, the earlier key, so u = 1 gives a and u = 0 gives b.
float Lerp(float a, float b, float u) { return a * u + b * (1.0f - u); }

// 16.16 fixed-point weight f of key k, as for LinearWeight.
template <class Key>
bool FixedWeight(const Key* keys, int32_t count, int32_t k, float x, int64_t* f) {
    if (k >= count - 1) return false;
    // Whole frames are subtracted as integers. With frames 10 and 20, x = 12.5 yields f = 49152,
    // which is 0.75 * 65536.
    const int32_t span = int32_t(keys[k].frame) - int32_t(keys[k + 1].frame);
    if (span == 0) return false;
    *f = qvKeyTruncInt64((x - float(keys[k + 1].frame)) * 65536.0f / float(span));
    return true;
}

int16_t FixedLerp(int16_t a, int16_t b, int64_t f) {
    // The wrapped difference takes the short way round the 16-bit range. For a = 30000, b = -30000
    // it is -5536; with f = 49152 the product shifts down to -4152, and b plus that, -34152, wraps
    // to 31384, a quarter of the way from a.
    const int64_t d = qvKeyLow16(int32_t(a) - int32_t(b));
    // Beyond the segment d * f can leave 64 bits only for absurd frames;
    // keep the product in range.
    const int64_t limit = INT64_MAX / 32768;
    // d lies in -32768..32767, so with fc inside this limit the product fits 64 bits.
    const int64_t fc = f > limit ? limit : (f < -limit ? -limit : f);
    return qvKeyLow16(int64_t(b) + ((d * fc) >> 16));
}

}  // namespace

void qvKeyLinearFloat(const QvMotionKeyWord* keys, int32_t count, float x, float* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearch(keys, count, x);
    // Set only when LinearWeight returns true; the conditional below reads it in that case alone.
    float u;
    *out = LinearWeight(keys, count, k, x, &u) ? Lerp(keys[k].value.f, keys[k + 1].value.f, u)
                                                : keys[k].value.f;
}

void qvKeyLinearVec(const QvMotionKeyTriple* keys, int32_t count, float x, float* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearch(keys, count, x);
    float u;
    // One weight serves all three components, so the search and division run once.
    const bool between = LinearWeight(keys, count, k, x, &u);
    for (int c = 0; c < 3; ++c) {
        out[c] = between ? Lerp(keys[k].value.f[c], keys[k + 1].value.f[c], u) : keys[k].value.f[c];
    }
}

void qvKeyLinearUV(const QvMotionKeyPair* keys, int32_t count, float x, float* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearch(keys, count, x);
    float u;
    const bool between = LinearWeight(keys, count, k, x, &u);
    for (int c = 0; c < 2; ++c) {
        out[c] = between ? Lerp(keys[k].value[c], keys[k + 1].value[c], u) : keys[k].value[c];
    }
}

// Both values pass through float, which is exact only up to 2^24 in magnitude, and the result is
// cut toward zero: halfway from 0 to -3 gives -1. A held value is returned as the exact integer.
void qvKeyLinearInt(const QvMotionKeyWord* keys, int32_t count, float x, int32_t* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearch(keys, count, x);
    float u;
    *out = LinearWeight(keys, count, k, x, &u)
               ? qvKeyTruncInt(Lerp(float(keys[k].value.i), float(keys[k + 1].value.i), u))
               : keys[k].value.i;
}

void qvKeyLinearInt3(const QvMotionKeyTriple* keys, int32_t count, float x, int32_t* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearch(keys, count, x);
    float u;
    const bool between = LinearWeight(keys, count, k, x, &u);
    for (int c = 0; c < 3; ++c) {
        if (!between) {
            out[c] = keys[k].value.i[c];
            continue;
        }
        const int32_t b = keys[k + 1].value.i[c];
        // Unlike qvKeyLinearInt, this scales the wrapped integer difference, so nearby large
        // values keep their exact distance before the conversion to float.
        const int32_t d = int32_t(uint32_t(keys[k].value.i[c]) - uint32_t(b));
        out[c] = qvKeyTruncInt(float(b) + float(d) * u);
    }
}

// Truncates through 64 bits because qvKeyTruncInt would saturate values from 2147483648 up. The
// low 32 bits are kept, so an extended value of -1 becomes 4294967295.
void qvKeyLinearUnsigned(const QvMotionKeyWord* keys, int32_t count, float x, uint32_t* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearch(keys, count, x);
    float u;
    *out = LinearWeight(keys, count, k, x, &u)
               ? uint32_t(uint64_t(
                     qvKeyTruncInt64(Lerp(float(keys[k].value.u), float(keys[k + 1].value.u), u))))
               : keys[k].value.u;
}

void qvKeyLinearShort(const QvMotionKeyShort* keys, int32_t count, float x, int16_t* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearchShort(keys, count, x);
    int64_t f;
    *out = FixedWeight(keys, count, k, x, &f) ? FixedLerp(keys[k].value, keys[k + 1].value, f)
                                               : keys[k].value;
}

void qvKeyLinearShort3(const QvMotionKeyShort3* keys, int32_t count, float x, int16_t* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearchShort(keys, count, x);
    int64_t f;
    const bool between = FixedWeight(keys, count, k, x, &f);
    for (int c = 0; c < 3; ++c) {
        out[c] = between ? FixedLerp(keys[k].value[c], keys[k + 1].value[c], f) : keys[k].value[c];
    }
}
