/*
 * Turns the raw inputs into a flag word each frame and feeds it to the top menu of a stack. Tick
 * compares the held bits with the last frame, runs a repeat counter per input, adds the pending
 * events and calls the menu's OnTick. A Push made from there changes the stack at once, but its
 * enter event comes with the next tick.
 */
#include "test/menu/tcl_test.h"

#include "test/menu/tcl_flags.h"
#include "test/menu/tcl_menu.h"

TCL_TEST::TCL_TEST()
    : m_repeat{},
      m_repeatDelay(REPEAT_DELAY),
      m_repeatInterval(REPEAT_INTERVAL),
      m_previousFlags(0),
      m_exitState(0),
      m_enterPending(0),
      m_coExitPending(0),
      m_depth(0),
      m_stack{},
      m_firstTick(1) {}

TCL_TEST::~TCL_TEST() = default;

int TCL_TEST::Tick(uint32_t raw) {
    const uint32_t held = raw & TCL_INPUT_MASK;
    uint32_t flags = held;
    // The first frame reports no presses, so a switch already held at the start does not count as
    // one.
    if (m_firstTick != 0) {
        m_firstTick = 0;
    } else {
        flags |= (held & ~m_previousFlags & TCL_INPUT_MASK) << TCL_PRESS_SHIFT;
    }

    for (int i = 0; i < INPUTS; ++i) {
        uint8_t& counter = m_repeat[i];
        // With a delay of 60 and an interval of 6, 255 is followed by 60 + 195 % 6 + 1 = 64;
        // repeats fall on 60, 66, 72 and so on.
        if ((held >> i) & 1) {
            // Past 255 the count goes on where the rhythm continues unbroken.
            counter = counter == 255
                          ? uint8_t(m_repeatDelay + (255 - m_repeatDelay) % m_repeatInterval + 1)
                          : uint8_t(counter + 1);
        } else {
            counter = 0;
        }
        const bool pressed = (flags >> (TCL_PRESS_SHIFT + i)) & 1;
        const bool repeat =
            counter >= m_repeatDelay && (counter - m_repeatDelay) % m_repeatInterval == 0;
        if (pressed || repeat) flags |= 1u << (TCL_REPEAT_SHIFT + i);
    }

    // The shift puts the repeat bits at 8-13, outside the masks below, so a held switch moves the
    // cursor only once.
    const uint32_t presses = flags >> TCL_PRESS_SHIFT;
    if (presses & (TCL_INPUT_SERVICE | TCL_INPUT_DOWN)) flags |= TCL_FLAG_NEXT;
    if (presses & TCL_INPUT_UP) flags |= TCL_FLAG_PREV;

    if (m_coExitPending != 0) {
        flags |= TCL_FLAG_COEXIT;
        m_coExitPending = 0;
    }
    if (m_enterPending != 0) {
        flags |= TCL_FLAG_ENTER;
        m_enterPending = 0;
    }
    // The menu gets one last OnTick with the exit event before Pop removes it.
    if (m_exitState == 1) {
        flags |= TCL_FLAG_EXIT;
        m_exitState = 2;
    }

    if (m_depth > 0) {
        m_stack[m_depth - 1]->OnTick(flags);
        if (m_exitState == 2) Pop();
    }
    m_previousFlags = flags;
    return m_depth;
}

TCL_POINT TCL_TEST::Draw(TCL_POINT position) {
    if (m_depth <= 0) return position;
    return m_stack[m_depth - 1]->Draw(position);
}

int TCL_TEST::Push(TCL_MENU* menu) {
    if (menu == nullptr || m_depth >= MAX_MENUS) return -1;
    m_stack[m_depth] = menu;
    menu->SetTest(this);
    m_enterPending = 1;
    return m_depth++;
}

void TCL_TEST::Exit() { m_exitState = 1; }

void TCL_TEST::Pop() {
    m_coExitPending = 1;
    // Without this reset the menu below would be closed as well.
    m_exitState = 0;
    if (m_depth > 0) --m_depth;
}
