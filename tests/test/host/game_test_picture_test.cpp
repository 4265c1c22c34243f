// The root page drawn by the host under Xvfb, read from GL_BACK before any
// swap: grey background, the link labels in one column, the footer rows of
// the screen's shape.
#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "test/host/game_test.h"
#include "tests/test/draw/tcl_gl_fixture.h"

namespace {

class GameTestPicture : public TclGlTest {
protected:
    bool White(const uint8_t* p) const { return p[0] > 150 && p[1] > 150 && p[2] > 150; }
    // Leftmost white pixel on the cell row, or -1.
    int LeftmostOnRow(int row) const {
        const int ch = m_draw->GetCharHeight();
        const PixelRect r = Find(0, row * ch, m_window->Width(), (row + 1) * ch,
                                 [this](const uint8_t* p) { return White(p); });
        return r.Empty() ? -1 : r.minX;
    }
    bool RowLit(int row) const { return LeftmostOnRow(row) != -1; }

    void Check(int footerRow, int rows) {
        TCL_GAME_TEST host;
        host.Frame();
        host.Frame();
        Read();
        // Grey (0.3) where nothing is drawn.
        const uint8_t* corner = Pixel(m_window->Width() - 2, m_window->Height() - 2);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(corner[i], 77, 2);
        EXPECT_TRUE(RowLit(2));  // the title
        EXPECT_FALSE(RowLit(3));
        // Links on rows 4 to 16 start in one column; EXIT (row 18) carries the
        // cursor, which starts a cell further left.
        const int column = LeftmostOnRow(4);
        ASSERT_GT(column, 0);
        // (within a pixel or two: the first letters differ in shape)
        for (int row = 5; row <= 16; ++row) EXPECT_NEAR(LeftmostOnRow(row), column, 2) << row;
        EXPECT_LT(LeftmostOnRow(18), column - m_draw->GetCharWidth());
        EXPECT_FALSE(RowLit(17));
        for (int row = 19; row < rows; ++row) {
            const bool footer = row == footerRow || row == footerRow + 1;
            EXPECT_EQ(RowLit(row), footer) << row;
        }
    }
};

TEST_F(GameTestPicture, RootPageOnAFiveThreeScreen) {
    Open(800, 480);
    if (IsSkipped()) return;
    ASSERT_EQ(CBackupMgr::GetAspectClass(), 2);
    Check(20, 24);
}

TEST_F(GameTestPicture, RootPageOnAFourThreeScreen) {
    Open(640, 480);
    if (IsSkipped()) return;
    ASSERT_EQ(CBackupMgr::GetAspectClass(), 1);
    Check(26, 30);
}

}  // namespace
