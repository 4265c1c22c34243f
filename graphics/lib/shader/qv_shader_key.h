// Variant keys: the 75-bit packed form of a variant's options, as four words
// (word 0 least significant), and the key's text form used in file names.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/lib/shader/qv_shader_options.h"

struct QvShaderKey {
    uint32_t words[4];
};

// Each field is stored as (value - bias) cut to its width, so a value outside
// the field's range never reaches another field.
QvShaderKey qvShaderMakeKey(const QvShaderOptions* options);
QvShaderOptions qvShaderKeyDecode(const QvShaderKey& key);

// Key order: the 16-byte little-endian images compared as unsigned bytes
// (on this little-endian machine, the in-memory images).
inline int32_t qvShaderKeyCompare(const QvShaderKey& a, const QvShaderKey& b) {
    static_assert(sizeof(QvShaderKey) == 16);
    return std::memcmp(&a, &b, sizeof a);
}
inline bool qvShaderKeyEqual(const QvShaderKey& a, const QvShaderKey& b) {
    return qvShaderKeyCompare(a, b) == 0;
}

// 32 lowercase hexadecimal digits, word 3 first, and a terminating zero.
inline constexpr int kQvShaderKeyTextBytes = 33;
void qvShaderKeyText(char out[kQvShaderKeyTextBytes], const QvShaderKey& key);

// Keys of the simple-primitive variants.
QvShaderKey qvShaderPrimKey(int32_t textured);
QvShaderKey qvShaderLitPrimKey(int32_t lit, int32_t textured, int32_t sphere);
