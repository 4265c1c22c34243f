// The program entry's decisions: test program or game, and the display mode
// of the board's monitor setting.
#include "program/shell/entry_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds an argument list as main gets it: the closing null pointer is there but not counted.
EntryProgram Choose(std::vector<const char*> args) {
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    return EntryChooseProgram(int(args.size()), argv.data());
}

}  // namespace

TEST(EntryChoice, NoArgumentIsTheGameDashTAloneTheTestProgramAnythingElseTheUsage) {
    using P = EntryProgram;
    EXPECT_EQ(Choose({"game"}), P::Game);
    // With a count of 0 the list must not be read at all.
    EXPECT_EQ(EntryChooseProgram(0, nullptr), P::Game);
    EXPECT_EQ(Choose({"game", "-t"}), P::TestProgram);
    EXPECT_EQ(Choose({"game", "-t", "more"}), P::Usage);
    EXPECT_EQ(Choose({"game", "-t", "-t"}), P::Usage);
    // Only the exact text "-t" counts; an empty argument is still an argument.
    for (const char* other : {"-tx", "-T", "t", "", "--help", "-h"}) {
        EXPECT_EQ(Choose({"game", other}), P::Usage) << other;
    }
    EXPECT_EQ(Choose({"game", "-x", "-t"}), P::Usage);
    EXPECT_EQ(EntryUsageLine("/a/b/game"),
              "usage: game [-t]  (no argument: the game; -t: the test and service menu)\n");
    // Without a program path there is still a usage line; rfind from position 0 tests how it
    // begins.
    EXPECT_EQ(EntryUsageLine(nullptr).rfind("usage: game [-t]", 0), 0u);
}

TEST(EntryChoice, MonitorBytesWithTopBits011SelectTheWideMode) {
    struct Case {
        uint8_t byte;
        int32_t mode;
        int32_t layout;
    };
    // The top three bits decide: 0x60 to 0x7F are 011. 0xE3 is 111 and 0x5F is 010, so both stay
    // at mode 1.
    const Case cases[] = {
        {0x60, 7, 800}, {0x61, 7, 800}, {0x7F, 7, 800}, {0x00, 1, 640},
        {0x5F, 1, 640}, {0x50, 1, 640}, {0x80, 1, 640}, {0xE0, 1, 640},
        {0xE3, 1, 640}, {0x20, 1, 640}, {0x40, 1, 640}, {0xFF, 1, 640},
    };
    for (const Case& c : cases) {
        // -1 shows whether the layout was really written.
        int32_t layout = -1;
        EXPECT_EQ(EntryScreenModeFor(c.byte, &layout), c.mode) << std::hex << int(c.byte);
        EXPECT_EQ(layout, c.layout) << std::hex << int(c.byte);
    }
    // The layout may be left out.
    EXPECT_EQ(EntryScreenModeFor(0x60, nullptr), 7);
}
