// Game test pages drawn with our boot font under Xvfb, read from GL_BACK
// before any swap: the gun page's five marks and its OLD and NEW columns, and
// a 5:3 histogram page through the graphics library's debug text.
#include <gtest/gtest.h>

#include <vector>

#include "board/backup/backup_mgr.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "test/menu/tcl_test.h"
#include "test/pages/bookkeeping_page.h"
#include "test/pages/gun_adjust_page.h"
#include "tests/test/draw/tcl_gl_fixture.h"

namespace {

class GamePagePicture : public TclGlTest {
protected:
    // Opens the page, lets it enter and draws it on black from (11, 2).
    void Show(TCL_MENU* page) {
        m_test.Push(page);
        m_test.Tick(0);
        m_test.Tick(0);
        Clear(0, 0, 0);
        m_test.Draw({11, 2});
    }
    TCL_TEST m_test;
};

TEST_F(GamePagePicture, GunPageMarksAndColumns) {
    Open(640, 480);
    if (IsSkipped()) return;
    CBackupMgr::Load();  // no board: the default calibration
    TCL_GUN_ADJUST_MENU page;
    Show(&page);
    Read();
    // The crosses: 32 pixels across, centred on their points.
    const int marks[5][2] = {{320, 32}, {320, 448}, {32, 240}, {608, 240}, {320, 240}};
    for (const auto& m : marks) {
        SCOPED_TRACE(::testing::Message() << m[0] << "," << m[1]);
        EXPECT_TRUE(Lit(m[0] - 15, m[1]));
        EXPECT_TRUE(Lit(m[0] + 15, m[1]));
        EXPECT_TRUE(Lit(m[0], m[1] - 15));
        EXPECT_TRUE(Lit(m[0], m[1] + 15));
        EXPECT_FALSE(Lit(m[0] + 10, m[1] + 10));
    }
    // Values of the six rows (5 to 10) under OLD (columns 23-24) and NEW
    // (27-28), nothing between them.
    for (int row = 5; row <= 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(CellLit(23, row));
        EXPECT_TRUE(CellLit(27, row));
        EXPECT_FALSE(CellLit(26, row));
        EXPECT_FALSE(CellLit(30, row));
    }
    EXPECT_TRUE(CellLit(23, 4));  // "OLD" of the header
}

TEST_F(GamePagePicture, FiveThreeHistogramUsesTheSmallerDebugFont) {
    Open(800, 480);
    if (IsSkipped()) return;
    CBackupMgr::Load();
    ASSERT_EQ(CBackupMgr::GetAspectClass(), 2);
    qvGlLoadEntryPoints(0);
    qvLibraryInit(800, 480);
    std::vector<QvDebugTextVertex> quads(4 * 1024);
    char text[256];
    qvDebugPrintInit(quads.data(), text, quads.size() * sizeof quads[0], sizeof text, 1024);
    TCL_BOOKKEEPING_HISTOGRAM_PAGE page("BOOKKEEPING        PAGE4/4", 0,
                                       "PRESS TEST BUTTON TO EXIT");
    Show(&page);
    qvDebugPrintFlush();
    Read();
    qvDebugPrintFinish();
    const int cw = m_draw->GetCharWidth(), ch = m_draw->GetCharHeight();
    const int cellW = int(cw * 0.8), cellH = int(ch * 0.8);
    const int x0 = int(cw * 35 * 0.8);
    auto lit = [](const uint8_t* p) { return p[0] > 60 || p[1] > 60 || p[2] > 60; };
    for (int r = 6; r <= 26; ++r) {
        SCOPED_TRACE(r);
        const int y = int(ch * r * 0.8);
        // The row's ink lies within its debug-text cells, from column 35 on.
        const PixelRect ink = Find(0, y, 800, y + cellH, lit);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.minX, x0);
        EXPECT_LT(ink.maxX, x0 + 30 * cellW);
    }
    // The heading in the menu font on the title's blank row.
    EXPECT_TRUE(CellLit(m_draw->GetColumns() / 2, 3));
}

}  // namespace
