/*
 * Builds the texts of the display-only items and draws the title block. The string and bool items
 * join label and value anew at each GetText, so a change on the page shows the next time the text
 * is asked for. Fixed texts are copied into the items, live ones referenced.
 */
#include "test/items/tcl_text_items.h"

#include <cstring>

#include "test/draw/tcl_draw.h"

namespace {

// Subtitles and the bool item's texts keep at most 62 characters.
constexpr size_t kShortText = 62;

void CopyShort(char (&field)[TCL_TEXT_SIZE], const char* text) {
    // Null gives an empty text. strnlen looks at no more than 62 bytes, so a longer text is cut
    // there and the terminator lands at index 62 at the latest.
    const size_t n = text != nullptr ? strnlen(text, kShortText) : 0;
    if (n > 0) std::memcpy(field, text, n);
    field[n] = '\0';
}

}  // namespace

// The pointer is kept, not the characters, so the text must outlive the item.
TCL_STRING_ITEM::TCL_STRING_ITEM(const char* label, const char* text)
    : TCL_ITEM(label), m_textPointer(text) {}

const char* TCL_STRING_ITEM::GetText() {
    TclJoinText(m_text, GetLabel(), m_textPointer);
    return m_text;
}

TCL_TITLE_ITEM::TCL_TITLE_ITEM(const char* label) : TCL_ITEM(label) {
    SetAlign(TCL_ALIGN_CENTRE_BLOCK);
}

TCL_TITLE_ITEM::TCL_TITLE_ITEM(const char* label, int32_t style) : TCL_ITEM(label, style) {
    SetAlign(TCL_ALIGN_CENTRE_BLOCK);
}

TCL_TITLE_ITEM::TCL_TITLE_ITEM(const char* label, const char* subtitle) : TCL_ITEM(label) {
    SetAlign(TCL_ALIGN_CENTRE_BLOCK);
    CopyShort(m_subtitle, subtitle);
}

TCL_POINT TCL_TITLE_ITEM::Draw(TCL_POINT position) {
    // A hidden title takes up no rows.
    if (IsVisible() == 0) return position;
    position = TCL_ITEM::Draw(position);
    // Asked through the virtual getter, so a derived title can supply its own subtitle.
    const char* subtitle = GetSubtitle();
    if (subtitle[0] != '\0') {
        if (TCL_DRAW* draw = TCL_DRAW::GetCurrent()) {
            draw->DrawText(position, subtitle, DrawColour(), GetAlign(), GetStyle());
        }
        // The row is counted even without a current drawing, which keeps the layout the same.
        position.Add(0, 1);
    }
    return position.Add(0, 1);
}

TCL_BOOL_ITEM::TCL_BOOL_ITEM(const char* label, int32_t* flag, const char* onText,
                             const char* offText)
    : TCL_ITEM(label), m_flag(flag) {
    CopyShort(m_onText, onText);
    CopyShort(m_offText, offText);
}

const char* TCL_BOOL_ITEM::GetText() {
    // Any value but 0 counts as on; a missing flag shows as "(null)".
    const char* state = m_flag == nullptr ? "(null)" : *m_flag != 0 ? m_onText : m_offText;
    TclJoinText(m_text, GetLabel(), state);
    return m_text;
}
