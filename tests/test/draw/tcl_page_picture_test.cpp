// A whole page drawn with our boot font under Xvfb, read from GL_BACK before
// any swap: text in the expected cells, background elsewhere, the address
// editor's marks in one blink phase only.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "board/backup/am_sys_data.h"
#include "test/items/tcl_ipadr_item.h"
#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_flags.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"
#include "test/menu/tcl_test.h"
#include "tests/test/draw/tcl_gl_fixture.h"

namespace {

struct Line {
    int column, row;
    const char* text;
};

// The page as it must appear with the address item being edited at CANCEL.
const Line kExpected[] = {
    {33, 2, "GAME TEST MODE"},
    {11, 4, "  VOLUME 5"},
    {11, 5, "->IP ADDRESS"},
    {11, 6, "    192.168.  1. 10 SET CANCEL"},
    {11, 7, "  EXIT"},
};
// Under CANCEL (columns 35-40 of row 6) the marks, two pixels low, reach
// into the top of row 7.
constexpr int kMarkFirst = 35, kMarkLast = 40, kMarkRow = 7;

class TclPagePicture : public TclGlTest {
protected:
    void Build() {
        m_menu.AddItem(&m_title);
        m_menu.AddItem(&m_volume);
        m_menu.AddItem(&m_address);
        m_menu.AddItem(&m_exit);
        m_menu.SetCursor(1);
        m_test.Push(&m_menu);
        m_test.Tick(0);
        m_test.Tick(TCL_INPUT_TEST);  // starts editing at CANCEL
        m_test.Tick(0);
    }
    void DrawFrame(int blink) {
        Clear(0, 0, 0);
        m_draw->SetBlink(blink);
        m_test.Draw({11, 2});
        Read();
    }
    void ExpectCells() {
        std::set<std::pair<int, int>> text;
        for (const Line& line : kExpected)
            for (int i = 0; line.text[i] != '\0'; ++i)
                if (line.text[i] != ' ') text.insert({line.column + i, line.row});
        for (int row = 0; row < 30; ++row)
            for (int column = 0; column < 80; ++column) {
                if (row == kMarkRow && column >= kMarkFirst && column <= kMarkLast) continue;
                EXPECT_EQ(CellLit(column, row), text.count({column, row}) == 1)
                    << "cell " << column << ", " << row;
            }
    }
    // Lit pixels in the top two pixel rows of the cells below CANCEL.
    bool MarksShown() const {
        return !Find(kMarkFirst * 8, kMarkRow * 16, (kMarkLast + 1) * 8, kMarkRow * 16 + 2,
                     [](const uint8_t* p) { return p[0] > 60; })
                    .Empty();
    }

    uint8_t m_volumeValue = 5;
    uint8_t m_dhcp = 0;
    int32_t m_dhcpState = 0;
    uint32_t m_ip = AmSysDataIpv4(192, 168, 1, 10);
    TCL_TEST m_test;
    TCL_MENU m_menu;
    TCL_TITLE_ITEM m_title{"GAME TEST MODE"};
    TCL_INTEGER_ITEM m_volume{"VOLUME %d", &m_volumeValue, 0, 9};
    TCL_IPADR_ITEM m_address{"IP ADDRESS", &m_dhcp, &m_dhcpState, &m_ip};
    TCL_LINK_ITEM m_exit{"EXIT", nullptr};
};

TEST_F(TclPagePicture, TextInItsCellsAndMarksInOneBlinkPhase) {
    Open(640, 480);
    if (IsSkipped() || HasFatalFailure()) return;
    Build();
    ASSERT_EQ(m_address.IsEditing(), 1);

    DrawFrame(0);
    ExpectCells();
    EXPECT_TRUE(MarksShown());
    // White text: the title's first cell holds full-intensity pixels.
    EXPECT_FALSE(Find(33 * 8, 2 * 16, 34 * 8, 3 * 16,
                      [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; })
                     .Empty());

    DrawFrame(1);
    ExpectCells();
    EXPECT_FALSE(MarksShown());
}

}  // namespace
