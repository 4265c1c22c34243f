/*
 * Draws two monitor test patterns straight onto the current drawing and wraps each in a menu page.
 * A page paints its pattern first and then its title and guide, because the pattern begins by
 * filling the screen black. Sizes derive from the drawing's width and height, exchanged when
 * rotated, so the patterns scale with the screen.
 */
#include "test/pages/monitor_test_pages.h"

#include "test/draw/tcl_draw.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0x00000000;

// The drawing's size as the pages see it: exchanged on a rotated monitor.
void PageSize(TCL_DRAW* draw, int* w, int* h) {
    const bool rotated = draw->IsRotated() != 0;
    *w = rotated ? draw->GetHeight() : draw->GetWidth();
    *h = rotated ? draw->GetWidth() : draw->GetHeight();
}

TCL_POINT Below(TCL_POINT position) {
    position.Add(0, 1);
    return position;
}

}  // namespace

void TclGradationPattern(TCL_DRAW* draw) {
    if (draw == nullptr) return;
    int w, h;
    PageSize(draw, &w, &h);
    draw->FillRect(0, 0, w - 1, h - 1, kBlack);
    draw->DrawLine(0, 0, w - 1, 0, kWhite);
    draw->DrawLine(w - 1, 0, w - 1, h - 1, kWhite);
    draw->DrawLine(w - 1, h - 1, 0, h - 1, kWhite);
    draw->DrawLine(0, h - 1, 0, 0, kWhite);

    const bool rotated = draw->IsRotated() != 0;
    // Multiplying before dividing keeps the integer result exact at the base size. At 640 by 480 a
    // step is 13 pixels wide and a band 80 high, so the chart spans x 112 to 528 and y 80 to 400.
    const int s = rotated ? 13 * w / 480 : 13 * w / 640;
    const int bandH = rotated ? 80 * h / 640 : 80 * h / 480;
    const int x0 = w / 2 - 16 * s, x1 = w / 2 + 16 * s;
    const int y0 = h / 2 - 2 * bandH, y1 = h / 2 + 2 * bandH;
    // The frame runs one pixel outside the bars on the left and top, and at x1 on the right, just
    // past the last bar.
    draw->DrawLine(x0 - 1, y0 - 1, x1, y0 - 1, kWhite);
    draw->DrawLine(x1, y0 - 1, x1, y1, kWhite);
    draw->DrawLine(x1, y1, x0 - 1, y1, kWhite);
    draw->DrawLine(x0 - 1, y1, x0 - 1, y0 - 1, kWhite);

    const int cw = draw->GetCharWidth(), ch = draw->GetCharHeight();
    draw->DrawShadowText(x0 - cw / 2 + 1, y0 - ch - 1, kWhite, "1");
    draw->DrawShadowText(x1 - cw + 2, y0 - ch - 1, kWhite, "32");

    for (int r = 0; r < 4; ++r) {
        for (int i = 0; i < 32; ++i) {
            // The 32 steps cover the full range: step 0 gives 0, step 1 gives 8 and step 31 gives
            // 255.
            const uint32_t v = uint32_t(i * 255 / 31);
            // Bands 0, 1 and 2 carry red, green and blue alone; band 3 sets all three equally,
            // which makes grey.
            const uint32_t red = r == 0 || r == 3 ? v : 0;
            const uint32_t green = r == 1 || r == 3 ? v : 0;
            const uint32_t blue = r == 2 || r == 3 ? v : 0;
            const uint32_t colour = red * 0x1000000 + green * 0x10000 + blue * 0x100;
            // Each step is filled with s vertical lines: at 640 wide, step 0 covers x 112 to 124
            // and step 1 starts at 125.
            for (int x = x0 + i * s; x <= x0 + (i + 1) * s - 1; ++x) {
                draw->DrawLine(x, y0 + r * bandH, x, y0 + (r + 1) * bandH, colour);
            }
        }
    }
}

void TclGridPattern(TCL_DRAW* draw) {
    if (draw == nullptr) return;
    int w, h;
    PageSize(draw, &w, &h);
    draw->FillRect(0, 0, w - 1, h - 1, kBlack);
    const int cellW = w / 8, cellH = h / 8;
    // A side under 8 pixels gives a cell size of 0, and the loops below would never advance.
    if (cellW <= 0 || cellH <= 0) return;
    // Each cell gets a line on both edges, so neighbours form a double line: with 80-pixel cells,
    // at x 79 and 80.
    for (int x = 0; x < w; x += cellW) {
        draw->DrawLine(x, 0, x, h, kWhite);
        draw->DrawLine(x + cellW - 1, 0, x + cellW - 1, h, kWhite);
    }
    for (int y = 0; y < h; y += cellH) {
        draw->DrawLine(0, y, w, y, kWhite);
        draw->DrawLine(0, y + cellH - 1, w, y + cellH - 1, kWhite);
    }
}

TCL_GRADATION_TEST_MENU::TCL_GRADATION_TEST_MENU()
    : m_title("MONITOR TEST 1/2", 2), m_guide("PRESS TEST TO NEXT", 1, 2, 1) {
    AddItem(&m_title);
    AddItem(&m_guide);
}

TCL_POINT TCL_GRADATION_TEST_MENU::Draw(TCL_POINT position) {
    TclGradationPattern(TCL_DRAW::GetCurrent());
    return TCL_MENU::Draw(Below(position));
}

TCL_GRID_TEST_MENU::TCL_GRID_TEST_MENU()
    : m_title("MONITOR TEST 2/2", 2), m_guide("PRESS TEST TO EXIT", 1, 2, 1) {
    AddItem(&m_title);
    AddItem(&m_guide);
}

TCL_POINT TCL_GRID_TEST_MENU::Draw(TCL_POINT position) {
    TclGridPattern(TCL_DRAW::GetCurrent());
    return TCL_MENU::Draw(Below(position));
}

TCL_MONITOR_TEST_MENU::TCL_MONITOR_TEST_MENU() {
    // Added in the order of the page titles, 1/2 before 2/2.
    AddMenu(&m_gradation);
    AddMenu(&m_grid);
}
