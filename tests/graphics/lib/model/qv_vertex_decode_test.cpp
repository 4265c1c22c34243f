#include "graphics/lib/model/qv_vertex_decode.h"

#include <gtest/gtest.h>

namespace {

TEST(VertexDecode, ByteAndShortVectors) {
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
    const int16_t in[] = {10, -20, 30, 10, 7, 8, 9, 1};
    float out[6] = {};
    EXPECT_EQ(qvDecodePositionsShort4(out, in, 2), out + 6);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], -2.0f);
    EXPECT_FLOAT_EQ(out[2], 3.0f);
    EXPECT_FLOAT_EQ(out[5], 9.0f);
}

}  // namespace
