#include "framework/core/frame_timer.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/core/fake_clock.h"

namespace {

constexpr int64_t kStart = 1'000'000'000;  // fake-clock time of the frame clock's base
constexpr int64_t kTick = 3333;

class FrameTimerTest : public testing::Test {
protected:
    void SetUp() override {
        PlFrameClockInit();  // frame clock counts from kStart
        wasUnpaced = CFrameTimer::IsUnpaced();
        CFrameTimer::SetUnpaced(false);  // tools/run-tests turns the switch on
    }
    void TearDown() override {
        CFrameTimer::Destroy();
        CFrameTimer::SetUnpaced(wasUnpaced);
    }

    // Puts the frame clock at the given count, advancing by step per read.
    void At(int64_t count, int64_t step = 0) {
        clock.Set(kStart + count);
        clock.SetStep(step);
    }
    // Ticks and answers how many clock reads the tick made.
    uint64_t TickReads() {
        uint64_t before = clock.Reads();
        CFrameTimer::Tick();
        return clock.Reads() - before;
    }

    PlFakeClock clock{kStart};
    bool wasUnpaced = false;
};

}  // namespace

// The test switch: no wait and no clock read; the game rate steps one frame
// (five ticks) per Tick and the other rate two, whatever the clock says.
TEST_F(FrameTimerTest, UnpacedFramesStepWithoutWaiting) {
    CFrameTimer::SetUnpaced(true);
    CFrameTimer::SetGameRate();
    At(0, 1);
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(TickReads(), 0u);
        EXPECT_EQ(CFrameTimer::GetStep(), 1.0f);
        EXPECT_EQ(CFrameTimer::GetElapsedFrames(), 1);
        EXPECT_EQ(CFrameTimer::GetElapsedTicks(), 5u);
        EXPECT_EQ(CFrameTimer::GetCurrentFrameTime(), frame * 5 * kTick);
    }
    At(1'000'000);  // a long stall changes nothing
    CFrameTimer::SetAltRate();
    EXPECT_EQ(TickReads(), 0u);
    EXPECT_EQ(CFrameTimer::GetStep(), 2.0f);
    EXPECT_EQ(CFrameTimer::GetElapsedTicks(), 10u);
}

TEST_F(FrameTimerTest, GameRateWaitsForFiveTicks) {
    CFrameTimer::SetGameRate();
    EXPECT_EQ(CFrameTimer::GetCurrentFrameTime(), 0);
    At(16664, 1);                // 4 ticks: keeps waiting one more read
    EXPECT_EQ(TickReads(), 2u);  // 16,664 then 16,665
    EXPECT_EQ(CFrameTimer::GetWaitTicks(), 5u);
    EXPECT_EQ(CFrameTimer::GetElapsedTicks(), 5u);
    EXPECT_EQ(CFrameTimer::GetElapsedTicksFloat(), 5.0f);
    EXPECT_EQ(CFrameTimer::GetStep(), 1.0f);
    EXPECT_EQ(CFrameTimer::GetElapsedFrames(), 1);
    EXPECT_EQ(CFrameTimer::GetCurrentFrameTime(), 5 * kTick);
}

TEST_F(FrameTimerTest, StallIsCappedAndTheNextFrameStartsFromTheTick) {
    CFrameTimer::SetGameRate();
    At(100'000);
    EXPECT_EQ(TickReads(), 1u);
    EXPECT_EQ(CFrameTimer::GetWaitTicks(), 30u);
    EXPECT_EQ(CFrameTimer::GetElapsedTicks(), 20u);
    EXPECT_EQ(CFrameTimer::GetStep(), 4.0f);
    EXPECT_EQ(CFrameTimer::GetElapsedFrames(), 4);
    EXPECT_EQ(CFrameTimer::GetCurrentFrameTime(), 100'000);  // excess dropped

    At(100'000 + 16'664, 1);
    EXPECT_EQ(TickReads(), 2u);
    EXPECT_EQ(CFrameTimer::GetStep(), 1.0f);
    EXPECT_EQ(CFrameTimer::GetCurrentFrameTime(), 100'000 + 5 * kTick);
}

TEST_F(FrameTimerTest, FractionOfATickCarriesToTheNextFrame) {
    CFrameTimer::SetGameRate();
    At(23'000);
    CFrameTimer::Tick();
    EXPECT_EQ(CFrameTimer::GetElapsedTicks(), 6u);
    EXPECT_EQ(CFrameTimer::GetStep(), 1.2f);
    EXPECT_EQ(CFrameTimer::GetElapsedFrames(), 1);
    EXPECT_EQ(CFrameTimer::GetCurrentFrameTime(), 6 * kTick);

    // The next frame counts from 6 ticks, not from 23,000 us.
    At(6 * kTick + 5 * kTick - 1, 1);
    EXPECT_EQ(TickReads(), 2u);
    EXPECT_EQ(CFrameTimer::GetStep(), 1.0f);
}

TEST_F(FrameTimerTest, LongRunRateIsExactlyOneTickPer3333Microseconds) {
    CFrameTimer::SetGameRate();
    At(0, 1);
    uint64_t ticks = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        clock.Advance(17'000);  // each frame's work takes 17 ms: no waiting
        CFrameTimer::Tick();
        ticks += CFrameTimer::GetElapsedTicks();
        EXPECT_LE(CFrameTimer::GetElapsedTicks(), 6u);
    }
    // Every microsecond up to the last read but its last fraction of a tick
    // has been counted.
    int64_t now = clock.Peek() - 1 - kStart;
    EXPECT_EQ(ticks, uint64_t(now / kTick));
    EXPECT_EQ(CFrameTimer::GetCurrentFrameTime(), int64_t(ticks) * kTick);
}

TEST_F(FrameTimerTest, AltRateEndsOnlyOnEvenTickCountsOfAtLeastTen) {
    CFrameTimer::SetAltRate();
    struct Case {
        int64_t from;  // frame-clock count when the tick starts, since the last frame
        uint32_t waited;
    };
    const Case cases[] = {{0, 10}, {9 * kTick, 10}, {11 * kTick, 12}, {13 * kTick + 7, 14}};
    for (const Case& c : cases) {
        int64_t last = CFrameTimer::GetCurrentFrameTime();
        At(last + c.from, 7);
        CFrameTimer::Tick();
        EXPECT_EQ(CFrameTimer::GetWaitTicks(), c.waited) << c.from;
        EXPECT_EQ(CFrameTimer::GetElapsedTicks(), 10u);
        EXPECT_EQ(CFrameTimer::GetStep(), 2.0f);
        EXPECT_EQ(CFrameTimer::GetElapsedFrames(), 2);
        int64_t ended = clock.Peek() - 7 - kStart;
        EXPECT_EQ(CFrameTimer::GetCurrentFrameTime(), ended);  // d >= maximum: from now
    }
}

TEST_F(FrameTimerTest, PauseReportsThePausedStepAndRawStepStaysMeasured) {
    CFrameTimer::SetGameRate();
    At(23'000);
    CFrameTimer::Tick();
    CFrameTimer::Pause();
    EXPECT_EQ(CFrameTimer::GetStep(), 1.0f);
    EXPECT_EQ(CFrameTimer::GetRawStep(), 1.2f);
    CFrameTimer::SetPausedStep(0.0f);
    EXPECT_EQ(CFrameTimer::GetStep(), 0.0f);
    CFrameTimer::Resume();
    EXPECT_EQ(CFrameTimer::GetStep(), 1.2f);
}

TEST_F(FrameTimerTest, CreateAgainOnlyReconfiguresAndDestroyStartsAfresh) {
    CFrameTimer::SetGameRate();
    CFrameTimer::SetSpeedScale(0.5f);
    CFrameTimer::Pause();
    At(50'000);
    CFrameTimer::SetAltRate();
    EXPECT_EQ(CFrameTimer::GetSpeedScale(), 0.5f);
    EXPECT_EQ(CFrameTimer::GetCurrentFrameTime(), 50'000);  // configuration restarts the frame
    CFrameTimer::SetPausedStep(3.0f);
    EXPECT_EQ(CFrameTimer::GetStep(), 3.0f);  // still paused

    CFrameTimer::Destroy();
    CFrameTimer::SetGameRate();
    EXPECT_EQ(CFrameTimer::GetSpeedScale(), 1.0f);
    EXPECT_EQ(CFrameTimer::GetStep(), 1.0f);
    EXPECT_EQ(CFrameTimer::GetRawStep(), 1.0f);
}

TEST_F(FrameTimerTest, PendingConfigurationTakesEffectAtTheEndOfTheNextTick) {
    CFrameTimer::SetGameRate();
    CFrameTimer::SetTickRange(10, 20);
    At(5 * kTick);
    CFrameTimer::Tick();  // still the old minimum of 5
    EXPECT_EQ(CFrameTimer::GetStep(), 1.0f);
    EXPECT_EQ(CFrameTimer::GetCurrentFrameTime(), 5 * kTick);  // reapplied: from now

    At(5 * kTick + 9 * kTick, 1);
    CFrameTimer::Tick();
    EXPECT_EQ(CFrameTimer::GetElapsedTicks(), 10u);
    EXPECT_EQ(CFrameTimer::GetStep(), 2.0f);

    // A full record: multiple 3, 3..30 ticks, 3 ticks per frame.
    CFrameTimer::SetConfig(FrameTimerConfig{{0, 3, 3, 30, 3}});
    int64_t last = CFrameTimer::GetCurrentFrameTime();
    At(last + 10 * kTick);
    CFrameTimer::Tick();
    EXPECT_EQ(CFrameTimer::GetStep(), 2.0f);  // old record: 10 ticks / 5
    last = CFrameTimer::GetCurrentFrameTime();
    At(last + 7 * kTick, 1);
    CFrameTimer::Tick();
    EXPECT_EQ(CFrameTimer::GetElapsedTicks(), 9u);  // next multiple of 3
    EXPECT_EQ(CFrameTimer::GetStep(), 3.0f);
}

// The wait sleeps until a margin before the boundary and spins the rest. The
// margin starts at 250 us, doubles the lateness of a sleep that woke later than
// half of it (at most 2 ms), and shrinks back a sixteenth of its excess over
// 250 us after each punctual wait. The cases run in order on one timer.
TEST_F(FrameTimerTest, WaitSleepsUntilAMarginThatFollowsTheWakeUpLatenessThenSpins) {
    clock.SetSleepAdvances(true);
    struct Case {
        bool alt;
        int64_t from;      // count since the last frame when the tick starts
        int64_t boundary;  // the tick boundary that ends the wait
        int64_t lateness;  // how late the sleep wakes
        int64_t margin;    // the boundary less the sleep's deadline; 0: no sleep
    };
    const Case cases[] = {
        {false, 1'000, 5 * kTick, 0, 250},
        {false, 5 * kTick - 250, 5 * kTick, 0, 0},  // within the margin: spins only
        {false, 5 * kTick - 251, 5 * kTick, 0, 250},
        {true, 11 * kTick + 5, 12 * kTick, 0, 250},  // odd count: the next even one
        {true, 3 * kTick, 10 * kTick, 0, 250},
        {false, 1'000, 5 * kTick, 200, 250},  // woke late: the margin becomes 400
        {false, 1'000, 5 * kTick, 0, 400},    // punctual: 400 - 150 / 16
        {false, 1'000, 5 * kTick, 0, 391},
        {false, 1'000, 5 * kTick, 380, 383},
        {false, 1'000, 5 * kTick, 700, 760},
        {false, 1'000, 5 * kTick, 1'300, 1'400},  // twice 1,300 is over 2 ms
        {false, 1'000, 5 * kTick, 0, 2'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " late " << c.lateness);
        if (c.alt) {
            CFrameTimer::SetAltRate();
        } else {
            CFrameTimer::SetGameRate();
        }
        const int64_t last = CFrameTimer::GetCurrentFrameTime();
        At(last + c.from, 1);
        clock.SetSleepLateness(c.lateness);
        const uint64_t sleeps = clock.Sleeps();
        CFrameTimer::Tick();
        EXPECT_EQ(clock.Sleeps() - sleeps, c.margin != 0 ? 1u : 0u);
        if (c.margin != 0) {
            EXPECT_EQ(clock.LastSleepDeadline(), kStart + last + c.boundary - c.margin);
        }
        // The spin ends on the first read at the boundary, as a pure spin would.
        EXPECT_EQ(clock.Peek() - 1 - kStart, last + c.boundary);
        EXPECT_EQ(CFrameTimer::GetWaitTicks(), uint32_t(c.boundary / kTick));
    }
}

TEST_F(FrameTimerTest, MeasuredModeRoundsToWholePeriodsWithoutWaiting) {
    // Period 16,667 us is 5 ticks of 1/300 s.
    CFrameTimer::Create(FrameTimerConfig{{1, 0, 0, 16'667, 0}});
    struct Case {
        int64_t elapsed;
        int32_t frames;
    };
    const Case cases[] = {{8'000, 0}, {8'334, 1}, {16'667, 1}, {50'000, 3}, {1'000'000, 60}};
    for (const Case& c : cases) {
        At(CFrameTimer::GetCurrentFrameTime() + c.elapsed);
        EXPECT_EQ(TickReads(), 1u) << c.elapsed;
        EXPECT_EQ(CFrameTimer::GetElapsedFrames(), c.frames) << c.elapsed;
        EXPECT_EQ(CFrameTimer::GetStep(), float(c.frames));
        EXPECT_EQ(CFrameTimer::GetElapsedTicks(), uint32_t(c.frames * 5));
        EXPECT_EQ(CFrameTimer::GetElapsedTicksFloat(), float(c.frames * 5));
    }
}

TEST_F(FrameTimerTest, ZeroPeriodOrMultipleDoesNotTrap) {
    CFrameTimer::Create(FrameTimerConfig{{1, 0, 0, 0, 0}});
    At(20'000);
    CFrameTimer::Tick();
    EXPECT_EQ(CFrameTimer::GetElapsedFrames(), 0);
    CFrameTimer::Create(FrameTimerConfig{{0, 0, 2, 20, 1}});
    At(CFrameTimer::GetCurrentFrameTime() + 3 * kTick);
    CFrameTimer::Tick();
    EXPECT_EQ(CFrameTimer::GetElapsedTicks(), 3u);
}

TEST(FrameTimerWithoutTimer, CallsAreSafeAndAnswerDefaults) {
    CFrameTimer::Destroy();
    CFrameTimer::Tick();
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(0.0f);
    CFrameTimer::SetSpeedScale(2.0f);
    CFrameTimer::SetTickRange(1, 2);
    EXPECT_EQ(CFrameTimer::GetStep(), 1.0f);
    EXPECT_EQ(CFrameTimer::GetSpeedScale(), 1.0f);
    EXPECT_EQ(CFrameTimer::GetElapsedFrames(), 0);
}
