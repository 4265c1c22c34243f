/*
 * Checks that starting the framework sets the debug output, the heap defaults and the frame clock,
 * and that stopping it resets the current heap. Both tests first put other values in place, so a
 * call that did nothing would fail.
 */
#include "framework/app/framework_start.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "framework/core/fake_clock.h"
#include "framework/memory/heap.h"

TEST(FrameworkStart, StartsTheServices) {
    PlFakeClock clock(5000000);
    PlDebugSetLevel(0);
    PlDebugSetFlags(0);
    alignas(64) static unsigned char area[4096];
    PlHeap heap(area, sizeof area, 16);
    PlHeapSetCurrent(&heap);

    EXPECT_EQ(PlFrameworkStart(), 1);

    EXPECT_EQ(PlDebugGetLevel(), 2);  // debug output at the system's level
    EXPECT_EQ(PlDebugGetFlags(), uint32_t(PL_DEBUG_TO_STDERR));
    EXPECT_EQ(PlHeapGetCurrent(), nullptr);           // heap defaults
    EXPECT_EQ(PlFrameClockGetFrequency(), 1000000u);  // frame clock from now
    // The count is relative to the start: the clock stands at 5000000, yet this reads 0.
    EXPECT_EQ(PlFrameClockGetCount(), 0);
    clock.Advance(1234);
    EXPECT_EQ(PlFrameClockGetCount(), 1234);
}

TEST(FrameworkStart, StopResetsTheHeapDefaults) {
    alignas(64) static unsigned char area[4096];
    PlHeap heap(area, sizeof area, 16);
    PlHeapSetCurrent(&heap);
    EXPECT_EQ(PlFrameworkStop(), 1);
    EXPECT_EQ(PlHeapGetCurrent(), nullptr);
}
