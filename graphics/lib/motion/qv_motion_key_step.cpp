// Step and event samplers.
#include <cstring>

#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/lib/motion/qv_motion_key_search.h"
#include "graphics/lib/motion/qv_motion_settings.h"

// Returns stored key values without interpolation: each sampler finds the last key at or before x
// and copies its value, leaving out untouched for null or empty keys. The word and triple forms
// copy raw bytes, so integer and float channels can share them. Short layouts use the search that
// cuts x to a 16-bit frame.
void qvKeyStepInt(const QvMotionKeyWord* keys, int32_t count, float x, void* out) {
    if (keys == nullptr || count <= 0) return;
    std::memcpy(out, &keys[qvKeySearch(keys, count, x)].value, 4);
}

void qvKeyStepVec(const QvMotionKeyTriple* keys, int32_t count, float x, void* out) {
    if (keys == nullptr || count <= 0) return;
    std::memcpy(out, &keys[qvKeySearch(keys, count, x)].value, 12);
}

void qvKeyStepInt2(const QvMotionKeyWord* keys, int32_t count, float x, void* out) {
    qvKeyStepInt(keys, count, x, out);
}

void qvKeyStepInt3(const QvMotionKeyTriple* keys, int32_t count, float x, void* out) {
    qvKeyStepVec(keys, count, x, out);
}

void qvKeyStepShort(const QvMotionKeyShort* keys, int32_t count, float x, int16_t* out) {
    if (keys == nullptr || count <= 0) return;
    *out = keys[qvKeySearchShort(keys, count, x)].value;
}

void qvKeyStepShort3(const QvMotionKeyShort3* keys, int32_t count, float x, int16_t* out) {
    if (keys == nullptr || count <= 0) return;
    const QvMotionKeyShort3& k = keys[qvKeySearchShort(keys, count, x)];
    for (int c = 0; c < 3; ++c) out[c] = k.value[c];
}

// Cuts x to a signed 16-bit whole frame before an ordinary search: 12.9 looks up 12, so a key at
// 12.5 is not yet reached, and 40000 looks up -25536.
void qvKeyStepTrunc(const QvMotionKeyWord* keys, int32_t count, float x, int32_t* out) {
    if (keys == nullptr || count <= 0) return;
    *out = keys[qvKeySearch(keys, count, float(qvKeyShortFrame(x)))].value.i;
}

void qvKeyStepUV(const QvMotionKeyPair* keys, int32_t count, float x, float* out) {
    if (keys == nullptr || count <= 0) return;
    const QvMotionKeyPair& k = keys[qvKeySearch(keys, count, x)];
    out[0] = k.value[0];
    out[1] = k.value[1];
}

int qvKeyEvent(const QvMotionKeyWord* keys, int32_t count, float x, int32_t* out) {
    if (keys == nullptr || count <= 0) return 0;
    const QvMotionKeyWord& k = keys[qvKeySearch(keys, count, x)];
    // An event lapses once x is more than the shared end tolerance past its key: with a tolerance
    // of 1, a key at 10 still reports at x = 11 but not at 11.5.
    if (x > k.frame + qvMotionGetEndTolerance()) {
        *out = 0;
        return 0;
    }
    *out = k.value.i;
    return 1;
}
