// The menu driver: edges and auto-repeat, the menu events, the stack.
#include <gtest/gtest.h>

#include <vector>

#include "test/menu/tcl_continuous_menu.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_test.h"
#include "tests/support/debug_capture.h"
#include "tests/test/menu/tcl_test_support.h"

namespace {

// Ticks on which the SERVICE press-or-repeat bit was set while held from the first tick.
std::vector<int> RepeatTicks(TCL_TEST& test, int ticks, bool heldAtStart) {
    std::vector<int> out;
    // The empty tick makes t = 1 a press. With heldAtStart the caller has already ticked with
    // SERVICE down, so t counts from the tick after that one.
    if (!heldAtStart) test.Tick(0);
    for (int t = 1; t <= ticks; ++t) {
        test.Tick(kService);
        if (test.GetFlags() & TCL_FLAG_SERVICE_REPEAT) out.push_back(t);
    }
    return out;
}

TEST(TclDriver, ButtonHeldAtStartGivesNoPressAndRepeatsFirstOnTick60) {
    TCL_TEST test;
    // The very first tick has no earlier state to compare with. A button already down is taken as
    // held, so starting with a finger on SERVICE moves nothing.
    test.Tick(kService);
    EXPECT_EQ(test.GetFlags(), kService) << "held only, no press";
    const std::vector<int> ticks = RepeatTicks(test, 59, true);
    // An empty list would make front() undefined, so the test has to stop here.
    ASSERT_FALSE(ticks.empty());
    // One tick was made before the helper started counting, so its 59 is tick 60. Being the first
    // entry, it also shows that no press was reported earlier.
    EXPECT_EQ(ticks.front(), 59) << "the 60th tick of the hold";
}

TEST(TclDriver, LongHoldRepeatsEverySixTicksPastTheCounterLimit) {
    TCL_TEST test;
    const std::vector<int> ticks = RepeatTicks(test, 300, false);
    std::vector<int> expected = {1};  // the press
    // The first repeat comes on tick 60 and the next on 66, 72 and so on up to 300: 41 repeats
    // after the one press.
    for (int t = 60; t <= 300; t += 6) expected.push_back(t);
    EXPECT_EQ(ticks, expected);
}

TEST(TclDriver, PressesBecomeCursorMoves) {
    // SERVICE and DOWN both mean next. Pressed together they still give one move, and TEST gives
    // none.
    const struct {
        uint32_t raw;
        uint32_t moves;
    } cases[] = {
        {kService, TCL_FLAG_NEXT},
        {kService | TCL_INPUT_DOWN, TCL_FLAG_NEXT},
        {TCL_INPUT_DOWN, TCL_FLAG_NEXT},
        {TCL_INPUT_UP, TCL_FLAG_PREV},
        {kTest, 0},
    };
    for (const auto& c : cases) {
        TCL_TEST test;
        // Released buttons first, so that the next tick is seen as a press and not as a hold from
        // the start.
        test.Tick(0);
        test.Tick(c.raw);
        EXPECT_EQ(test.GetFlags() & (TCL_FLAG_NEXT | TCL_FLAG_PREV), c.moves) << c.raw;
        // The press bits are the raw button bits moved up by 8. The mask 0x3F00 covers six
        // buttons.
        EXPECT_EQ(test.GetFlags() & 0x3F00, c.raw << 8) << c.raw;
        test.Tick(c.raw);
        EXPECT_EQ(test.GetFlags() & (TCL_FLAG_NEXT | TCL_FLAG_PREV), 0u) << "held, no new move";
    }
}

class TclMenuPage : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& item : m_items) ASSERT_GE(m_menu.AddItem(&item), 0);
        m_menu.AddItem(&m_exit);
        // The items take indexes 0 to 3 and EXIT takes 4. A cursor of -1 picks the last selectable
        // item, so this must come after everything is added.
        m_menu.SetCursor(-1);
        ASSERT_EQ(m_test.Push(&m_menu), 0);
        // Push alone does not enter the page: OnEnter comes with this tick. It also records the
        // buttons as released for the first Press.
        m_test.Tick(0);  // enter
    }
    void Press(uint32_t raw) {
        m_test.Tick(raw);
        m_test.Tick(0);
    }

    TCL_TEST m_test;
    CountingMenu m_menu;
    DecideItem m_items[4];
    TCL_LINK_ITEM m_exit{"EXIT", nullptr};
};

TEST_F(TclMenuPage, ServiceWithBitTwoMovesOnceAndTestWithServiceDecides) {
    EXPECT_EQ(m_menu.enters, 1);
    EXPECT_EQ(m_menu.GetCursor(), 4) << "opens on EXIT";
    Press(kService | TCL_INPUT_DOWN);
    EXPECT_EQ(m_menu.GetCursor(), 0) << "wraps to the first, one step";
    // TEST wins over SERVICE: item 0 is decided once and the cursor does not move on.
    Press(kService | kTest);
    EXPECT_EQ(m_menu.GetCursor(), 0);
    EXPECT_EQ(m_items[0].decisions, 1);
    Press(TCL_INPUT_UP);
    EXPECT_EQ(m_menu.GetCursor(), 4);
}

TEST_F(TclMenuPage, WrapSkipsGreyAndInvisibleItems) {
    m_items[0].SetGrey(1);
    // Items 2, 3 and EXIT remain. One step from EXIT wraps past 0 and 1 to 2, and one step back
    // from there returns to EXIT.
    m_items[1].SetVisible(0);
    Press(kService);
    EXPECT_EQ(m_menu.GetCursor(), 2);
    Press(TCL_INPUT_UP);
    EXPECT_EQ(m_menu.GetCursor(), 4);
    // The argument counts selectable items, not table indexes, so 0 means the first one that can
    // be chosen, item 2.
    EXPECT_EQ(m_menu.SetCursor(0), 2);
    EXPECT_EQ(m_menu.CountSelectable(), 3);
}

TEST_F(TclMenuPage, RootExitGivesOnExitNextTickAndAnEmptyStack) {
    // Deciding EXIT only asks to leave. The page is taken off the stack on the next tick, which
    // calls OnExit and returns the depth left, 0.
    m_test.Tick(kTest);  // EXIT decided
    EXPECT_EQ(m_menu.exits, 0);
    EXPECT_EQ(m_test.Tick(0), 0);
    EXPECT_EQ(m_menu.exits, 1);
    EXPECT_EQ(m_test.GetFlags() & TCL_FLAG_EXIT, TCL_FLAG_EXIT);
}

TEST_F(TclMenuPage, LinkOpensASubMenuWhoseExitReturnsWithCoExit) {
    CountingMenu sub;
    TCL_LINK_ITEM back("EXIT", nullptr);
    sub.AddItem(&back);
    sub.SetCursor(-1);
    TCL_LINK_ITEM link("SUB", &sub);
    // EXIT is taken off and added again after the link, so that the link gets index 4 and EXIT
    // stays last.
    m_menu.RemoveLastItem();
    m_menu.AddItem(&link);
    m_menu.AddItem(&m_exit);
    m_menu.SetCursor(4);
    // The first tick of the press pushes the sub menu and the second enters it, so one Press is
    // enough for both checks.
    Press(kTest);
    EXPECT_EQ(m_test.GetDepth(), 2);
    EXPECT_EQ(sub.enters, 1);
    EXPECT_EQ(sub.GetTest(), &m_test);
    Press(kTest);
    EXPECT_EQ(sub.exits, 1);
    EXPECT_EQ(m_test.GetDepth(), 1);
    // The page below hears of the return one tick after the sub menu has closed.
    m_test.Tick(0);
    EXPECT_EQ(m_menu.coExits, 1);
}

TEST(TclMenu, SetCursorOnATitledPage) {
    TCL_MENU menu;
    TCL_ITEM title("TITLE");
    DecideItem items[8];
    TCL_LINK_ITEM exit("EXIT", nullptr);
    menu.AddItem(&title);
    for (auto& item : items) menu.AddItem(&item);
    menu.AddItem(&exit);
    // The title at index 0 cannot be selected, so selectable number k is at index k + 1. There are
    // nine of them: 8 gives index 9, and 9 wraps to number 0 at index 1.
    EXPECT_EQ(menu.SetCursor(-1), 9);
    EXPECT_EQ(menu.SetCursor(0), 1);
    EXPECT_EQ(menu.SetCursor(8), 9);
    EXPECT_EQ(menu.SetCursor(9), 1) << "modulo the selectable items";
    EXPECT_EQ(menu.MoveCursor(-1), 9);
    EXPECT_EQ(menu.MoveCursor(1), 1);
}

TEST(TclMenu, FullTablesAndNullArgumentsAnswerMinusOne) {
    TCL_TEST test;
    TCL_MENU menus[9];
    // Push answers with the stack index, 0 to 7. A ninth menu is refused and the depth stays at 8.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(test.Push(&menus[i]), i);
    EXPECT_EQ(test.Push(&menus[8]), -1);
    EXPECT_EQ(test.GetDepth(), 8);
    EXPECT_EQ(TCL_TEST().Push(nullptr), -1);

    TCL_MENU menu;
    DecideItem items[33];
    for (int i = 0; i < 32; ++i) EXPECT_EQ(menu.AddItem(&items[i]), i);
    EXPECT_EQ(menu.AddItem(&items[32]), -1);
    EXPECT_EQ(menu.AddItem(nullptr), -1);
    // A refused item is not tied to the menu either.
    EXPECT_EQ(items[32].GetMenu(), nullptr);

    TCL_MENU empty;
    TCL_ITEM label("TEXT");
    empty.AddItem(&label);
    EXPECT_EQ(empty.SetCursor(0), -1) << "nothing selectable: the cursor stays";
    EXPECT_EQ(empty.MoveCursor(1), -1);
}

TEST(TclMenu, RemoveLastItemDropsACursorBeyondTheEnd) {
    TCL_MENU menu;
    DecideItem a, b;
    menu.AddItem(&a);
    menu.AddItem(&b);
    menu.SetCursor(1);
    EXPECT_EQ(menu.RemoveLastItem(), 1);
    // The cursor stood on b at index 1. It becomes -1 rather than moving to a, so no item is
    // chosen until it is set again.
    EXPECT_EQ(menu.GetCursor(), -1);
}

TEST(TclMenu, NoItemActsTwiceOnOnePress) {
    TCL_TEST test;
    TCL_MENU menu;
    DecideItem a, b;
    menu.AddItem(&a);
    menu.AddItem(&b);
    menu.SetCursor(0);
    test.Push(&menu);
    test.Tick(0);
    test.Tick(kService);  // a moves the cursor to b; b ticks later in the same pass
    EXPECT_EQ(menu.GetCursor(), 1);
    // The cursor is already on b, but both items still answer with what they were told in this
    // pass. If b saw the cursor at once, the same press could act on it too.
    EXPECT_EQ(a.IsUnderCursor(), 1);
    EXPECT_EQ(b.IsUnderCursor(), 0);
    test.Tick(0);
    EXPECT_EQ(b.IsUnderCursor(), 1);
}

struct SubPage : CountingMenu {
    // The exit member is built before the constructor body runs, so its address can be added here.
    // SetCursor has to come second, as it needs an item to stand on.
    SubPage() { AddItem(&exit), SetCursor(-1); }
    TCL_LINK_ITEM exit{"EXIT", nullptr};
};

TEST(TclContinuousMenu, ShowsItsSubMenusInOrderThenCloses) {
    // Made before the first tick, so that it catches what the sequence prints on entering.
    DebugCapture capture;
    TCL_TEST test;
    TCL_CONTINUOUS_MENU sequence;
    SubPage pages[3];
    // AddMenu answers 1 for added and 0 for full, unlike AddItem, which answers with an index or
    // -1.
    for (auto& page : pages) EXPECT_EQ(sequence.AddMenu(&page), 1);
    test.Push(&sequence);
    test.Tick(0);  // enter: pushes page 0
    // Each page takes four ticks: it opens, EXIT is decided, it closes, and the sequence below
    // gets its co-exit. That last tick pushes the next page, giving depth 2, or after the third
    // page asks to leave, with depth still 1.
    for (int i = 0; i < 3; ++i) {
        test.Tick(0);  // opens the page pushed by the last tick
        EXPECT_EQ(test.GetTop(), &pages[i]);
        EXPECT_EQ(pages[i].enters, 1);
        test.Tick(kTest);  // EXIT
        test.Tick(0);      // the page closes
        EXPECT_EQ(pages[i].exits, 1);
        EXPECT_EQ(test.Tick(0), i < 2 ? 2 : 1) << "co-exit: the next page, or the sequence exits";
    }
    // The sequence itself closes one tick after asking, which empties the stack.
    EXPECT_EQ(test.Tick(0), 0);
    EXPECT_TRUE(capture.Contains("TCL_CONTINUOUS_MENU::OnEnter\n"));
    EXPECT_TRUE(capture.Contains("TCL_CONTINUOUS_MENU::OnCoExit\n"));

    TCL_CONTINUOUS_MENU full;
    // The same page may be added more than once. Sixteen places are filled, and the seventeenth
    // call is refused.
    for (int i = 0; i < 16; ++i) full.AddMenu(&pages[0]);
    EXPECT_EQ(full.AddMenu(&pages[0]), 0);
}

TEST(TclContinuousMenu, WithoutSubMenusStaysOpen) {
    DebugCapture capture;
    TCL_TEST test;
    TCL_CONTINUOUS_MENU sequence;
    test.Push(&sequence);
    // With no page to push there is also no co-exit to end the sequence, so the depth stays 1 on
    // each tick.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(test.Tick(0), 1);
    EXPECT_EQ(test.GetTop(), &sequence);
}

TEST(TclGuideItem, TestPressAnywhereExitsWithTheExitFlag) {
    for (int exitFlag : {0, 1}) {
        TCL_TEST test;
        TCL_MENU menu;
        DecideItem item;
        TCL_GUIDE_ITEM guide("PRESS TEST BUTTON TO EXIT", exitFlag);
        menu.AddItem(&item);
        menu.AddItem(&guide);
        // The cursor is on the other item and the guide cannot be selected, yet the guide still
        // reacts to TEST.
        menu.SetCursor(0);
        EXPECT_EQ(guide.IsSelectable(), 0);
        test.Push(&menu);
        test.Tick(0);
        test.Tick(kTest);
        // With the flag at 1 the page closes on the tick after the press and the stack is empty.
        // With 0 the same press leaves it open.
        EXPECT_EQ(test.Tick(0), exitFlag != 0 ? 0 : 1) << exitFlag;
    }
}

// A guide line leaves one blank row after the items, but never goes past the
// screen's last row (DETAIL SETTING fills a 24-row screen to row 22).
TEST(TclGuideItem, KeepsToTheLastRowOfAFullScreen) {
    struct Case {
        // The expected row is the smaller of itemsEnd + 1 and rows - 1. Items ending at 23 give
        // row 23 on a 24-row screen, but row 24 on one with 30 rows.
        int itemsEnd, rows, row;
    } cases[] = {{10, 24, 11}, {22, 24, 23}, {23, 24, 23}, {23, 30, 24}};
    for (const Case& c : cases) {
        // A new recorder for each case carries that case's row count and starts with an empty call
        // list.
        RecordingDraw draw(80, c.rows);
        TCL_GUIDE_ITEM guide("SELECT WITH SERVICE AND PRESS TEST", 0);
        const TCL_POINT next = guide.Draw(TCL_POINT(11, c.itemsEnd));
        ASSERT_EQ(draw.calls.size(), 1u);
        EXPECT_EQ(draw.calls[0].cell.y, c.row) << c.itemsEnd << " of " << c.rows;
        // The returned row simply follows the line, even when that is past the screen: 24 on a
        // 24-row screen.
        EXPECT_EQ(next.y, c.row + 1);
    }
}

}  // namespace
