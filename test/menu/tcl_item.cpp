/*
 * Builds item text in fixed fields and gives items their drawing and input behaviour. Tick records
 * whether a selectable item is under the cursor, and Draw later asks the virtual GetText for the
 * line, so the mark shown follows the last Tick. Cursor moves go back to the owning menu.
 */
#include "test/menu/tcl_item.h"

#include <cstring>
#include <initializer_list>

#include "test/draw/tcl_draw.h"
#include "test/menu/tcl_flags.h"
#include "test/menu/tcl_menu.h"

void TclCopyText(char (&field)[TCL_TEXT_SIZE], const char* text) {
    if (text == nullptr) text = "(null)";
    const size_t n = strnlen(text, TCL_TEXT_SIZE - 1);
    std::memcpy(field, text, n);
    field[n] = '\0';
}

void TclJoinText(char (&field)[TCL_TEXT_SIZE], const char* first, const char* second) {
    size_t n = 0;
    for (const char* text : {first, second}) {
        for (const char* p = text != nullptr ? text : "(null)"; *p != '\0'; ++p) {
            // This leaves only the inner loop; the second text then stops at once, as the field is
            // full.
            if (n + 1 >= TCL_TEXT_SIZE) break;
            field[n++] = *p;
        }
    }
    field[n] = '\0';
}

TCL_ITEM::TCL_ITEM(const char* label) { TclCopyText(m_label, label); }

TCL_ITEM::TCL_ITEM(const char* label, int32_t style) : m_style(style) {
    TclCopyText(m_label, label);
}

TCL_ITEM::~TCL_ITEM() = default;

TCL_POINT TCL_ITEM::Draw(TCL_POINT position) {
    if (IsVisible() == 0) return position;
    const char* text = GetText();
    if (TCL_DRAW* draw = TCL_DRAW::GetCurrent()) {
        draw->DrawText(position, text, DrawColour(), GetAlign(), GetStyle());
    }
    // Add changes this function's own copy, so the caller moves down only by taking the returned
    // position.
    return position.Add(0, 1);
}

void TCL_CURSOR_ITEM::Tick(uint32_t flags) {
    // Stored before the early return, so an item the cursor has left loses its mark.
    m_underCursor = (flags & TCL_FLAG_CURSOR) != 0 ? 1 : 0;
    if (m_underCursor == 0) return;
    if (flags & TCL_FLAG_TEST_PRESS) {
        Decide();
    } else if (flags & TCL_FLAG_PREV) {
        CursorPrev();
    } else if (flags & TCL_FLAG_NEXT) {
        CursorNext();
    }
}

const char* TCL_CURSOR_ITEM::GetText() {
    TclJoinText(m_text, m_underCursor != 0 ? "->" : "  ", GetLabel());
    return m_text;
}

void TCL_CURSOR_ITEM::CursorPrev() {
    if (TCL_MENU* menu = GetMenu()) menu->MoveCursor(-1);
}

void TCL_CURSOR_ITEM::CursorNext() {
    if (TCL_MENU* menu = GetMenu()) menu->MoveCursor(1);
}
