// The MONITOR TEST pages: the patterns' geometry on a recording drawing, the
// page order under TEST, and the picture drawn with OpenGL under Xvfb.
#include "test/pages/monitor_test_pages.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "test/menu/tcl_test.h"
#include "tests/test/draw/tcl_gl_fixture.h"
#include "tests/test/menu/tcl_test_support.h"

namespace {

// One recorded line or filled rectangle, as corner coordinates and a colour. Colours are RGBA with
// red in the top byte: 0xFF000000 is full red and 0x08080800 a dark grey, both with alpha 0.
struct PageLine {
    int x0, y0, x1, y1;
    uint32_t colour;
};

// Records lines and rectangles on a W x H screen.
struct PixelRecorder : RecordingDraw {
    // Sets the screen size without a window. The patterns swap width and height when rotated is 1,
    // so 640 x 480 is laid out as 480 x 640.
    PixelRecorder(int width, int height, int rotated = 0) {
        m_width = width;
        m_height = height;
        m_rotated = rotated;
    }
    void DrawLine(int x0, int y0, int x1, int y1, uint32_t colour) override {
        lines.push_back({x0, y0, x1, y1, colour});
    }
    void FillRect(int x0, int y0, int x1, int y1, uint32_t colour) override {
        rects.push_back({x0, y0, x1, y1, colour});
    }
    int GetCharWidth() override { return 12; }
    int GetCharHeight() override { return 20; }
    std::vector<PageLine> lines, rects;
};

// Bounds of the step lines (every non-white line) of a gradation.
struct Block {
    // The bounds start inverted, so the first step line replaces them. With no step lines they
    // stay inverted and the width checks fail.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, lines = 0;
    std::set<uint32_t> colours;
};
Block StepBlock(const PixelRecorder& draw) {
    Block b;
    for (const PageLine& l : draw.lines) {
        // White with alpha 255 marks the frame. The last grey step is 0xFFFFFF00, with alpha 0, so
        // it still counts as a step line.
        if (l.colour == 0xFFFFFFFF) continue;
        ++b.lines;
        b.colours.insert(l.colour);
        // x0 serves both horizontal bounds because step lines are vertical; for y, the lines must
        // run downwards, from y0 to y1.
        b.minX = std::min(b.minX, l.x0);
        b.maxX = std::max(b.maxX, l.x0);
        b.minY = std::min(b.minY, l.y0);
        b.maxY = std::max(b.maxY, l.y1);
    }
    return b;
}

// Matches end points in the order they were drawn, so a line drawn the other way round is not
// found.
bool HasLine(const PixelRecorder& draw, int x0, int y0, int x1, int y1) {
    for (const PageLine& l : draw.lines) {
        if (l.x0 == x0 && l.y0 == y0 && l.x1 == x1 && l.y1 == y1 && l.colour == 0xFFFFFFFF) {
            return true;
        }
    }
    return false;
}

TEST(MonitorPatterns, GradationBlockAndFrameOn640x480) {
    PixelRecorder draw(640, 480);
    TclGradationPattern(&draw);
    ASSERT_EQ(draw.rects.size(), 1u);
    EXPECT_EQ(draw.rects[0].x1, 639);
    EXPECT_EQ(draw.rects[0].y1, 479);
    const Block b = StepBlock(draw);
    // 4 bands * 32 steps * 13 columns = 1664 lines.
    EXPECT_EQ(b.lines, 4 * 32 * 13) << "one vertical line per column of each step";
    EXPECT_EQ(b.maxX - b.minX + 1, 416);
    // The block is centred: (640 - 32 * 13) / 2 = 112 across and (480 - 4 * 80) / 2 = 80 down.
    EXPECT_EQ(b.minX, 112);
    EXPECT_EQ(b.minY, 80);
    EXPECT_EQ(b.maxY, 400) << "four bands of 80 from 80";
    EXPECT_TRUE(b.colours.count(0xFF000000u)) << "full red";
    EXPECT_TRUE(b.colours.count(0xFFFFFF00u)) << "full grey";
    EXPECT_TRUE(b.colours.count(0x08080800u)) << "grey step 1: 255 / 31 = 8";
    // The frame sits just outside the block: 112 - 1 = 111 on the left, 80 - 1 = 79 on top, 112 +
    // 416 = 528 on the right. Its lines run clockwise from the top left corner.
    EXPECT_TRUE(HasLine(draw, 111, 79, 528, 79)) << "frame top";
    EXPECT_TRUE(HasLine(draw, 528, 79, 528, 400)) << "frame right";
    EXPECT_TRUE(HasLine(draw, 528, 400, 111, 400)) << "frame bottom";
    EXPECT_TRUE(HasLine(draw, 111, 400, 111, 79)) << "frame left";
}

TEST(MonitorPatterns, RotatedGradationKeepsItsSteps) {
    PixelRecorder draw(640, 480, 1);  // seen as 480 x 640
    TclGradationPattern(&draw);
    EXPECT_EQ(draw.rects[0].x1, 479);
    const Block b = StepBlock(draw);
    EXPECT_EQ(b.maxX - b.minX + 1, 32 * 13);
    // No + 1 as in the width: maxY is the end point of the lowest band's lines, already 80 below
    // their start.
    EXPECT_EQ(b.maxY - b.minY, 4 * 80);
    EXPECT_EQ(b.minX, 240 - 16 * 13);
}

TEST(MonitorPatterns, GridCellsOf80By60) {
    PixelRecorder draw(640, 480);
    TclGridPattern(&draw);
    std::set<int> xs, ys;
    for (const PageLine& l : draw.lines) {
        if (l.x0 == l.x1) {
            xs.insert(l.x0);
            EXPECT_EQ(l.y1, 480);
        } else {
            ys.insert(l.y0);
        }
    }
    // Eight cells with two edges apiece give 16 distinct positions: 0, 79, 80, 159 and so on to
    // 639. The set folds together edges drawn more than once.
    EXPECT_EQ(xs.size(), 16u);
    EXPECT_TRUE(xs.count(79) && xs.count(80)) << "two-pixel inner boundary";
    EXPECT_TRUE(xs.count(639));
    EXPECT_EQ(ys.size(), 16u);
    EXPECT_TRUE(ys.count(59) && ys.count(60));
    EXPECT_TRUE(ys.count(479));
}

TEST(MonitorPages, TestStepsThroughBothPagesAndBack) {
    PixelRecorder draw(640, 480);
    TCL_MONITOR_TEST_MENU monitor;
    TCL_TEST driver;
    driver.Push(&monitor);
    // Clearing between Tick and Draw leaves just the latest picture in calls.
    auto frame = [&](uint32_t raw) {
        driver.Tick(raw);
        draw.calls.clear();
        driver.Draw(TCL_POINT(0, 0));
    };
    // The idle frames let the menu enter and put its gradation page on top by itself, without a
    // button.
    frame(0);
    frame(0);
    EXPECT_EQ(driver.GetTop(), monitor.GetGradationPage());
    ASSERT_FALSE(draw.calls.empty());
    EXPECT_EQ(draw.calls[0].text, "MONITOR TEST 1/2");
    EXPECT_EQ(draw.calls[0].style, 2);
    EXPECT_EQ(draw.calls[0].cell.y, 1) << "one row below the position";
    frame(kTest);
    frame(0);
    frame(0);
    EXPECT_EQ(driver.GetTop(), monitor.GetGridPage());
    frame(kTest);
    // Idle frames for the grid page and then the menu itself to leave, which empties the stack.
    for (int i = 0; i < 4; ++i) frame(0);
    EXPECT_EQ(driver.GetDepth(), 0);
}

TEST_F(TclGlTest, GradationPictureHasItsStepColours) {
    Open(640, 480);
    m_draw->BeginFrame();
    TclGradationPattern(m_draw.get());
    Read();  // before the swap
    // Band 0 (red) at y 120, band 2 (blue) at y 280, band 3 (grey) at y 360.
    const struct {
        // x is 112 + step * 13 + 6, the middle column of a step, and y the middle of a band, 80 +
        // 80 * band + 40, so samples stay clear of the edges.
        int x, y;
        uint8_t r, g, b;
    } samples[] = {
        {112 + 31 * 13 + 6, 120, 255, 0, 0},   // last red step
        {112 + 15 * 13 + 6, 200, 0, 123, 0},   // green step 15: 15 * 255 / 31
        {112 + 31 * 13 + 6, 280, 0, 0, 255},   // last blue step
        {112 + 6, 360, 0, 0, 0},               // grey step 0 is black
        {112 + 31 * 13 + 6, 360, 255, 255, 255},
        {111, 240, 255, 255, 255},             // the frame's left edge
        {50, 240, 0, 0, 0},                    // outside the block
    };
    for (const auto& s : samples) {
        const uint8_t* p = Pixel(s.x, s.y);
        // The tolerance of 2 allows for rounding in the frame buffer.
        EXPECT_NEAR(p[0], s.r, 2) << s.x << "," << s.y;
        EXPECT_NEAR(p[1], s.g, 2) << s.x << "," << s.y;
        EXPECT_NEAR(p[2], s.b, 2) << s.x << "," << s.y;
    }
}

}  // namespace
