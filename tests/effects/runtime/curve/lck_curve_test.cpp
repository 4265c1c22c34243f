/*
 * Checks the curve helpers and the random table against values worked out by hand. The curve
 * functions are called with plain numbers and compared within small tolerances, with zero lengths,
 * range ends and signed zeros among the inputs. The random table keeps cursors between calls, so
 * its test resets them before and after use.
 */
#include "effects/runtime/curve/lck_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "effects/runtime/curve/lck_rand_table.h"

namespace {

// Kind 1 follows a sine: half way gives sin 45 = 0.7071, or 1 - cos 45 = 0.2929 with the flag.
// Kind 2 raises to the exponent: 0.5^2 = 0.25 with the flag, 1 - 0.5^2 = 0.75 without. Kind 7 at 2
// of 10 gives 1 - 0.8^3.
TEST(LckCurveTest, EaseKinds) {
    struct Case {
        int32_t kind;
        float x, length;
        int32_t flag;
        float exponent, expected;
    };
    const Case cases[] = {
        {0, 5.0f, 10.0f, 0, 1.0f, 0.5f},  {1, 10.0f, 10.0f, 0, 1.0f, 1.0f},
        {1, 10.0f, 10.0f, 1, 1.0f, 1.0f}, {1, 5.0f, 10.0f, 0, 1.0f, 0.70710677f},
        {1, 5.0f, 10.0f, 1, 1.0f, 0.29289323f}, {2, 5.0f, 10.0f, 1, 2.0f, 0.25f},
        {2, 5.0f, 10.0f, 0, 2.0f, 0.75f}, {7, 2.0f, 10.0f, 0, 3.0f, 1.0f - 0.512f},
        {0, 3.0f, 0.0f, 0, 1.0f, 1.0f},  // a zero length is a finished window
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LckEase(c.kind, c.x, c.length, c.flag, c.exponent), c.expected, 1e-4f)
            << c.kind << " " << c.x << " " << c.flag;
    }
}

TEST(LckCurveTest, WrapLimitsAndClamps) {
    struct Case {
        float a, lo, hi;
        int32_t mode;
        float expected;
    };
    const Case cases[] = {{12, 0, 10, 2, 2},  {-3, 0, 10, 2, 7},  {-3, 0, 10, 1, 0},
                          {10, 0, 10, 1, 10}, {10, 0, 10, 2, 10}, {25, 5, 10, 2, 5},
                          {-3, 0, 10, 0, -3}, {7, 5, 5, 2, 5},    {4, 2, 6, 1, 4}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(LckWrapValue(c.a, c.lo, c.hi, c.mode), c.expected)
            << c.a << " in " << c.lo << ".." << c.hi << " mode " << c.mode;
    }
    float v[4] = {-0.5f, 0.25f, 2.0f, -0.0f};
    LckClamp01x4(v);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[1], 0.25f);
    EXPECT_EQ(v[2], 1.0f);
    EXPECT_TRUE(std::signbit(v[3]));  // -0 is not below 0
    // Unlike the plain clamp, this one also turns -0 into +0.
    LckClamp01x4Sign(v);
    EXPECT_FALSE(std::signbit(v[3]));
    float s[4] = {-3.0f, 0.5f, 1.5f, -1.0f};
    LckClampSigned1x4(s);
    EXPECT_EQ(s[0], -1.0f);
    EXPECT_EQ(s[1], 0.5f);
    EXPECT_EQ(s[2], 1.0f);
    EXPECT_EQ(s[3], -1.0f);
    EXPECT_EQ(LckMapKind(5), 5);
    EXPECT_EQ(LckMapKind(7), 3);
    EXPECT_EQ(LckMapKind(-4), 3);
}

// A phase of 0x10000 is a full turn, so 0x4000 is a quarter and -0x14000 is -1.25 turns, where the
// sine is -1. With amplitude 2 and centre 0.5, the peak is 2.5 and the trough -1.5.
TEST(LckCurveTest, WaveFoldsItsAngleWithItsSign) {
    struct Case {
        float period;
        int32_t phase;
        float t, expected;
    };
    const Case cases[] = {
        {4.0f, 0, 1.0f, 1.0f},          // a quarter period
        {4.0f, 0, 3.0f, -1.0f},         // three quarters
        {4.0f, 0, 5.0f, 1.0f},          // past a whole turn
        {4.0f, 0, -1.0f, -1.0f},        // negative times keep their sign
        {4.0f, 0x4000, 0.0f, 1.0f},     // the phase alone
        {0.0f, 0x4000, 7.0f, 1.0f},     // no period: the phase
        {4.0f, -0x14000, 0.0f, -1.0f},  // beyond a turn below zero
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LckWave(c.period, c.phase, 2.0f, 0.5f, c.t), c.expected * 2.0f + 0.5f, 1e-3f)
            << c.period << " " << c.phase << " " << c.t;
    }
}

TEST(LckCurveTest, OneValueCurvesMeetTheirEnds) {
    for (float s : {0.0f, 1.0f}) {
        const float end = s == 0.0f ? 2.0f : 9.0f;
        EXPECT_FLOAT_EQ(LckBezier3(2.0f, 5.0f, -1.0f, 9.0f, s), end);
        EXPECT_FLOAT_EQ(LckBezier2(2.0f, 5.0f, 9.0f, s), end);
        EXPECT_FLOAT_EQ(LckHermite1(2.0f, 9.0f, 4.0f, -4.0f, s), end);
    }
    EXPECT_FLOAT_EQ(LckBezier2(0.0f, 1.0f, 0.0f, 0.5f), 0.5f);
    // The curve passes through 1, 4 and 9 at 0, 1 and 2, so at 3 it goes on to 16.
    EXPECT_FLOAT_EQ(LckQuadThrough(1.0f, 4.0f, 9.0f, 3.0f), 16.0f);  // (a + 1)^2
    // Over a segment of length 4: the ends, the slope at the start.
    EXPECT_FLOAT_EQ(LckHermite(0.0f, 4.0f, 10.0f, 2.0f, 1.5f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(LckHermite(4.0f, 4.0f, 10.0f, 2.0f, 1.5f, 0.0f), 10.0f);
    // The slope is per unit of x, not per segment: 0.001 * 1.5 = 0.0015.
    EXPECT_NEAR(LckHermite(0.001f, 4.0f, 10.0f, 2.0f, 1.5f, 0.0f) - 2.0f, 0.0015f, 1e-5f);
    EXPECT_FLOAT_EQ(LckLinear(1.0f, 4.0f, 10.0f, 2.0f), 4.0f);
    // A zero length gives the start value here, whereas LckEase treats it as finished.
    EXPECT_FLOAT_EQ(LckLinear(1.0f, 0.0f, 10.0f, 2.0f), 2.0f);
}

TEST(LckRandTableTest, APermutationReadByIndexAndCursors) {
    std::set<int> values;
    for (int32_t i = 0; i < 256; ++i) values.insert(LckRandByte(i));
    // 256 different values from 256 indices: no entry repeats.
    EXPECT_EQ(values.size(), 256u);
    EXPECT_EQ(LckRandByte(0), 6);
    EXPECT_EQ(LckRandByte(256), 6);  // the index wraps
    EXPECT_EQ(LckRandByte(255), 32);
    EXPECT_EQ(LckRandByte(-1), 32);
    // Entry 1 is 128, and 128 / 256 = 0.5.
    EXPECT_FLOAT_EQ(LckRandUnit(1), 0.5f);

    LckRandResetCursors();
    EXPECT_EQ(LckRandNextByte(), 128);  // the cursor moves first
    EXPECT_EQ(LckRandNextByte(), 80);
    EXPECT_FLOAT_EQ(LckRandNextUnit(), 0.5f);  // its own cursor
    // Two bytes were taken before, so these bring the byte cursor to entry 254.
    for (int i = 0; i < 252; ++i) LckRandNextByte();
    EXPECT_EQ(LckRandNextByte(), 32);  // entry 255
    EXPECT_EQ(LckRandNextByte(), 6);   // wrapped to 0
    // The cursors outlive the test, so they are put back for whoever reads next.
    LckRandResetCursors();
}

}  // namespace
