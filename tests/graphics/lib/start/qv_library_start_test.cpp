/*
 * Puts the random generators, message callback and error state into a known condition, runs
 * qvLibraryStart and checks that it set them up again.
 */
#include "graphics/lib/start/qv_library_start.h"

#include <gtest/gtest.h>

#include "framework/core/debug.h"
#include "graphics/lib/debug/qv_error.h"
#include "graphics/lib/math/qv_random.h"

TEST(QvLibraryStart, BuildsTheTablesAndRoutesMessagesToTheDebugOutput) {
    qvClearErrorBuckets();
    // Non-zero states make the later zeros proof of a reset.
    qvRandomSwapStateA(123, 456);
    qvRandomSwapStateB(7, 8);
    qvSetMessageCallback(nullptr);

    qvLibraryStart();

    EXPECT_NE(qvErrorText(1), nullptr);                // error table built
    EXPECT_EQ(qvRandomSwapStateA(0, 0), uint64_t(0));  // generators reset
    EXPECT_EQ(qvRandomSwapStateB(0, 0), uint64_t(0));
    ASSERT_NE(qvGetMessageCallback(), nullptr);
    // The debug flags outlive the test, so they are restored at the end.
    const uint32_t flags = PlDebugGetFlags();
    PlDebugSetFlags(PL_DEBUG_TO_STDERR);
    testing::internal::CaptureStderr();
    qvGetMessageCallback()("via library");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "via library");
    PlDebugSetFlags(flags);
}
