/*
 * Lets a page edit a byte it owns through one line of text, the items holding only a pointer to
 * that byte. A TEST press under the cursor reaches Decide, which steps the byte and raises the
 * changed flag. GetText then rebuilds the line from the cursor mark, the label and the current
 * byte. Without a value pointer the items still give text but change nothing.
 */
#include "test/items/tcl_value_items.h"

#include <cstdio>
#include <cstring>

void TclFormatNumber(char (&out)[TCL_TEXT_SIZE], const char* format, int value) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    size_t n = 0;
    bool done = false;
    auto put = [&](char c) {
        // One place is kept for the terminator, so longer text is cut at 63 characters.
        if (n + 1 < TCL_TEXT_SIZE) out[n++] = c;
    };
    for (const char* p = format != nullptr ? format : ""; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else if (!done && p[0] == '%' && p[1] == 'd') {
            for (const char* q = number; *q != '\0'; ++q) put(*q);
            done = true;
            ++p;
        } else {
            put(*p);
        }
    }
    out[n] = '\0';
}

TCL_INTEGER_ITEM::TCL_INTEGER_ITEM(const char* label, uint8_t* value, int32_t minimum,
                                   int32_t maximum)
    : TCL_CURSOR_ITEM(label), m_value(value), m_min(minimum), m_max(maximum) {}

int TCL_INTEGER_ITEM::GetValue() { return m_value != nullptr ? *m_value : m_min; }

void TCL_INTEGER_ITEM::Increment() {
    if (m_value == nullptr) return;
    // The sum is an int, so 255 becomes 256 and passes the maximum instead of wrapping by itself;
    // with a range of 1 to 9, 9 goes to 1.
    const int next = *m_value + 1;
    *m_value = uint8_t(next > m_max ? m_min : next);
    SetChanged(1);
}

const char* TCL_INTEGER_ITEM::GetText() {
    TclFormatNumber(m_valueText, TCL_CURSOR_ITEM::GetText(), GetValue());
    return m_valueText;
}

TCL_TOGGLE_ITEM::TCL_TOGGLE_ITEM(const char* label, uint8_t* value, const char* const* texts)
    : TCL_CURSOR_ITEM(label), m_value(value), m_texts(nullptr), m_count(0) {
    Recount(texts);
}

void TCL_TOGGLE_ITEM::Recount(const char* const* texts) {
    m_texts = texts;
    m_count = 0;
    while (texts != nullptr && texts[m_count] != nullptr) ++m_count;
}

void TCL_TOGGLE_ITEM::SetTexts(const char* const* texts) {
    Recount(texts);
    // The old index could lie outside the new list.
    if (m_value != nullptr) *m_value = 0;
}

int TCL_TOGGLE_ITEM::GetValue() { return m_value != nullptr ? *m_value : 0; }

int TCL_TOGGLE_ITEM::SetValue(int value) {
    if (m_value == nullptr) return value;
    *m_value = uint8_t(value < m_count ? value : m_count);
    return *m_value;
}

void TCL_TOGGLE_ITEM::Next() {
    if (m_value == nullptr) return;
    *m_value = uint8_t(*m_value + 1 < m_count ? *m_value + 1 : 0);
    SetChanged(1);
}

const char* TCL_TOGGLE_ITEM::GetText() {
    const char* cursorText = TCL_CURSOR_ITEM::GetText();
    const char* entry = "(null)";
    if (m_count > 0) {
        const int value = GetValue();
        // A byte at or past the count shows the last text: with 3 texts, 3 gives index 2.
        entry = m_texts[value < m_count - 1 ? value : m_count - 1];
    }
    TclJoinText(m_valueText, cursorText, entry);
    return m_valueText;
}
