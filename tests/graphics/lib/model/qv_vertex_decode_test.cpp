/*
 * Decodes small hand-made vertex arrays into floats and compares the results with values worked
 * out by hand. Each decoder writes three tightly packed floats per vertex, and the tests of packed
 * input also check the returned pointer, which is one past the last float written.
 */
#include "graphics/lib/model/qv_vertex_decode.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(VertexDecode, ByteAndShortVectors) {
    // The expected floats fit (2c + 1) / 255: 127 gives 255/255, -128 gives -255/255 and 0 gives
    // 1/255. The shorts below follow the same rule over 65535.
    const int8_t bytes[] = {127, -128, 0, 1, 2, 3};
    float out[6] = {};
    EXPECT_EQ(qvDecodeNormalsByte(out, bytes, 2), out + 6);
    EXPECT_NEAR(out[0], 1.0f, 1e-6f);
    EXPECT_NEAR(out[1], -1.0f, 1e-6f);
    EXPECT_NEAR(out[2], 0.0039216f, 1e-7f);  // byte 0 is not 0

    const int16_t shorts[] = {32767, -32768, 0};
    EXPECT_EQ(qvDecodeNormalsShort(out, shorts, 1), out + 3);
    EXPECT_NEAR(out[0], 1.0f, 1e-6f);
    EXPECT_NEAR(out[1], -1.0f, 1e-6f);
    EXPECT_NEAR(out[2], 0.0000152590f, 1e-10f);  // not 0 either
}

TEST(VertexDecode, ShortPositionsDivideByW) {
    // The fourth short of each vertex is the divisor: 10/10, -20/10, 30/10, then 7, 8, 9 over 1.
    const int16_t in[] = {10, -20, 30, 10, 7, 8, 9, 1};
    float out[6] = {};
    EXPECT_EQ(qvDecodePositionsShort4(out, in, 2), out + 6);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], -2.0f);
    EXPECT_FLOAT_EQ(out[2], 3.0f);
    EXPECT_FLOAT_EQ(out[5], 9.0f);
}

TEST(VertexDecode, StrideStepsOverInterleavedData) {
    // Two vertices of {byte normal, pad, short4 position, float3}: 3 + 1 + 8 + 12 bytes.
    uint8_t block[48] = {};
    const int8_t n[2][3] = {{127, 0, -128}, {-128, 127, 0}};
    const int16_t p[2][4] = {{2, 4, 6, 2}, {9, 3, 0, 3}};
    const float f[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int v = 0; v < 2; ++v) {
        std::memcpy(block + 24 * v, n[v], 3);
        std::memcpy(block + 24 * v + 4, p[v], 8);
        std::memcpy(block + 24 * v + 12, f[v], 12);
    }
    float out[6];
    // The stride of 24 counts bytes from one vertex to the next, whatever the pointer type. The
    // output stays packed, so out[3] begins vertex 1.
    qvDecodeNormalsByte(out, reinterpret_cast<const int8_t*>(block), 2, 24);
    EXPECT_NEAR(out[3], -1.0f, 1e-6f);
    EXPECT_NEAR(out[4], 1.0f, 1e-6f);
    qvDecodePositionsShort4(out, reinterpret_cast<const int16_t*>(block + 4), 2, 24);
    EXPECT_FLOAT_EQ(out[3], 3.0f);
    EXPECT_FLOAT_EQ(out[4], 1.0f);
    qvDecodeFloat3(out, reinterpret_cast<const float*>(block + 12), 2, 24);
    EXPECT_FLOAT_EQ(out[3], 4.0f);
    EXPECT_FLOAT_EQ(out[5], 6.0f);
}

}  // namespace
