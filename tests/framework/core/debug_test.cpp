/*
 * Checks how debug text is formatted, filtered by level and routed to its outputs. The level,
 * flags and callback are process-wide, so most tests hold a DebugCapture, which collects the
 * pieces written, can set the level, and puts the settings back when it goes. Printing calls pass
 * the level check first and then reach the outputs that the flags select.
 */
#include "framework/core/debug.h"

#include <gtest/gtest.h>

#include "tests/support/debug_capture.h"

TEST(DebugOutput, WarningIsPrefixMessageNewlineAsThreePieces) {
    DebugCapture cap;
    PlWarningPrintf("Illegal heap area @ %x", 16);
    ASSERT_EQ(cap.Pieces().size(), 3u);
    EXPECT_EQ(cap.Pieces()[0], "00000000/");
    EXPECT_EQ(cap.Pieces()[1], "Illegal heap area @ 10");
    EXPECT_EQ(cap.Pieces()[2], "\n");
}

TEST(DebugOutput, ATextEndingItsOwnLineStillGetsTheLineEnd) {
    // Level 3 is needed for PlDebugPrintf to print at all. Its text gets the added line end but
    // not the 00000000/ prefix that warnings and errors carry.
    DebugCapture cap(3);
    PlWarningPrintf("Compile error in vertex shader.\n");
    PlErrorPrintf("no end");
    PlDebugPrintf("InitDeviceObjects\n");
    EXPECT_EQ(cap.Text(), "00000000/Compile error in vertex shader.\n\n00000000/no end\nInitDeviceObjects\n\n");
}

TEST(DebugOutput, LevelsDecideWhatPrints) {
    struct Case {
        int level;
        bool print, debug, warning, error, code;
    };
    // Plain prints pass at every level listed, errors from 1, warnings and code messages from 2,
    // and debug text from 3.
    const Case cases[] = {
        {0, true, false, false, false, false},
        {1, true, false, false, true, false},
        {2, true, false, true, true, true},
        {3, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        DebugCapture cap(c.level);
        PlPrintf("p");
        EXPECT_EQ(cap.Contains("p"), c.print) << c.level;
        // Without clearing, text from the call before would still be there for the next search.
        cap.Clear();
        PlDebugPrintf("d");
        EXPECT_EQ(cap.Contains("d"), c.debug) << c.level;
        cap.Clear();
        PlWarningPrintf("w");
        EXPECT_EQ(cap.Contains("w"), c.warning) << c.level;
        cap.Clear();
        PlErrorPrintf("e");
        EXPECT_EQ(cap.Contains("e"), c.error) << c.level;
        cap.Clear();
        PlCodePrintf(1, "c");
        EXPECT_EQ(cap.Contains("c"), c.code) << c.level;
    }
}

TEST(DebugOutput, CodeTexts) {
    char buf[PL_CODE_TEXT_SIZE];
    EXPECT_STREQ(PlCodeText(buf, 3), "File Read: ");
    EXPECT_STREQ(PlCodeText(buf, 1), "Memory Allocation: ");
    // Codes 5 and 7 have no name of their own, so the number itself is put in the text.
    EXPECT_STREQ(PlCodeText(buf, 5), "Code 5: ");
    EXPECT_STREQ(PlCodeText(buf, 7), "Code 7: ");
    DebugCapture cap;
    // The code's text goes between the prefix and the formatted message.
    PlCodePrintf(2, "x%d", 9);
    EXPECT_EQ(cap.Text(), "00000000/File Open: x9\n");
}

TEST(DebugOutput, PercentSignsPassUnchangedAndLongTextsStayBounded) {
    DebugCapture cap;
    // The percent sign arrives as an argument. It survives only if the finished text is never used
    // as a format again on its way out.
    PlPrintf("%s", "100% done");
    EXPECT_EQ(cap.Text(), "100% done");
    cap.Clear();
    std::string big(5000, 'x');
    PlPrintf("%s", big.c_str());
    // The 5,000 characters are cut to 1,023 instead of being sent on in several pieces.
    EXPECT_EQ(cap.Text().size(), 1023u);
}

namespace {
// The callback is a plain function that receives only the text, so its count has to live in a
// global.
int g_calls = 0;
void Count(const char*) { ++g_calls; }
}  // namespace

TEST(DebugOutput, FlagsRouteToCallbackAndStderr) {
    DebugCapture cap;  // restores settings afterwards
    PlDebugSetFlags(PL_DEBUG_TO_CALLBACK);
    PlDebugSetCallback(nullptr);
    // The callback is the only route selected here, and it is null.
    PlDebugOutput("nothing");  // no callback: nothing written, no crash
    g_calls = 0;
    PlDebugSetCallback(Count);
    // Selects both routes at once, so one print must reach stderr and also call Count exactly
    // once.
    PlDebugSetFlags(0x11);
    testing::internal::CaptureStderr();
    PlPrintf("both");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "both");
    EXPECT_EQ(g_calls, 1);
}

TEST(DebugOutput, InitSetsDefaults) {
    // PlDebugInit overwrites the shared settings and no DebugCapture is held here, so the flags
    // and level are saved and put back by hand.
    uint32_t flags = PlDebugGetFlags();
    int32_t level = PlDebugGetLevel();
    PlDebugInit();
    EXPECT_EQ(PlDebugGetFlags(), 1u);
    EXPECT_EQ(PlDebugGetLevel(), 2);
    EXPECT_EQ(PlDebugGetCallback(), nullptr);
    PlDebugSetFlags(flags);
    PlDebugSetLevel(level);
}
