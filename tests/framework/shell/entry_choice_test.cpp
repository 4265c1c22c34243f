// The program entry's decisions: test program or game, and the display mode
// of the board's monitor setting.
#include "framework/shell/entry_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool RunsTest(std::vector<const char*> args) {
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    // The null terminator follows the arguments but is left out of the count, as in a real argv.
    argv.push_back(nullptr);
    return EntryRunsTestProgram(int(args.size()), argv.data());
}

}  // namespace

TEST(EntryChoice, OnlyAFirstArgumentOfExactlyDashTRunsTheTestProgram) {
    EXPECT_TRUE(RunsTest({"game", "-t"}));
    EXPECT_TRUE(RunsTest({"game", "-t", "more"}));
    EXPECT_FALSE(RunsTest({"game"}));
    EXPECT_FALSE(RunsTest({"game", "-tx"}));
    EXPECT_FALSE(RunsTest({"game", "-T"}));
    EXPECT_FALSE(RunsTest({"game", "t"}));
    EXPECT_FALSE(RunsTest({"game", ""}));
    EXPECT_FALSE(RunsTest({"game", "-x", "-t"}));
    // With a count of zero the null argv must not be read.
    EXPECT_FALSE(EntryRunsTestProgram(0, nullptr));
}

TEST(EntryChoice, MonitorBytesWithTopBits011SelectTheWideMode) {
    struct Case {
        uint8_t byte;
        int32_t mode;
        int32_t layout;
    };
    // The wide range is 0x60 to 0x7F. Its neighbours 0x5F (top bits 010) and 0x80 (top bits 100)
    // must both give the 640 layout.
    const Case cases[] = {
        {0x60, 7, 800}, {0x61, 7, 800}, {0x7F, 7, 800}, {0x00, 1, 640},
        {0x5F, 1, 640}, {0x50, 1, 640}, {0x80, 1, 640}, {0xE0, 1, 640},
        {0xE3, 1, 640}, {0x20, 1, 640}, {0x40, 1, 640}, {0xFF, 1, 640},
    };
    for (const Case& c : cases) {
        // Neither layout is -1, so a call that leaves the output unwritten fails the check below.
        int32_t layout = -1;
        EXPECT_EQ(EntryScreenModeFor(c.byte, &layout), c.mode) << std::hex << int(c.byte);
        EXPECT_EQ(layout, c.layout) << std::hex << int(c.byte);
    }
    // The layout pointer is optional; the mode is still returned without it.
    EXPECT_EQ(EntryScreenModeFor(0x60, nullptr), 7);
}
