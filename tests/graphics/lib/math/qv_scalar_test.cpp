/*
 * Checks the scalar helpers on small inputs with known results: rounding, roots, powers and
 * logarithms, byte swaps, and block copy or clear. The block tests look at values just past the
 * target, because the helpers take counts in different units and a wrong unit would spill over.
 */
#include "graphics/lib/math/qv_scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(QvScalar, RoundingFamily) {
    const struct {
        float x, trunc, away, frac;
    } cases[] = {
        {-2.5f, -2.0f, -3.0f, -0.5f}, {2.5f, 2.0f, 3.0f, 0.5f}, {-2.25f, -2.0f, -3.0f, -0.25f},
        {0.0f, 0.0f, 0.0f, 0.0f},     {3.0f, 3.0f, 3.0f, 0.0f}, {-3.0f, -3.0f, -3.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // Rounding away moves to the next whole number at any fraction: -2.25 gives -3. The
        // fraction keeps the sign of x, so trunc + frac returns x.
        EXPECT_EQ(qvTrunc(c.x), c.trunc) << c.x;
        EXPECT_EQ(qvRoundAway(c.x), c.away) << c.x;
        EXPECT_EQ(qvFrac(c.x), c.frac) << c.x;
    }
    // The remainder takes the sign of the dividend: -7 = 3 * -2 - 1.
    EXPECT_EQ(qvFmod(-7.0f, 3.0f), -1.0f);
    EXPECT_EQ(qvFmod(7.0f, -3.0f), 1.0f);
}

TEST(QvScalar, RootsPowersAndLogs) {
    EXPECT_EQ(qvSqrtSigned(-4.0f), -2.0f);
    EXPECT_EQ(qvSqrtSigned(0.0f), 0.0f);
    EXPECT_EQ(qvSqrtSigned(9.0f), 3.0f);
    EXPECT_EQ(qvSqrt(16.0f), 4.0f);
    EXPECT_EQ(qvRsqrt(4.0f), 0.5f);
    EXPECT_EQ(qvRsqrtCore(4.0f), 0.5f);
    EXPECT_EQ(qvAbs(-1.5f), 1.5f);
    EXPECT_EQ(qvHypot(3.0f, 4.0f), 5.0f);
    EXPECT_EQ(qvPow(2.0f, 10.0f), 1024.0f);
    EXPECT_NEAR(qvExp(1.0f), 2.7182817f, 1e-6);
    EXPECT_NEAR(qvLog(std::exp(2.0f)), 2.0f, 1e-6);
    EXPECT_NEAR(qvLog10(1000.0f), 3.0f, 1e-6);
    EXPECT_NEAR(qvLog2(8.0f), 3.0f, 1e-6);
}

TEST(QvScalar, ByteSwapsNeedNoAlignment) {
    const uint8_t in[6] = {0xEE, 0x01, 0x02, 0x03, 0x04, 0xEE};
    uint8_t out[6] = {};
    // The return value is the swapped word as memory holds it, so it is compared with the four
    // stored bytes.
    const uint32_t v = qvSwap32(out + 1, in + 1);
    const uint8_t want32[4] = {0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(std::memcmp(out + 1, want32, 4), 0);
    uint32_t stored;
    std::memcpy(&stored, out + 1, 4);
    EXPECT_EQ(v, stored);
    uint8_t out16[3] = {};
    EXPECT_EQ(qvSwap16(out16 + 1, in + 1), out16 + 1);
    EXPECT_EQ(out16[1], 0x02);
    EXPECT_EQ(out16[2], 0x01);
}

TEST(QvScalar, BlockCopyAndClearCoverExactlyTheirBytes) {
    float a[12], b[12];
    for (int i = 0; i < 12; ++i) a[i] = float(i + 1), b[i] = -1.0f;
    // The Vec forms count blocks of 4 floats, the Floats forms count floats and the plain forms
    // count bytes.
    qvMemCopyVec(b, a, 2);  // 8 floats
    EXPECT_EQ(b[7], 8.0f);
    EXPECT_EQ(b[8], -1.0f);
    qvMemClearFloats(b, 3);
    EXPECT_EQ(b[2], 0.0f);
    EXPECT_EQ(b[3], 4.0f);
    qvMemClearVec(b + 4, 1);
    EXPECT_EQ(b[7], 0.0f);
    EXPECT_EQ(b[8], -1.0f);
    qvMemCopyFloats(b + 8, a, 2);
    EXPECT_EQ(b[9], 2.0f);
    EXPECT_EQ(b[10], -1.0f);
    qvMemCopy(b, a + 10, 8);
    EXPECT_EQ(b[0], 11.0f);
    EXPECT_EQ(b[1], 12.0f);
    qvMemClear(b, 4);
    EXPECT_EQ(b[0], 0.0f);
    EXPECT_EQ(b[1], 12.0f);
}

}  // namespace
