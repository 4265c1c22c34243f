#include "graphics/lib/model/qv_vertex_decode.h"

namespace {
constexpr float kByteScale = 0.007843138f;     // 2/255
constexpr float kShortScale = 0.000030518044f;  // 2/65535
}  // namespace

float* qvDecodeNormalsByte(float* out, const int8_t* in, int n) {
    for (int i = 0; i < 3 * n; ++i) *out++ = (float(in[i]) + 0.5f) * kByteScale;
    return out;
}

float* qvDecodeNormalsShort(float* out, const int16_t* in, int n) {
    for (int i = 0; i < 3 * n; ++i) *out++ = (float(in[i]) + 0.5f) * kShortScale;
    return out;
}

float* qvDecodePositionsShort4(float* out, const int16_t* in, int n) {
    for (int i = 0; i < n; ++i, in += 4) {
        const float w = float(in[3]);
        *out++ = float(in[0]) / w;
        *out++ = float(in[1]) / w;
        *out++ = float(in[2]) / w;
    }
    return out;
}
