/*
 * Turns packed or float vertex attributes into float triples. The array decoders share one
 * stepping loop and differ only in the element size and converter they hand it, while the
 * single-element decoders choose the same converters by GL type, so both routes give identical
 * values.
 */
#include "graphics/lib/model/qv_vertex_decode.h"

#include <cstring>

#include "graphics/lib/model/qv_object.h"

namespace {
constexpr float kByteScale = 0.007843138f;     // 2/255
constexpr float kShortScale = 0.000030518044f;  // 2/65535

// Copying the bytes lets a value sit at any address, as an arbitrary stride may leave it
// unaligned.
template <class T>
T Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Calls f(out, element) for n elements of `size` bytes at `in`, stepping by
// stride (0: size).
template <class F>
float* Each(float* out, const void* in, int n, int32_t stride, int32_t size, F f) {
    const uint8_t* p = static_cast<const uint8_t*>(in);
    const int32_t step = stride != 0 ? stride : size;
    for (int i = 0; i < n; ++i, p += step, out += 3) f(out, p);
    return out;
}

// The half step makes the range symmetric: -128 gives -127.5 * 2/255 = -1 and 127 gives 1, but 0
// becomes about 0.0039.
void Byte3(float* out, const uint8_t* p) {
    for (int c = 0; c < 3; ++c) out[c] = (float(int8_t(p[c])) + 0.5f) * kByteScale;
}
void Short3(float* out, const uint8_t* p) {
    for (int c = 0; c < 3; ++c) out[c] = (float(Load<int16_t>(p + 2 * c)) + 0.5f) * kShortScale;
}
// The fourth short is a divisor shared by the element: (200, -100, 50, 100) gives (2, -1, 0.5).
void Short4(float* out, const uint8_t* p) {
    const float w = float(Load<int16_t>(p + 6));
    for (int c = 0; c < 3; ++c) out[c] = float(Load<int16_t>(p + 2 * c)) / w;
}
void Float3(float* out, const uint8_t* p) { std::memcpy(out, p, 12); }
}  // namespace

float* qvDecodeNormalsByte(float* out, const int8_t* in, int n, int32_t stride) {
    return Each(out, in, n, stride, 3, Byte3);
}

float* qvDecodeNormalsShort(float* out, const int16_t* in, int n, int32_t stride) {
    return Each(out, in, n, stride, 6, Short3);
}

float* qvDecodePositionsShort4(float* out, const int16_t* in, int n, int32_t stride) {
    return Each(out, in, n, stride, 8, Short4);
}

float* qvDecodeFloat3(float* out, const float* in, int n, int32_t stride) {
    return Each(out, in, n, stride, 12, Float3);
}

void qvDecodeVector(float out[3], const void* in, uint32_t type) {
    const uint8_t* p = static_cast<const uint8_t*>(in);
    if (type == QV_GL_BYTE) {
        Byte3(out, p);
    } else if (type == QV_GL_SHORT) {
        Short3(out, p);
    } else {
        Float3(out, p);
    }
}

// Shorts here are quadruples, so 8 bytes are read, against 6 in qvDecodeVector.
void qvDecodePosition(float out[3], const void* in, uint32_t type) {
    const uint8_t* p = static_cast<const uint8_t*>(in);
    if (type == QV_GL_SHORT) {
        Short4(out, p);
    } else {
        Float3(out, p);
    }
}
