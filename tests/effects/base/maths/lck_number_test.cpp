/*
 * Checks rounding, random draws and integer-angle conversions against worked numbers. The random
 * helpers use the C library's rand, so an exact case searches for a seed whose first draw has the
 * wanted remainder, seeds again with it and makes one call. The longer loops start from a fixed
 * seed and check bounds. Angles are whole units, 65536 to a turn.
 */
#include "effects/base/maths/lck_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "effects/base/maths/lck_angle.h"

namespace {

// A seed whose first rand() % modulus is the given value.
unsigned SeedFor(int modulus, int value) {
    // Seeds are searched for because rand's sequence differs between C libraries. The search has
    // already consumed the first draw, so callers must call srand with the result before drawing.
    // 0 means that no seed was found.
    for (unsigned seed = 1; seed < 5000000; ++seed) {
        std::srand(seed);
        if (std::rand() % modulus == value) return seed;
    }
    return 0;
}

TEST(LckNumberTest, RoundingByTheTwo23Trick) {
    struct Case {
        float x, trunc, floor, frac;
    };
    // From 2^23 = 8388608 up a float has no fraction bits, so 1e9 passes through unchanged and
    // 8388607.5 is the last value with a fraction. The fraction is taken against the truncated
    // value and keeps its sign: -2.5 gives -2 and -0.5, though its floor is -3.
    const Case cases[] = {
        {-2.5f, -2.0f, -3.0f, -0.5f},     {2.5f, 2.0f, 2.0f, 0.5f},
        {-0.25f, 0.0f, -1.0f, -0.25f},    {2.75f, 2.0f, 2.0f, 0.75f},
        {-3.0f, -3.0f, -3.0f, 0.0f},      {1e9f, 1e9f, 1e9f, 0.0f},
        {-1e9f, -1e9f, -1e9f, 0.0f},      {8388607.5f, 8388607.0f, 8388607.0f, 0.5f},
        {-8388607.5f, -8388607.0f, -8388608.0f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(LckTrunc(c.x), c.trunc);
        EXPECT_EQ(LckFloor(c.x), c.floor);
        EXPECT_EQ(LckFrac(c.x), c.frac);
    }
    EXPECT_TRUE(std::isnan(LckTrunc(NAN)));
}

TEST(LckNumberTest, RandSpreadIsPPercentAndHalvesAtTheTop) {
    struct Case {
        float x;
        int p;  // rand() % 100 + 1
        float expected;
    };
    // The result is p percent of x, except that p = 100 gives half: 10 yields 9.9 at 99 but 5 at
    // 100. A draw from a non-zero x thus never reaches x itself, which the strict bounds below
    // rely on.
    const Case cases[] = {
        {10.0f, 100, 5.0f},  {10.0f, 1, 0.1f},    {10.0f, 99, 9.9f},
        {-4.0f, 100, -2.0f}, {-4.0f, 1, -0.04f},  {-4.0f, 99, -3.96f},
        {0.0f, 50, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " p " << c.p);
        const unsigned seed = SeedFor(100, c.p - 1);
        ASSERT_NE(seed, 0u);
        std::srand(seed);
        EXPECT_FLOAT_EQ(LckRandSpread(c.x), c.expected);
    }
    std::srand(7);
    for (int i = 0; i < 2000; ++i) {
        const float r = LckRandSpread(10.0f);
        ASSERT_GT(r, 0.0f);
        ASSERT_LT(r, 10.0f);
    }
}

TEST(LckNumberTest, RandSpreadRangeStartsAtA) {
    const unsigned seed = SeedFor(100, 49);  // p = 50
    std::srand(seed);
    // Half of the width 6 - 2 is 2, added to the lower bound 2.
    EXPECT_FLOAT_EQ(LckRandSpreadRange(2.0f, 6.0f), 4.0f);
}

TEST(LckNumberTest, RandIntFoldsTheTopDrawToZero) {
    std::srand(11);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(LckRandInt(1), 0);
        const int32_t v = LckRandInt(3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);

    struct Case {
        int draw;  // rand() % 30000
        int32_t n;
        int32_t expected;
    };
    // The draw is spread over 0 to n, and only the top one, 29999, would reach n; it becomes 0 so
    // that the result stays a valid index. 29998 still gives 2.
    const Case cases[] = {{29999, 3, 0}, {29998, 3, 2}, {10000, 3, 1}, {0, 3, 0}, {29999, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.draw << " of " << c.n);
        const unsigned seed = SeedFor(30000, c.draw);
        ASSERT_NE(seed, 0u);
        std::srand(seed);
        EXPECT_EQ(LckRandInt(c.n), c.expected);
    }
}

TEST(LckNumberTest, RandIntOfZeroOrLessIsZero) {
    for (int32_t n : {0, -1, -30000, INT32_MIN}) EXPECT_EQ(LckRandInt(n), 0) << n;
    std::srand(3);
    for (int i = 0; i < 100; ++i) {
        const int32_t v = LckRandRangeInt(5.0f, 8.0f);
        ASSERT_GE(v, 5);
        ASSERT_LT(v, 8);
    }
    EXPECT_EQ(LckRandRangeInt(5.0f, 5.5f), 5);
}

TEST(LckAngleTest, RadiansTruncateTowardZero) {
    EXPECT_EQ(LckRadToAngle(0.5f), 5215);
    EXPECT_EQ(LckRadToAngle(-0.5f), -5215);
    // Converting NaN to an integer is undefined in C++, so it needs an answer of its own.
    EXPECT_EQ(LckRadToAngle(NAN), 0);
    EXPECT_EQ(LckAtan16(1.0f), 8192);
    EXPECT_EQ(LckArcAngle16(0.0f), 16384);
    // atan2 in double precision: a right angle falls just short of 16384.
    EXPECT_EQ(LckAtan2_16(1.0f, 0.0f), 16383);
    // -135 degrees is -24576 units, and dropping the fraction toward zero leaves -24575.
    EXPECT_EQ(LckAtan2_16(-1.0f, -1.0f), -24575);
    EXPECT_EQ(LckAtan2_16(0.0f, 1.0f), 0);
    EXPECT_FLOAT_EQ(LckAngleToRad(16384), 16384 * 9.58738e-5f);
}

TEST(LckAngleTest, FoldKeepsTheSineWithinAQuarterTurn) {
    const float halfPi = 1.5707964f;
    struct Case {
        int32_t angle;
        float expected;
    };
    // Angles with the same sine fold to the same radians: 0x2000 and 0x6000, 45 and 135 degrees,
    // both give a quarter of pi. Whole turns drop out, so 0x14000 acts as 0x4000.
    const Case cases[] = {{0, 0.0f},          {0x2000, halfPi / 2},  {0x4000, halfPi},
                          {0x6000, halfPi / 2}, {0x8000, 0.0f},      {0xA000, -halfPi / 2},
                          {0xC000, -halfPi},  {0xE000, -halfPi / 2}, {0x14000, halfPi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const float r = LckAngleFold(c.angle);
        EXPECT_NEAR(r, c.expected, 1e-5f);
        EXPECT_NEAR(std::sin(r), std::sin(float(c.angle) * 9.58738e-5f), 1e-5f);
    }
}

TEST(LckAngleTest, SineAndCosineAreTheLibrarysPolynomial) {
    for (int32_t a : {0, 1000, 0x4000, 0x9123, -5000, 0x7FFFFFFF}) {
        float s = 0.0f, c = 0.0f;
        LckSinCos16(&s, &c, a);
        EXPECT_EQ(LckSin16(a), s) << a;
        EXPECT_NEAR(LckCos16(a), c, 1e-6f) << a;
        // Only the low 16 bits count: -5000 stands for 60536 and 0x7FFFFFFF for 0xFFFF, one unit
        // short of a full turn.
        EXPECT_NEAR(s, std::sin(double(uint32_t(a) & 0xFFFF) * 9.58738e-5), 1e-4) << a;
    }
    EXPECT_NEAR(LckTan16(0x2000), 1.0f, 1e-4f);
}

}  // namespace
