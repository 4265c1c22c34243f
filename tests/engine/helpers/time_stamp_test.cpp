// Time stamps on the system clock under a fake clock.
#include "engine/helpers/time_stamp.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/core/fake_clock.h"

namespace {

TEST(TimeStamp, ElapsedCountsMicrosecondsSinceTheStamp) {
    PlFakeClock clock;
    PlClockInit(0);
    clock.Advance(500);
    TimeStamp_Take();
    EXPECT_EQ(TimeStamp_Elapsed(), 0);
    clock.Advance(16683);
    EXPECT_EQ(TimeStamp_Elapsed(), 16683);
    TimeStamp_Take();
    clock.Advance(7);
    EXPECT_EQ(TimeStamp_Elapsed(), 7);
}

}  // namespace
