/*
 * Checks the microsecond clock, its replaceable time source and the channels that count from a
 * base. A PlFakeClock installs itself as the source for as long as it lives, so the tests on exact
 * values move time by hand. Channel 0 is reached through the PlSysClock calls and channel 1
 * through the PlFrameClock calls. A channel is initialised before its count is read, since Init
 * sets the base.
 */
#include "framework/core/clock.h"

#include <gtest/gtest.h>

#include "framework/core/fake_clock.h"
#include "tests/support/debug_capture.h"

TEST(Clock, DefaultSourceIsMonotonicMicroseconds) {
    PlClockResetSource();
    int64_t a = PlClockNowUsec();
    int64_t b = PlClockNowUsec();
    EXPECT_GE(b, a);
    EXPECT_GT(a, 0);
}

TEST(Clock, FakeSourceServesEveryQueryAndRestoresThePreviousOne) {
    {
        PlFakeClock outer(5000);
        {
            // The second argument is the step added after each read, so the reads give 7000 and
            // then 7010.
            PlFakeClock inner(7000, 10);
            EXPECT_EQ(PlClockNowUsec(), 7000);
            EXPECT_EQ(PlClockNowUsec(), 7010);
            EXPECT_EQ(inner.Reads(), 2u);
        }
        EXPECT_EQ(PlClockNowUsec(), 5000);
    }
    // A dummy non-null value, never called, so that the null found afterwards must have been
    // written by PlClockGetSource.
    PlClockSourceFn fn = reinterpret_cast<PlClockSourceFn>(1);
    PlClockGetSource(&fn, nullptr);
    EXPECT_EQ(fn, nullptr);
}

TEST(Clock, SleepsWaitOnTheMonotonicClockAndNeverOnAFakeOne) {
    PlClockResetSource();
    const int64_t deadline = PlClockNowUsec() + 2'000;
    PlClockSleepUntil(deadline);
    // Only the lower bound is checked, because a real sleep may wake late.
    EXPECT_GE(PlClockNowUsec(), deadline);

    PlFakeClock clock(1'000'000);
    PlClockSleepUntil(1'000'000'000'000);  // returns at once
    EXPECT_EQ(clock.Sleeps(), 1u);
    EXPECT_EQ(clock.Peek(), 1'000'000);
    clock.SetSleepAdvances(true);
    EXPECT_EQ(PlFrameClockInit(), 1);  // base 1,000,000
    // The deadline is a count on channel 1, so its base is added: 1,000,000 + 5,000 = 1,005,000.
    PlClockSleepUntilCount(1, 5'000);
    EXPECT_EQ(clock.LastSleepDeadline(), 1'005'000);
    EXPECT_EQ(clock.Peek(), 1'005'000);
    PlClockSleepUntil(10);  // never backwards
    EXPECT_EQ(clock.Peek(), 1'005'000);
}

TEST(Clock, ChannelsCountMicrosecondsFromTheirBase) {
    PlFakeClock clock(1'000'000);
    EXPECT_EQ(PlSysClockInit(), 1);
    EXPECT_EQ(PlFrameClockInit(), 1);
    clock.Advance(250);
    // Moves only channel 1's base, to 1,000,250. After 1,500 more, channel 0 has counted 250 +
    // 1,500 = 1,750 and channel 1 only 1,500.
    PlFrameClockReset();
    clock.Advance(1500);
    EXPECT_EQ(PlSysClockGetCount(), 1750);
    EXPECT_EQ(PlFrameClockGetCount(), 1500);
    EXPECT_EQ(PlClockGetCount(256), 1750);  // channel taken modulo 256
    EXPECT_EQ(PlClockGetCount(257), 1500);
    // Reset returns the new base, which is the clock's present time and not the count that was
    // dropped.
    EXPECT_EQ(PlSysClockReset(), 1'001'750);
    EXPECT_EQ(PlSysClockGetCount(), 0);
    EXPECT_EQ(PlSysClockGetFrequency(), 1'000'000u);
    EXPECT_EQ(PlFrameClockGetFrequency(), 1'000'000u);
}

TEST(Clock, BadChannelAnswersAndChangesNothing) {
    PlFakeClock clock(1'000'000);
    PlClockInit(0);
    clock.Advance(40);
    DebugCapture cap;
    // PlClockReset reports a bad channel while PlClockResetSilent says nothing. Neither may
    // disturb channel 0, whose count stays at 40.
    PlClockReset(2);
    EXPECT_EQ(cap.Text(), "00000000/invalid ch\n");
    cap.Clear();
    PlClockResetSilent(2);
    PlClockResetSilent(-1);  // 255
    EXPECT_EQ(cap.Text(), "");
    EXPECT_EQ(PlClockGetCount(0), 40);
    EXPECT_EQ(PlClockInit(2), 0);
    EXPECT_EQ(PlClockGetCount(2), 0);
    EXPECT_EQ(PlClockGetFrequency(2), 1u);
    EXPECT_EQ(PlClockCountToUsec(2, 3), 3'000'000u);  // frequency 1 for a bad channel
    EXPECT_EQ(PlClockGetFrequency(258), 1u);          // 258 is channel 2
    EXPECT_EQ(PlClockGetFrequency(257), 1'000'000u);
}

TEST(Clock, ConversionsTruncate) {
    EXPECT_EQ(PlClockCountToUsec(0, 1234567), 1234567u);
    // The fraction is dropped, not rounded: 1,999 us is 1 ms.
    EXPECT_EQ(PlClockCountToMsec(0, 1999), 1u);
    EXPECT_EQ(PlClockUsecToCount(1, 3333), 3333u);
    EXPECT_EQ(PlClockMsecToCount(1, 7), 7000u);
    EXPECT_EQ(PlSysClockCountToMsec(2'500'999), 2500u);
    EXPECT_EQ(PlFrameClockUsecToCount(16665), 16665u);
    EXPECT_EQ(PlFrameClockCountToUsec(42), 42u);
    EXPECT_EQ(PlFrameClockCountToMsec(42), 0u);
    EXPECT_EQ(PlSysClockUsecToCount(9), 9u);
    EXPECT_EQ(PlSysClockMsecToCount(9), 9000u);
    EXPECT_EQ(PlSysClockCountToUsec(9), 9u);
    EXPECT_EQ(PlFrameClockMsecToCount(2), 2000u);
    // The result is the second argument less the first, 40 - 100 = -60. The full 64-bit range
    // gives 2^64 - 1, which reads as -1 when signed.
    EXPECT_EQ(PlClockDiff(100, 40), -60);
    EXPECT_EQ(PlClockDiff(INT64_MIN, INT64_MAX), -1);  // wraps, never traps
}
