// Standard items: texts, values and the address editor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/backup/am_sys_data.h"
#include "test/items/tcl_ipadr_item.h"
#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_test.h"
#include "tests/test/menu/tcl_test_support.h"

namespace {

// The marker line: a tab, 30 columns with underscores at first..first+count-1, a tab.
std::string Marks(int first, int count) {
    // The three runs must add up to 30 columns. Marks(4, 1) gives 4 blanks, 1 underscore and 25
    // blanks. If first + count went over 30, the last length would turn into a huge size_t.
    return "\t" + std::string(size_t(first), ' ') + std::string(size_t(count), '_') +
           std::string(size_t(30 - first - count), ' ') + "\t";
}

// As wide as " SET CANCEL" (1 + 3 + 1 + 6), so the address line keeps its 30 columns while the
// item is not being edited.
const std::string kBlankDecisions(11, ' ');  // " " + "   " + " " + "      "

TEST(TclIntegerItem, StepsUpAndWrapsToTheMinimum) {
    uint8_t value = 8;
    TCL_INTEGER_ITEM item("%d CREDIT(S) AS COST1", &value, 1, 9);
    // 8 steps to the maximum 9. The next Decide would pass it, so the value starts again at 1, not
    // 0.
    item.Decide();
    EXPECT_EQ(value, 9);
    EXPECT_EQ(item.IsChanged(), 1);
    item.Decide();
    EXPECT_EQ(value, 1);
    EXPECT_STREQ(item.GetText(), "  1 CREDIT(S) AS COST1");
    // The cursor flag turns the two leading blanks into "->". Both are two characters wide, so the
    // label stays in its column.
    item.Tick(TCL_FLAG_CURSOR);
    // Written behind the item's back: the text is made from the variable when it is asked for, not
    // from a stored copy.
    value = 3;
    EXPECT_STREQ(item.GetText(), "->3 CREDIT(S) AS COST1");

    // Without a variable the item shows its minimum, 4, and Decide leaves both the text and the
    // changed mark alone. The label is a printf format, hence "%%" for one percent sign.
    TCL_INTEGER_ITEM detached("LEVEL %d (100%%)", nullptr, 4, 9);
    detached.Decide();
    EXPECT_EQ(detached.IsChanged(), 0);
    EXPECT_STREQ(detached.GetText(), "  LEVEL 4 (100%)");
}

TEST(TclToggleItem, CyclesThroughItsTexts) {
    const char* const texts[] = {"COMMON", "INDIVIDUAL", nullptr};
    uint8_t value = 1;
    // The closing nullptr ends the list and is not counted, so the valid values are 0 and 1.
    TCL_TOGGLE_ITEM item("COIN CHUTE TYPE ", &value, texts);
    EXPECT_EQ(item.GetCount(), 2);
    // TEST on the item under the cursor steps the value. It stands on the last text, so 1 wraps to
    // 0.
    item.Tick(TCL_FLAG_CURSOR | TCL_FLAG_TEST_PRESS);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(item.IsChanged(), 1);
    EXPECT_STREQ(item.GetText(), "->COIN CHUTE TYPE COMMON");
    // The clamp is to the count, 2, which is one past the last index. The text lookup therefore
    // needs its own limit to show INDIVIDUAL.
    EXPECT_EQ(item.SetValue(7), 2) << "clamped to the count";
    EXPECT_STREQ(item.GetText(), "->COIN CHUTE TYPE INDIVIDUAL") << "shown as the last text";
    // Setting the texts again takes the value from 2 back to 0.
    item.SetTexts(texts);
    EXPECT_EQ(value, 0);

    // With no list there is nothing to step through: the text reads "(null)" and Next leaves the
    // value at 0.
    TCL_TOGGLE_ITEM empty("MODE ", &value, nullptr);
    EXPECT_STREQ(empty.GetText(), "  MODE (null)");
    empty.Next();
    EXPECT_EQ(value, 0);
}

TEST(TclTextItems, TextsAndRows) {
    const char* live = "OK";
    TCL_STRING_ITEM string("STATUS ", live);
    EXPECT_STREQ(string.GetText(), "STATUS OK");
    // The temporary item lives until the end of the full expression, so the text pointer is still
    // good while it is compared.
    EXPECT_STREQ(TCL_STRING_ITEM("STATUS ", nullptr).GetText(), "STATUS (null)");
    EXPECT_EQ(string.IsSelectable(), 0);

    int32_t flag = 1;
    // The item keeps the address of the flag. Changing the flag below changes the text without
    // touching the item.
    TCL_BOOL_ITEM on("LAMP ", &flag, "ON", "OFF");
    EXPECT_STREQ(on.GetText(), "LAMP ON");
    flag = 0;
    EXPECT_STREQ(on.GetText(), "LAMP OFF");

    // Draw takes only a cell, so the recorder has to exist before the items are drawn for their
    // calls to land in it.
    RecordingDraw draw;
    TCL_TITLE_ITEM title("GAME TEST MODE");
    TCL_TITLE_ITEM titled("SYSTEM", "INFORMATION");
    // The title is on row 2 and row 3 stays blank, so the next item starts on row 4. A subtitle
    // takes row 3 and pushes the blank row and the next item down by one.
    EXPECT_EQ(title.Draw({11, 2}).y, 4) << "title and a blank row";
    EXPECT_EQ(titled.Draw({11, 2}).y, 5) << "title, subtitle, blank row";
    // One call from the plain title and two from the one with a subtitle, which makes index 2 the
    // subtitle.
    ASSERT_EQ(draw.calls.size(), 3u);
    EXPECT_EQ(draw.calls[2].text, "INFORMATION");
    EXPECT_EQ(draw.calls[2].cell.y, 3);
    EXPECT_EQ(draw.calls[2].align, TCL_ALIGN_CENTRE_BLOCK);

    std::string longSubtitle(100, 'x');
    // Long texts are cut, not refused: 100 characters leave 62 in a subtitle and 63 in a label.
    EXPECT_EQ(std::strlen(TCL_TITLE_ITEM("T", longSubtitle.c_str()).GetSubtitle()), 62u);
    std::string longLabel(100, 'y');
    EXPECT_EQ(std::strlen(TCL_ITEM(longLabel.c_str()).GetText()), 63u);
    EXPECT_STREQ(TCL_ITEM(nullptr).GetText(), "(null)");
}

TEST(TclItems, DrawRowsAndColours) {
    RecordingDraw draw;
    TCL_MENU menu;
    DecideItem item("EDIT");
    TCL_ITEM hidden("HIDDEN");
    TCL_LINK_ITEM exit("EXIT", nullptr);
    hidden.SetVisible(0);
    // Grey changes the colour but the item keeps its row, unlike the hidden one. EDIT is on row 2
    // and EXIT on row 3, so Draw returns 4.
    item.SetGrey(1);
    menu.AddItem(&item);
    menu.AddItem(&hidden);
    menu.AddItem(&exit);
    EXPECT_EQ(menu.Draw({11, 2}).y, 4) << "an invisible item takes no row";
    ASSERT_EQ(draw.calls.size(), 2u);
    EXPECT_EQ(draw.calls[0].colour, TCL_COLOUR_GREY);
    EXPECT_EQ(draw.calls[1].colour, TCL_COLOUR_WHITE);
    EXPECT_EQ(draw.calls[1].cell.y, 3);
    EXPECT_EQ(draw.calls[1].text, "  EXIT");
}

// An address item on a page between two links, driven by TEST and SERVICE.
class TclAddressItem : public ::testing::Test {
protected:
    // The first tick enters the page and also shows the driver released buttons. A button down on
    // the next tick then counts as a press.
    void SetUp() override {
        m_menu.AddItem(&m_item);
        m_menu.AddItem(&m_exit);
        m_menu.SetCursor(0);
        m_test.Push(&m_menu);
        m_test.Tick(0);
    }
    void Press(uint32_t raw) {
        // The second tick releases the button. Without it, the next Press of the same button would
        // be a hold and give no new press.
        m_test.Tick(raw);
        m_test.Tick(0);
    }
    int Number(int i) const { return (m_item.GetWorking() >> (8 * i)) & 0xFF; }

    uint8_t m_dhcp = 0;
    int32_t m_state = 0;
    uint32_t m_address = AmSysDataIpv4(192, 168, 1, 10);
    TCL_TEST m_test;
    TCL_MENU m_menu;
    // The item is given the addresses of the three fields above, so a test can change them later
    // and the item follows.
    TCL_IPADR_ITEM m_item{"IP ADDRESS", &m_dhcp, &m_state, &m_address};
    TCL_LINK_ITEM m_exit{"EXIT", nullptr};
};

TEST_F(TclAddressItem, EditsDigitsAndStoresOnSet) {
    // The returned label is not needed here. The call comes before each reading of the address
    // line or marker line so that they show the current state.
    m_item.GetText();
    EXPECT_EQ(m_item.GetAddressLine(), "    192.168.  1. 10" + kBlankDecisions);
    // Editing opens on CANCEL, so a second TEST press would leave again without storing anything.
    Press(kTest);
    EXPECT_EQ(m_item.IsEditing(), 1);
    EXPECT_EQ(m_item.GetPosition(), TCL_IPADR_ITEM::POSITION_CANCEL);
    // CANCEL is the last position, so one step forward wraps to position 0, the hundreds digit of
    // the first number.
    Press(kService);
    EXPECT_EQ(m_item.GetPosition(), 0);
    EXPECT_EQ(m_menu.GetCursor(), 0) << "SERVICE walks the position, not the cursor";
    Press(kTest);
    EXPECT_EQ(Number(0), 92) << "292 is above 255: the digit becomes 0";
    m_item.GetText();
    EXPECT_STREQ(m_item.GetAddressLine(), "     92.168.  1. 10 SET CANCEL");
    // Four blanks come before the address, so position 0 is marked in column 4.
    EXPECT_EQ(m_item.GetMarkerLine(), Marks(4, 1));
    // The twelve digits are positions 0 to 11. Twelve steps from 0 land on SET, and a thirteenth
    // would reach CANCEL.
    for (int i = 0; i < 12; ++i) Press(kService);
    EXPECT_EQ(m_item.GetPosition(), TCL_IPADR_ITEM::POSITION_SET);
    m_item.GetText();
    // The address fills columns 4 to 18 and column 19 is blank, so the three letters of SET are in
    // columns 20 to 22.
    EXPECT_EQ(m_item.GetMarkerLine(), Marks(20, 3));
    EXPECT_EQ(m_address, AmSysDataIpv4(192, 168, 1, 10)) << "not stored before SET";
    Press(kTest);
    EXPECT_EQ(m_item.IsEditing(), 0);
    EXPECT_EQ(m_address, AmSysDataIpv4(92, 168, 1, 10));
    EXPECT_EQ(m_item.IsChanged(), 1);
}

TEST_F(TclAddressItem, CancelDiscardsTheWorkingCopy) {
    Press(kTest);
    Press(kService);
    Press(kTest);
    EXPECT_EQ(Number(0), 92);
    // One step more than to SET, so TEST now drops the edit: the working copy goes back to 192 and
    // the item does not count as changed.
    for (int i = 0; i < 13; ++i) Press(kService);
    EXPECT_EQ(m_item.GetPosition(), TCL_IPADR_ITEM::POSITION_CANCEL);
    Press(kTest);
    EXPECT_EQ(m_item.IsEditing(), 0);
    EXPECT_EQ(Number(0), 192);
    EXPECT_EQ(m_item.IsChanged(), 0);
}

TEST_F(TclAddressItem, DigitsStepWithinTheByteRange) {
    // Position 0 is the hundreds digit, 1 the tens, 2 the units. A step never carries: 99 with its
    // units raised gives 90. Stepping up past 255 puts the digit at 0 (205 to 5). Stepping down
    // from 0 takes the largest digit that fits: 209 with its tens lowered gives 249, since 259 is
    // too big.
    const struct {
        int start, position, direction;
        int result;
    } cases[] = {
        {155, 0, -1, 55},  {55, 0, -1, 255},  {205, 0, 1, 5},   {155, 1, -1, 145},
        {250, 1, -1, 240}, {209, 1, -1, 249}, {250, 2, -1, 255}, {255, 2, 1, 250},
        {99, 2, 1, 90},
    };
    for (const auto& c : cases) {
        // The start value fills the lowest byte, which is the first number. The other three are 0.
        m_address = uint32_t(c.start);
        TCL_IPADR_ITEM item("IP", &m_dhcp, &m_state, &m_address);
        item.Decide();  // editing, at CANCEL
        // One move more than the position, because the first goes from CANCEL to 0. Position 2
        // takes three moves.
        for (int i = 0; i <= c.position; ++i) item.MovePosition(1);
        item.StepDigit(c.direction);
        EXPECT_EQ(int(item.GetWorking() & 0xFF), c.result)
            << c.start << " digit " << c.position << " " << c.direction;
    }
}

TEST_F(TclAddressItem, DhcpGreysTheItemAndShowsDashesWhileWaiting) {
    // No tick is needed: grey and selectable are worked out from the DHCP flag when asked.
    m_dhcp = 1;
    EXPECT_EQ(m_item.IsGrey(), 1);
    EXPECT_EQ(m_item.IsSelectable(), 0);
    const struct {
        int32_t state;
        std::string line;
    } cases[] = {
        {0, "    192.168.  1. 10" + kBlankDecisions},
        {1, "    192.168.  1. 10" + kBlankDecisions},
        {2, "    ---.---.---.---" + kBlankDecisions},
        {3, "    ---.---.---.---" + kBlankDecisions},
    };
    for (const auto& c : cases) {
        m_state = c.state;
        // Stored again each round, so every case starts from the same address whatever the one
        // before left there.
        m_address = AmSysDataIpv4(192, 168, 1, 10);
        m_test.Tick(0);  // the working copy follows the stored address
        m_item.GetText();
        EXPECT_EQ(m_item.GetAddressLine(), c.line) << c.state;
    }
    RecordingDraw draw;
    // The state is still 3 from the last case. The label is on row 5 and the address on row 6,
    // both without a marker row since nothing is being edited.
    m_item.Draw({0, 5});
    ASSERT_EQ(draw.calls.size(), 2u) << "label and address, no marks";
    EXPECT_EQ(draw.calls[1].colour, TCL_COLOUR_GREY);
    EXPECT_EQ(draw.calls[1].cell.y, 6);
}

TEST_F(TclAddressItem, DrawsTheMarksOneStyleLower) {
    Press(kTest);
    RecordingDraw draw;
    // Three calls but two rows: the marks go on the address's own row 6 in style 1, so the next
    // item still starts on row 7.
    EXPECT_EQ(m_item.Draw({4, 5}).y, 7);
    ASSERT_EQ(draw.calls.size(), 3u);
    EXPECT_EQ(draw.calls[0].text, "->IP ADDRESS");
    EXPECT_EQ(draw.calls[1].style, 0);
    EXPECT_EQ(draw.calls[2].cell.y, 6);
    EXPECT_EQ(draw.calls[2].style, 1);
    // Character 0 is the tab, so index 25 is column 24, where the six letters of CANCEL begin.
    // Editing has just opened there.
    EXPECT_EQ(draw.calls[2].text.substr(25, 6), "______");
}

TEST(TclAddressItemInputs, FourButtonEditing) {
    uint8_t dhcp = 0;
    int32_t state = 0;
    uint32_t address = AmSysDataIpv4(10, 0, 0, 1);
    TCL_IPADR_ITEM item("IP", &dhcp, &state, &address);
    const uint32_t cursor = TCL_FLAG_CURSOR;
    // No menu or driver here: the flags a driver would pass are put together by hand, with each
    // button shifted into the press bits.
    item.Tick(cursor | TCL_FLAG_TEST_PRESS);
    item.Tick(cursor | (TCL_INPUT_RIGHT << TCL_PRESS_SHIFT));  // to position 0
    item.Tick(cursor | (TCL_INPUT_RIGHT << TCL_PRESS_SHIFT));  // 1
    item.Tick(cursor | (TCL_INPUT_UP << TCL_PRESS_SHIFT));     // 0 -> 1: 010 -> 020
    EXPECT_EQ(item.GetWorking() & 0xFF, 20u);
    // UP and DOWN together make one step up, 20 to 30. They do not cancel each other out.
    item.Tick(cursor | (TCL_INPUT_DOWN << TCL_PRESS_SHIFT) | (TCL_INPUT_UP << TCL_PRESS_SHIFT));
    EXPECT_EQ(item.GetWorking() & 0xFF, 30u) << "bit 3 wins";
    item.Tick(cursor | (TCL_INPUT_LEFT << TCL_PRESS_SHIFT) | (TCL_INPUT_RIGHT << TCL_PRESS_SHIFT));
    EXPECT_EQ(item.GetPosition(), 0) << "bit 1 wins";
    item.Tick(cursor | TCL_FLAG_NEXT);
    EXPECT_EQ(item.IsEditing(), 1);
    EXPECT_EQ(item.GetPosition(), 0) << "next-item is ignored while editing";

    // With no address to store into, Decide does not open the editor.
    TCL_IPADR_ITEM detached("IP", &dhcp, &state, nullptr);
    detached.Decide();
    EXPECT_EQ(detached.IsEditing(), 0);
}

}  // namespace
