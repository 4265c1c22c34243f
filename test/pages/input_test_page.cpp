/*
 * Shows the cabinet inputs live. OnTick copies the board state and raw switches into plain member
 * fields, and the items hold pointers to those fields, so their text follows without further
 * calls. The exit item polls the switches itself and closes the test through its menu.
 */
#include "test/pages/input_test_page.h"

#include <cstdio>

#include "board/io/board.h"
#include "engine/helpers/input_raw.h"
#include "test/menu/tcl_test.h"
#include "test/pages/game_page_footer.h"

namespace {
constexpr char kOff[] = "OFF    ";
constexpr char kOn[] = "ON     ";
}  // namespace

TCL_INPUT_SWITCH_ITEM::TCL_INPUT_SWITCH_ITEM(const char* label, const int32_t* flag,
                                             const char* offText, const char* onText)
    : TCL_ITEM(label), m_flag(flag), m_offText(offText), m_onText(onText) {}

const char* TCL_INPUT_SWITCH_ITEM::GetText() {
    // A null flag reads as off. The result lives in m_text, so the returned pointer shows new
    // contents after the next call.
    TclJoinText(m_text, GetLabel(), m_flag != nullptr && *m_flag != 0 ? m_onText : m_offText);
    return m_text;
}

TCL_INPUT_VALUE_ITEM::TCL_INPUT_VALUE_ITEM(const char* label, const uint8_t* value)
    : TCL_ITEM(label), m_value(value) {}

const char* TCL_INPUT_VALUE_ITEM::GetText() {
    // Two hexadecimal digits and the terminator fit, since a byte never exceeds ff.
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", m_value != nullptr ? *m_value : 0);
    TclJoinText(m_text, GetLabel(), digits);
    return m_text;
}

TCL_INPUT_EXIT_ITEM::TCL_INPUT_EXIT_ITEM(const char* label, int32_t exitFlag)
    : TCL_ITEM(label), m_exitFlag(exitFlag) {
    SetAlign(TCL_ALIGN_CENTRE_BLOCK);
}

void TCL_INPUT_EXIT_ITEM::Tick(uint32_t) {
    if (m_exitFlag == 0) return;
    // TEST comes from the newly pressed switches and SERVICE from the held ones, so SERVICE has to
    // be down when TEST is pressed; holding TEST first and then adding SERVICE does not exit.
    if ((InputRaw_GetP2() & INPUT_RAW_TEST) == 0 || (InputRaw_GetP1() & INPUT_RAW_SERVICE) == 0)
        return;
    TCL_MENU* menu = GetMenu();
    if (TCL_TEST* test = menu != nullptr ? menu->GetTest() : nullptr) test->Exit();
}

TCL_POINT TCL_INPUT_EXIT_ITEM::Draw(TCL_POINT position) {
    return TCL_ITEM::Draw(position.Add(0, 1));
}

TCL_INPUT_TEST_MENU::TCL_INPUT_TEST_MENU()
    : m_title("INPUT TEST"),
      m_triggerItem("             GUN TRIGGER        ", &m_trigger, kOff, kOn),
      m_gunXItem("             GUN X              ", &m_gunX),
      m_gunYItem("             GUN Y              ", &m_gunY),
      m_screenItem("             SCREEN IN          ", &m_screenOut, "IN     ", "OUT    "),
      m_pedalLeftItem("             PEDAL LEFT         ", &m_pedalLeft, kOff, kOn),
      m_pedalRightItem("             PEDAL RIGHT        ", &m_pedalRight, kOff, kOn),
      m_startItem("             START              ", &m_start, kOff, kOn),
      m_serviceItem("             SERVICE            ", &m_service, kOff, kOn),
      m_testItem("             TEST               ", &m_test, kOff, kOn),
      m_exit("PRESS TEST AND SERVICE BUTTON TO EXIT", 1) {
    // Draw relies on this order: index 0 is the title, 1 to 9 are the input rows and 10 is the
    // exit line.
    TCL_ITEM* items[] = {&m_title,      &m_triggerItem,    &m_gunXItem,       &m_gunYItem,
                         &m_screenItem, &m_pedalLeftItem,  &m_pedalRightItem, &m_startItem,
                         &m_serviceItem, &m_testItem,      &m_exit};
    for (TCL_ITEM* item : items) AddItem(item);
}

void TCL_INPUT_TEST_MENU::OnTick(uint32_t flags) {
    // Without a board state the fields keep their last values, so the page shows the previous
    // readings.
    if (const BoardIoState* state = CBoard::GetState(0)) {
        const JvsNodeRecord& node = state->nodes[0];
        const uint8_t p1 = node.player1.current;
        m_trigger = (p1 & BOARD_IO_P1_TRIGGER) != 0;
        m_screenOut = (p1 & BOARD_IO_P1_OFF_SCREEN) != 0;
        m_pedalLeft = (p1 & BOARD_IO_P1_PEDAL_B) != 0;
        m_pedalRight = (p1 & BOARD_IO_P1_PEDAL_A) != 0;
        m_start = (p1 & BOARD_IO_P1_START) != 0;
        // SERVICE and TEST are read from the combined raw switches instead of the node, so either
        // source lights them.
        const uint32_t held = InputRaw_GetP1();
        m_service = (held & INPUT_RAW_SERVICE) != 0;
        m_test = (held & INPUT_RAW_TEST) != 0;
        // The high byte of the 16-bit reading is kept: 0x7F80 is shown as 7f.
        m_gunX = uint8_t(node.channel[0].current >> 8);
        m_gunY = uint8_t(node.channel[1].current >> 8);
    }
    TCL_MENU::OnTick(flags);
}

TCL_POINT TCL_INPUT_TEST_MENU::Draw(TCL_POINT position) {
    position = m_title.Draw(position);
    const TCL_POINT start = position;
    // The nine input rows start at column 11, whatever column the title left.
    position.x = 11;
    for (int i = 1; i <= 9; ++i) position = GetItem(i)->Draw(position);
    // The column is restored for the exit line and the caller. On a 5:3 screen the exit item is
    // given row 21 and adds one itself, landing on row 22.
    position.x = start.x;
    // The exit line draws one row below its position.
    m_exit.Draw(TCL_POINT(position.x, TclGameRow(22, 28) - 1));
    return position;
}
