#include "framework/app/framework_start.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "framework/core/fake_clock.h"
#include "framework/memory/heap.h"
#include "graphics/lib/debug/qv_error.h"
#include "graphics/lib/math/qv_random.h"

TEST(FrameworkStart, StartsTheServices) {
    PlFakeClock clock(5000000);
    qvClearErrorBuckets();
    qvRandomSwapStateA(123, 456);
    qvRandomSwapStateB(7, 8);
    PlDebugSetLevel(0);
    PlDebugSetFlags(0);
    alignas(64) static unsigned char area[4096];
    PlHeap heap(area, sizeof area, 16);
    PlHeapSetCurrent(&heap);

    EXPECT_EQ(PlFrameworkStart(), 1);

    EXPECT_NE(qvErrorText(1), nullptr);                // error table built
    EXPECT_EQ(qvRandomSwapStateA(0, 0), uint64_t(0));  // generators reset
    EXPECT_EQ(qvRandomSwapStateB(0, 0), uint64_t(0));
    EXPECT_EQ(PlDebugGetLevel(), 2);  // debug output at the system's level
    EXPECT_EQ(PlDebugGetFlags(), uint32_t(PL_DEBUG_TO_STDERR));
    EXPECT_NE(qvGetMessageCallback(), nullptr);
    EXPECT_EQ(PlHeapGetCurrent(), nullptr);           // heap defaults
    EXPECT_EQ(PlFrameClockGetFrequency(), 1000000u);  // frame clock from now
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
