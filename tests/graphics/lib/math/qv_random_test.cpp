/*
 * Checks two pseudo-random streams against an independent 64-bit model that multiplies the state
 * by kMul, adds 1 and returns bits 32 to 62. Stream A feeds qvRandomFloat and stream B feeds
 * qvRandomInt; their states live in the library, so the fixture clears them before each test. The
 * order of calls inside a test matters, because a call that draws a number moves its stream one
 * step on.
 */
#include "graphics/lib/math/qv_random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr uint64_t kMul = 6364136223846793005ull;

// Output of one step of a 64-bit state, computed independently.
uint32_t NextOutput(uint64_t* s) {
    *s = *s * kMul + 1;
    return uint32_t(*s >> 32) & 0x7FFFFFFF;
}

// What qvRandomFloat(1.0) gives for one output.
float Unit(uint32_t output) { return float(double(float(output)) / 2147483648.0); }

class QvRandom : public ::testing::Test {
protected:
    void SetUp() override { qvRandomReset(); }
};

TEST_F(QvRandom, FloatGeneratorFirstOutputsFromZero) {
    // Stepping from 0 gives state 1, whose high word is 0; the next state is kMul + 1, whose high
    // word is 1481765933.
    EXPECT_EQ(qvRandomFloat(1.0f), 0.0f);
    const float second = qvRandomFloat(1.0f);
    EXPECT_EQ(second, Unit(1481765933u));
    EXPECT_NEAR(second, 0.690, 0.001);
    EXPECT_EQ(qvRandomFloat(1.0f), Unit(1085377743u));
}

TEST_F(QvRandom, FloatGeneratorScalesInDoublePrecision) {
    qvRandomSwapStateA(0x12345678, 0x9ABCDEF0);
    uint64_t s = 0x9ABCDEF012345678ull;
    for (int i = 0; i < 100; ++i) {
        const float out = float(NextOutput(&s));
        EXPECT_EQ(qvRandomFloat(3.5f), float(double(out) * 3.5 / 2147483648.0)) << i;
    }
}

TEST_F(QvRandom, IntegerGeneratorFirstOutputsAndSequence) {
    EXPECT_EQ(qvRandomInt(10), 0u);
    EXPECT_EQ(qvRandomInt(10), 1481765933u % 10);
    EXPECT_EQ(qvRandomInt(0x7FFFFFFF), 1085377743u);
    uint64_t s = 0;
    // Three calls were made above, so the model has to step three times to catch up.
    for (int i = 0; i < 3; ++i) NextOutput(&s);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(qvRandomInt(1000003), NextOutput(&s) % 1000003) << i;
}

TEST_F(QvRandom, IncrementCarriesIntoHighWord) {
    // State 0xFFFFFFFF * M + 1 overflows the low word.
    qvRandomSwapStateB(0xFFFFFFFFu, 0);
    uint64_t s = 0xFFFFFFFFull;
    // The bound is larger than any 31-bit output, so the modulo returns the output unchanged.
    EXPECT_EQ(qvRandomInt(0xFFFFFFFFu), NextOutput(&s));
}

TEST_F(QvRandom, SwapReturnsOldStateAndRestoresSequence) {
    qvRandomFloat(1.0f);
    qvRandomFloat(1.0f);
    const uint64_t saved = qvRandomSwapStateA(7, 9);
    EXPECT_EQ(saved, kMul + 1);
    const float a1 = qvRandomFloat(2.0f), a2 = qvRandomFloat(2.0f);
    qvRandomSwapStateA(uint32_t(saved), uint32_t(saved >> 32));
    EXPECT_EQ(qvRandomFloat(1.0f), Unit(1085377743u));
    qvRandomSwapStateA(7, 9);
    EXPECT_EQ(qvRandomFloat(2.0f), a1);
    EXPECT_EQ(qvRandomFloat(2.0f), a2);
}

TEST_F(QvRandom, SeedSetsOnlyGeneratorA) {
    qvRandomInt(5);
    qvRandomSeed(7);
    uint64_t s = 7;
    EXPECT_EQ(qvRandomFloat(1.0f), Unit(NextOutput(&s)));
    uint64_t b = 1;  // B stepped once from 0
    EXPECT_EQ(qvRandomInt(0x7FFFFFFF), NextOutput(&b) % 0x7FFFFFFF);
    // Seeding must also reseed std::rand, so the first value after srand(7) is taken as the
    // reference.
    std::srand(7);
    const int expected = std::rand();
    qvRandomSeed(7);
    EXPECT_EQ(std::rand(), expected);
}

TEST_F(QvRandom, ResetClearsBothStatesAndStdFormCoversRange) {
    qvRandomFloat(1.0f);
    qvRandomInt(3);
    qvRandomReset();
    EXPECT_EQ(qvRandomSwapStateA(0, 0), 0u);
    EXPECT_EQ(qvRandomSwapStateB(0, 0), 0u);
    for (int i = 0; i < 1000; ++i) {
        const float v = qvRandomFloatStd(2.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 2.0f);
    }
}

// A modulo by zero is undefined in C++, so bound 0 has to be answered before the division.
TEST_F(QvRandom, ZeroBoundAnswersZeroWithoutCrashing) { EXPECT_EQ(qvRandomInt(0), 0u); }

}  // namespace
