// The drawing interface: alignment, blinking, the current drawing.
#include "test/draw/tcl_draw.h"

#include <gtest/gtest.h>

#include <string>

#include "test/draw/tcl_gl_draw.h"
#include "tests/test/menu/tcl_test_support.h"

namespace {

// Checks the base drawing without a window: where text is aligned, how tab-marked text blinks, and
// which drawing counts as current. A recording drawing of a chosen grid stands for the screen, so
// the results are plain numbers and strings. With 20 characters on 80 columns, align 1 and 3
// centre at (80 - 20) / 2 = 30, and align 2 ends the text at the given column, 40 - 20 = 20.
TEST(TclDraw, AlignPointKeepsTheRow) {
    RecordingDraw draw(80, 30);
    const std::string twenty(20, 'x');
    const struct {
        int rotated, column, align, expected;
    } cases[] = {
        {0, 5, 0, 5},   {0, 5, 1, 30},  {0, 5, 3, 30}, {0, 40, 2, 20},
        {0, 40, 7, 40}, {1, 5, 1, 5},  // rotated: 30 rows / 2 - 10
    };
    for (const auto& c : cases) {
        draw.SetRotated(c.rotated);
        const TCL_POINT p = draw.AlignPoint({c.column, 7}, twenty.c_str(), c.align);
        EXPECT_EQ(p.x, c.expected) << c.align << " rotated " << c.rotated;
        EXPECT_EQ(p.y, 7);
    }
}

TEST(TclDraw, FilterBlinkDropsTabsAndBlanksMarkedTextWhileBlinking) {
    RecordingDraw draw;
    const struct {
        const char* text;
        int blink;
        const char* expected;
    } cases[] = {
        {"\t  _ \t", 0, "  _ "},
        {"\t  _ \t", 1, "    "},
        {"AB\tCD\tEF\tGH", 1, "AB  EF  "},
        {"AB\tCD\tEF\tGH", 0, "ABCDEFGH"},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        draw.SetBlink(c.blink);
        char out[256];
        // Tabs switch the marking on and off and are not copied. With blink 1, CD and GH become
        // two spaces each, so the text keeps its eight columns.
        draw.FilterBlink(out, sizeof out, c.text);
        EXPECT_STREQ(out, c.expected) << c.blink;
    }
    char small[4];
    // Four bytes hold three characters and the terminator; the rest is cut.
    draw.FilterBlink(small, sizeof small, "ABCDEFGH");
    EXPECT_STREQ(small, "ABC");
}

TEST(TclDraw, TheLastConstructedDrawingIsCurrent) {
    EXPECT_EQ(TCL_DRAW::GetCurrent(), nullptr);
    {
        TCL_DRAW first;
        EXPECT_EQ(TCL_DRAW::GetCurrent(), &first);
        {
            TCL_GL_DRAW gl;
            EXPECT_EQ(TCL_DRAW::GetCurrent(), &gl);
            EXPECT_EQ(TCL_GL_DRAW::GetCurrentGl(), &gl);
            EXPECT_EQ(gl.GetColumns(), 80);
        }
        // The inner drawing is gone, while the outer one still answers with its own grid.
        EXPECT_EQ(TCL_GL_DRAW::GetCurrentGl(), nullptr);
        EXPECT_EQ(first.GetColumns(), 53);
        EXPECT_EQ(first.GetRows(), 24);
    }
    EXPECT_EQ(TCL_DRAW::GetCurrent(), nullptr);
}

}  // namespace
