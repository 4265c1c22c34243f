/*
 * Checks the game's random numbers against outputs known in advance, along with the scalar helpers
 * beside them. There are two global generators, one behind the integer draws and one behind the
 * float draws, and both run the same sequence from state 0. The fixture rewinds them before each
 * of its tests, so a result can be predicted from the output table and the number of steps taken
 * can be counted. That count matters as much as the values, since one draw more or less shifts
 * every later one.
 */
#include "game/collision/random/random64.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/collision/random/game_random.h"
#include "game/collision/vector/game_vector.h"
#include "graphics/lib/math/qv_random.h"

namespace {

// The outputs of the first steps from state 0.
constexpr uint32_t kOutputs[] = {0u, 1481765933u, 1085377743u, 1270216262u, 1191391529u};

// Both game generators back at their start-up state 0.
class GameRandom : public ::testing::Test {
protected:
    // SwapFirst sets the float generator and Swap the integer one. Tests also call this midway to
    // replay the sequence from its first output.
    void SetUp() override {
        Random64::SwapFirst(0, 0);
        Random64::Swap(0, 0);
    }
    // The number of steps generator 1 or 2 has taken from 0 (up to five).
    static int FloatSteps() { return Steps(true); }
    static int IntSteps() { return Steps(false); }

private:
    // Takes the state out, replays the sequence from 0 until it matches, then puts the state back
    // so that counting does not disturb the test. The search stops at five, so a 5 can also mean
    // more steps or a state not on this sequence.
    static int Steps(bool first) {
        const Random64 now = first ? Random64::SwapFirst(0, 0) : Random64::Swap(0, 0);
        uint64_t s = 0;
        int n = 0;
        while (n < 5 && s != (uint64_t(now.hi) << 32 | now.lo)) {
            s = s * 6364136223846793005ull + 1;
            ++n;
        }
        if (first) {
            Random64::SwapFirst(now.lo, now.hi);
        } else {
            Random64::Swap(now.lo, now.hi);
        }
        return n;
    }
};

TEST_F(GameRandom, IntegerGeneratorStartsAtZero) {
    EXPECT_EQ(Random64::Below(1000), 0u);
    EXPECT_EQ(Random64::Below(1000), kOutputs[1] % 1000);
    // The outputs used here are below this modulus, so the raw output comes back unchanged.
    EXPECT_EQ(Random64::Below(0x7FFFFFFF), kOutputs[2]);
}

TEST_F(GameRandom, GeneratorsAreSeparateFromEachOtherAndFromTheLibrary) {
    qvRandomReset();
    qvRandomInt(10);
    qvRandomFloat(1.0f);
    Random64::Float(1.0f);
    EXPECT_EQ(Random64::Below(0x7FFFFFFF), kOutputs[0]);
    // The library keeps separate integer and float sequences too: its one earlier integer draw
    // makes this the second output.
    EXPECT_EQ(qvRandomInt(0x7FFFFFFF), kOutputs[1]);
    EXPECT_EQ(Random64::Float(2147483648.0f), float(kOutputs[1]));
}

TEST_F(GameRandom, BelowZeroAndEmptyRangeAnswerWithoutDividingButStillStep) {
    EXPECT_EQ(Random64::Below(0), 0u);
    EXPECT_EQ(Math::RandomRange(7, 7), 7);
    // Both calls drew a number although the answer was already fixed.
    EXPECT_EQ(IntSteps(), 2);
}

TEST_F(GameRandom, RangesAndExceptions) {
    // Uses up the first output, 0, so that the next draw is a telling one.
    Random64::Below(1);
    // The upper bound is excluded: 20 values from -10 to 9, and here 13 - 10 = 3.
    EXPECT_EQ(Math::RandomRange(-10, 10), -10 + int32_t(kOutputs[1] % 20));
    SetUp();
    // The only value is the excluded one, so it is returned after all.
    EXPECT_EQ(Math::RandomExcept(1, 0), 0);
    EXPECT_EQ(Math::RandomExcept(5, 7), int32_t(kOutputs[1] % 5));  // a plain draw
    // From 0 the first draw hits k = 0, so a second draw picks among the rest.
    SetUp();
    // The second draw moves on from 0 by 1 to 4 places, modulo 5, so it cannot land on 0 again.
    // Here it is 1 + 1 = 2.
    EXPECT_EQ(Math::RandomExcept(5, 0), int32_t((1 + kOutputs[1] % 4) % 5));
    EXPECT_EQ(IntSteps(), 2);
    SetUp();
    EXPECT_FLOAT_EQ(Math::RandomRangeF(2.0f, 4.0f), 2.0f);  // first float output is 0
    EXPECT_FLOAT_EQ(Math::RandomRangeF(2.0f, 4.0f),
                    2.0f + float(kOutputs[1]) * 2.0f / 2147483648.0f);
}

TEST_F(GameRandom, ChanceStepsOnlyWhenItMustDraw) {
    struct Case {
        float x;
        int answer, steps;
    } cases[] = {
        {0.0f, 0, 0}, {2.0f, 1, 0}, {NAN, 0, 0}, {1.0f, 1, 1}, {-0.5f, 0, 1}, {0.5f, 1, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        // A draw passes when it is below the chance. The first output is 0, so 0.5 passes and -0.5
        // fails; 0, 2 and NaN are answered without a draw.
        EXPECT_EQ(Random64::Chance(c.x), c.answer) << c.x;
        EXPECT_EQ(FloatSteps(), c.steps) << c.x;
    }
    // Second output 0.69 of the range: a chance of 0.6 fails, 0.7 passes.
    SetUp();
    Random64::Float(1.0f);
    EXPECT_EQ(Random64::Chance(0.6f), 0);
    SetUp();
    Random64::Float(1.0f);
    EXPECT_EQ(Random64::Chance(0.7f), 1);
}

TEST_F(GameRandom, FloatReachesItsRangeWhenTheOutputRoundsUp) {
    // The step from this state gives high word 0x7FFFFFFF, which rounds to 2^31.
    Random64::SwapFirst(0x84B052B3u, 0x077F0130u);
    // The upper end of the range can therefore be returned, and callers must allow for it.
    EXPECT_EQ(Random64::Float(3.5f), 3.5f);
}

TEST_F(GameRandom, PrivateDrawsLeaveTheGlobalSequence) {
    RandomState state;
    Vec4::Zero(&state);
    Random64::SetState(&state.floatState, 0, 0);
    Random64::Seed(&state, 0, 0);
    Random64::Below(1);  // move the global stream off its start
    // The private state starts at the first output although the global stream has already moved
    // on.
    EXPECT_EQ(Random64::Next(&state, 0x7FFFFFFF), kOutputs[0]);
    EXPECT_EQ(Random64::Next(&state, 0x7FFFFFFF), kOutputs[1]);
    EXPECT_EQ(Random64::NextFloat(&state, 2147483648.0f), 0.0f);
    EXPECT_EQ(Random64::Below(0x7FFFFFFF), kOutputs[1]);  // as if no private draw
    EXPECT_EQ(Random64::Float(2147483648.0f), 0.0f);
    EXPECT_EQ(state.intState.lo, 0x4C957F2Eu);  // two steps from 0
    EXPECT_EQ(state.intState.hi, 0x5851F42Du);
}

TEST_F(GameRandom, ShuffleOfFiveFromZero) {
    // Draws mod 5 from state 0: 0, 3, 3, 2, 4.
    int32_t order[5] = {9, 9, 9, 9, 9};
    // Shuffle writes 0 to 4 over the nines, then swaps each place i with the place drawn. Swapping
    // 1 with 3 gives 0 3 2 1 4, 2 with 3 gives 0 3 1 2 4, and 3 with 2 gives 0 3 2 1 4; the first
    // and last draws swap a place with itself.
    Math::Shuffle(order, 5);
    const int32_t expected[5] = {0, 3, 2, 1, 4};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(order[i], expected[i]) << i;
    int32_t untouched = 9;
    // A count of 0 writes nothing.
    Math::Shuffle(&untouched, 0);
    EXPECT_EQ(untouched, 9);
}

TEST_F(GameRandom, RandomAroundTakesFourIntegerDrawsThenOneFloat) {
    const QvVector4 centre = {1, 2, 3, 1};
    QvVector4 out;
    Vec3::RandomAround(&out, &centre, 5.0f);
    EXPECT_EQ(IntSteps(), 4);
    EXPECT_EQ(FloatSteps(), 1);
    // The first float output is 0: the point is the centre.
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.z, 3.0f);
    SetUp();
    const QvVector4 extent = {1, 1, 1, 0};
    Vec3::RandomSpread(&out, &centre, &extent);
    EXPECT_EQ(IntSteps(), 4);
    // The spread takes three floats where the single radius took one.
    EXPECT_EQ(FloatSteps(), 3);
}

TEST(GameScalar, ApproachAndDecay) {
    struct Case {
        float value, target, step, expected;
    } approach[] = {{0, 10, 3, 3}, {0, -10, 3, -3}, {9, 10, 3, 10}, {5, 5, 0, 5}};
    for (const Case& c : approach) {
        // A step never passes the target: 9 + 3 would be 12 but stops at 10.
        EXPECT_EQ(Math::Approach(c.value, c.target, c.step), c.expected)
            << c.value << "," << c.target;
    }
    // Decay stops at 0 and does not change sign, since -0.3 + 0.5 would be 0.2.
    EXPECT_EQ(Math::DecayToZero(-0.3f, 0.5f), 0.0f);
    EXPECT_EQ(Math::DecayToZero(-2.0f, 0.5f), -1.5f);
    EXPECT_EQ(Math::DecayToZero(2.0f, 0.5f), 1.5f);
    QvVector4 v = {1, 2, 3, 4};
    Vec4::Zero(&v);
    EXPECT_EQ(v.x + v.y + v.z + v.w, 0.0f);
}

}  // namespace
