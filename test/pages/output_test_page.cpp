/*
 * Drives the cabinet outputs from an array of bytes that the page's toggles edit. OnTick sends the
 * bytes to the board and then runs the menu, so a change made during that run reaches the hardware
 * on the following tick. The knock byte is a request rather than a state and is cleared once sent.
 * OnEnter and OnExit switch the board outputs off, and OnExit also clears the bytes so that the
 * next visit starts with everything OFF.
 */
#include "test/pages/output_test_page.h"

#include "board/io/board.h"
#include "engine/helpers/input_raw.h"
#include "test/menu/tcl_flags.h"
#include "test/pages/game_page_footer.h"

namespace {
const char* const kOffOn[] = {"OFF", "ON", nullptr};
}  // namespace

TCL_KNOCK_TOGGLE_ITEM::TCL_KNOCK_TOGGLE_ITEM(const char* label, uint8_t* value,
                                             const char* const* texts, int32_t repeat)
    : TCL_TOGGLE_ITEM(label, value, texts), m_byte(value), m_repeat(repeat) {}

void TCL_KNOCK_TOGGLE_ITEM::Decide() {
    if (m_byte != nullptr) *m_byte = 1;
}

void TCL_KNOCK_TOGGLE_ITEM::OnTestHeld() {
    if (m_repeat != 0 && m_byte != nullptr) *m_byte = 1;
}

void TCL_KNOCK_TOGGLE_ITEM::Tick(uint32_t flags) {
    m_underCursor = (flags & TCL_FLAG_CURSOR) != 0 ? 1 : 0;
    if (m_underCursor == 0) return;
    if (flags & TCL_FLAG_TEST_PRESS) {
        Decide();
    } else if ((InputRaw_GetP1() & INPUT_RAW_TEST) != 0 || (flags & TCL_FLAG_TEST_REPEAT) != 0) {
        // While TEST is down this branch is taken even with a repeat of 0, so the cursor cannot
        // move off the line until the button is released.
        OnTestHeld();
    } else if (flags & TCL_FLAG_PREV) {
        CursorPrev();
    } else if (flags & TCL_FLAG_NEXT) {
        CursorNext();
    }
}

TCL_OUTPUT_TEST_MENU::TCL_OUTPUT_TEST_MENU()
    : m_title("OUTPUT TEST"),
      m_lamp("START LAMP      ", &m_bytes[LAMP], kOffOn),
      m_panel("CABINET PANEL   ", &m_bytes[PANEL], kOffOn),
      m_leds{{"CABINET LED 1   ", &m_bytes[LED1 + 0], kOffOn},
             {"CABINET LED 2   ", &m_bytes[LED1 + 1], kOffOn},
             {"CABINET LED 3   ", &m_bytes[LED1 + 2], kOffOn},
             {"CABINET LED 4   ", &m_bytes[LED1 + 3], kOffOn},
             {"CABINET LED 5   ", &m_bytes[LED1 + 4], kOffOn},
             {"CABINET LED 6   ", &m_bytes[LED1 + 5], kOffOn}},
      m_knock("GUN KNOCKING    ", &m_bytes[KNOCK], kOffOn, 0),
      m_blank(""),
      m_exit("EXIT", nullptr),
      m_guide("AND PRESS TEST BUTTON", 0) {
    AddItem(&m_title);
    AddItem(&m_lamp);
    AddItem(&m_panel);
    for (TCL_TOGGLE_ITEM& led : m_leds) AddItem(&led);
    AddItem(&m_knock);
    AddItem(&m_blank);
    AddItem(&m_exit);
    AddItem(&m_guide);
    SetCursor(-1);
}

void TCL_OUTPUT_TEST_MENU::SwitchOff() {
    CBoard::SetStartLamp(0);
    CBoard::SetCabinetPanel(0);
    CBoard::SetCabinetLeds(0);
    CBoard::SetGunKnocking(0);
}

void TCL_OUTPUT_TEST_MENU::OnEnter() {
    SwitchOff();
    TCL_MENU::OnEnter();
}

void TCL_OUTPUT_TEST_MENU::OnExit() {
    for (uint8_t& byte : m_bytes) byte = 0;
    SwitchOff();
    TCL_MENU::OnExit();
}

void TCL_OUTPUT_TEST_MENU::OnTick(uint32_t flags) {
    CBoard::SetStartLamp(m_bytes[LAMP]);
    CBoard::SetCabinetPanel(m_bytes[PANEL]);
    uint32_t mask = 0;
    for (int k = 0; k < 6; ++k) {
        // Bit k stands for LED k + 1: with LEDs 1 and 3 on, the mask is 1 + 4 = 5.
        if (m_bytes[LED1 + k] != 0) mask |= 1u << k;
    }
    CBoard::SetCabinetLeds(mask);
    CBoard::SetGunKnocking(m_bytes[KNOCK]);
    // Cleared after sending, so one press gives one pulse, and before the menu runs, so a request
    // made there survives until the next tick.
    m_bytes[KNOCK] = 0;
    TCL_MENU::OnTick(flags);
}

TCL_POINT TCL_OUTPUT_TEST_MENU::Draw(TCL_POINT position) {
    position = m_title.Draw(position);
    position = m_blank.Draw(position);
    const int column = position.x;
    position.x = column + 20;
    // Items 1 to 9 are the lamp, the panel, the six LEDs and the knock line in AddItem order;
    // adding or moving an item means changing this range.
    for (int i = 1; i <= 9; ++i) position = GetItem(i)->Draw(position);
    position = m_blank.Draw(position);
    position = m_blank.Draw(position);
    position = m_exit.Draw(position);
    position.x = column;
    TclGameSelectFooter(column, &m_guide);
    return position;
}
