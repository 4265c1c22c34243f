/*
 * Edits an IPv4 address digit by digit on a working copy of its four bytes. Tick turns presses
 * into digit steps and moves, and Decide starts editing, stores the copy on SET or drops it on
 * CANCEL. GetText formats the address line and the marker line, which Draw then places over each
 * other. The caller's address changes on SET alone.
 */
#include "test/items/tcl_ipadr_item.h"

#include <cstdio>
#include <cstring>

#include "test/draw/tcl_draw.h"
#include "test/menu/tcl_flags.h"

namespace {

// The address line is 30 columns wide: 4 spaces, 15 for the address, and SET and CANCEL with a
// space before each.
constexpr int kMarkerSpaces = 30;

}  // namespace

TCL_IPADR_ITEM::TCL_IPADR_ITEM(const char* label, uint8_t* dhcpFlag, int32_t* dhcpState,
                               uint32_t* address)
    : TCL_CURSOR_ITEM(label), m_dhcpFlag(dhcpFlag), m_dhcpState(dhcpState), m_address(address) {
    LoadWorking();
}

void TCL_IPADR_ITEM::LoadWorking() {
    const uint32_t word = m_address != nullptr ? *m_address : 0;
    // Copying the bytes in memory order keeps the numbers in display order on any host. A null
    // address shows as 0.0.0.0.
    std::memcpy(m_working, &word, sizeof m_working);
}

uint32_t TCL_IPADR_ITEM::GetWorking() const {
    uint32_t word;
    std::memcpy(&word, m_working, sizeof word);
    return word;
}

int TCL_IPADR_ITEM::IsGrey() {
    return (m_dhcpFlag != nullptr && *m_dhcpFlag != 0) || TCL_CURSOR_ITEM::IsGrey() != 0 ? 1 : 0;
}

bool TCL_IPADR_ITEM::ShowsDashes() const {
    if (m_dhcpFlag == nullptr || *m_dhcpFlag == 0) return false;
    // Without a state pointer the state counts as 0, and the numbers are shown.
    const int32_t state = m_dhcpState != nullptr ? *m_dhcpState : 0;
    return state == 2 || state == 3;
}

void TCL_IPADR_ITEM::Tick(uint32_t flags) {
    // Outside editing the copy follows the address every tick, so a change made elsewhere appears;
    // during editing a reload would wipe out the user's digits.
    if (m_editing == 0) LoadWorking();
    m_underCursor = (flags & TCL_FLAG_CURSOR) != 0 ? 1 : 0;
    if (m_underCursor == 0) return;
    // Handled before the test of m_editing below, so a press that starts editing lets a direction
    // press of the same tick act too.
    if (flags & TCL_FLAG_TEST_PRESS) Decide();
    if (m_editing != 0) {
        const uint32_t presses = flags >> TCL_PRESS_SHIFT;
        // One press acts per tick; up comes before down, left and right.
        if (presses & TCL_INPUT_UP) {
            StepDigit(1);
        } else if (presses & TCL_INPUT_DOWN) {
            StepDigit(-1);
        } else if (presses & TCL_INPUT_LEFT) {
            MovePosition(-1);
        } else if ((presses & TCL_INPUT_RIGHT) || (flags & TCL_FLAG_SERVICE_REPEAT)) {
            MovePosition(1);
        }
    } else if (flags & TCL_FLAG_PREV) {
        CursorPrev();
    } else if (flags & TCL_FLAG_NEXT) {
        CursorNext();
    }
}

void TCL_IPADR_ITEM::Decide() {
    if (m_address == nullptr) return;
    if (m_editing == 0) {
        m_editing = 1;
        // Starting at CANCEL means that a second TEST press leaves the address as it was.
        m_position = POSITION_CANCEL;
        LoadWorking();
    } else if (m_position == POSITION_SET) {
        m_editing = 0;
        *m_address = GetWorking();
        SetChanged(1);
    } else if (m_position == POSITION_CANCEL) {
        m_editing = 0;
        LoadWorking();
    } else {
        StepDigit(1);
    }
}

void TCL_IPADR_ITEM::StepDigit(int direction) {
    // SET and CANCEL have no digit to step.
    if (m_position < 0 || m_position >= POSITION_SET) return;
    // Position 7 is the tens digit of the third number: 7 / 3 = 2 and 7 % 3 = 1.
    uint8_t& byte = m_working[m_position / 3];
    int digits[3] = {byte / 100, byte / 10 % 10, byte % 10};
    int& digit = digits[m_position % 3];
    auto number = [&] { return digits[0] * 100 + digits[1] * 10 + digits[2]; };
    if (direction > 0) {
        digit = digit == 9 ? 0 : digit + 1;
        // A digit that would take the number past 255 wraps to 0: stepping the hundreds of 199 up
        // gives 299, so it becomes 099.
        if (number() >= 256) digit = 0;
    } else {
        // Going down from 0 wraps to the largest digit that fits: the hundreds of 056 try 9 and
        // drop to 1, giving 156.
        digit = digit == 0 ? 9 : digit - 1;
        while (number() > 255 && digit > 0) --digit;
    }
    byte = uint8_t(number());
}

void TCL_IPADR_ITEM::MovePosition(int direction) {
    if (direction < 0) {
        // The walk is a ring of 14 positions: left of the first digit is CANCEL, and right of
        // CANCEL the first digit.
        m_position = m_position <= 0 ? POSITION_CANCEL : m_position - 1;
    } else {
        m_position = m_position >= POSITION_CANCEL ? 0 : m_position + 1;
    }
}

const char* TCL_IPADR_ITEM::GetText() {
    // Blanks of the same length stand in for the words, so the line keeps its width when editing
    // starts or ends.
    const char* set = m_editing != 0 ? "SET" : "   ";
    const char* cancel = m_editing != 0 ? "CANCEL" : "      ";
    if (ShowsDashes()) {
        std::snprintf(m_addressLine, sizeof m_addressLine, "    ---.---.---.--- %s %s", "   ",
                      "      ");
    } else {
        std::snprintf(m_addressLine, sizeof m_addressLine, "    %3d.%3d.%3d.%3d %s %s",
                      m_working[0], m_working[1], m_working[2], m_working[3], set, cancel);
    }

    m_markerLine[0] = '\0';
    if (m_editing != 0) {
        // A tab, 30 spaces and a tab: the marks blink; column c of the
        // address line is index c + 1 here.
        std::memset(m_markerLine, ' ', kMarkerSpaces + 2);
        m_markerLine[0] = '\t';
        m_markerLine[kMarkerSpaces + 1] = '\t';
        m_markerLine[kMarkerSpaces + 2] = '\0';
        int first = 0, last = 0;
        if (m_position < POSITION_SET) {
            // The 4 skips the indent and m_position / 3 the dots: position 4 is column 4 + 4 + 1 =
            // 9, the tens digit of the second number.
            first = last = 4 + m_position + m_position / 3;
        } else if (m_position == POSITION_SET) {
            first = 20;
            last = 22;
        } else {
            first = 24;
            last = 29;
        }
        for (int c = first; c <= last; ++c) m_markerLine[1 + c] = '_';
    }
    return TCL_CURSOR_ITEM::GetText();
}

TCL_POINT TCL_IPADR_ITEM::Draw(TCL_POINT position) {
    if (IsVisible() == 0) return position;
    TCL_POINT next = TCL_ITEM::Draw(position);  // the label line; prepares the others
    if (TCL_DRAW* draw = TCL_DRAW::GetCurrent()) {
        // Both lines go to the same position, so the marks land on the characters they point at.
        draw->DrawText(next, m_addressLine, DrawColour(), GetAlign(), 0);
        if (m_editing != 0) draw->DrawText(next, m_markerLine, DrawColour(), GetAlign(), 1);
    }
    return next.Add(0, 1);
}
