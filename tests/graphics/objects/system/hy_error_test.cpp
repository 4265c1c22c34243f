// The error table's buckets and the level word.
#include "graphics/objects/system/hy_error.h"

#include <gtest/gtest.h>

#include <string>

TEST(HyError, EveryCodeIsFoundThroughItsBucket) {
    HyErrorTableInit();
    for (int32_t code = 1; code <= 119; ++code) {
        SCOPED_TRACE(code);
        const char* message = HyErrorMessage(code);
        ASSERT_NE(message, nullptr);
        // Comparing pointers rather than text proves that the lookup returns the table's own
        // entry. Codes start at 1, so code 20 is at index 19.
        EXPECT_EQ(message, HyErrorTable[code - 1].message);
    }
    EXPECT_EQ(std::string(HyErrorMessage(20)),
              "Object manager found some remaining container on memory.");
    EXPECT_EQ(HyErrorMessage(120), nullptr);  // the end entry has no message
    EXPECT_EQ(HyErrorMessage(0), nullptr);
    EXPECT_EQ(HyErrorMessage(-1), nullptr);
    HyErrorTableInit();  // a second build does not chain entries twice
    EXPECT_EQ(HyErrorMessage(33), HyErrorTable[32].message);
    // Lookups depend on the buckets, so after a clear even a valid code gives null until the table
    // is built again.
    HyErrorTableClear();
    EXPECT_EQ(HyErrorMessage(1), nullptr);
}

TEST(HyError, TheHookKeepsTheLastReportAndTheLevelWordIsStored) {
    // The report count carries over from earlier tests in the same process, so only its increase
    // is checked.
    const uint32_t before = HyErrorLastReport().count;
    HyErrorHook(2, 9);
    EXPECT_EQ(HyErrorLastReport().level, 2);
    EXPECT_EQ(HyErrorLastReport().code, 9);
    EXPECT_EQ(HyErrorLastReport().count, before + 1);
    HySetErrorLevel(1);
    EXPECT_EQ(HyGetErrorLevel(), 1);
}
