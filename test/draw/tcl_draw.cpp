/*
 * Tracks the current drawing and prepares text for the cell grid, blanking blinking parts and
 * aligning the result, without touching any graphics library.
 */
#include "test/draw/tcl_draw.h"

#include <cstring>

namespace {

TCL_DRAW* g_current = nullptr;

}  // namespace

TCL_DRAW::TCL_DRAW() { g_current = this; }

TCL_DRAW::~TCL_DRAW() {
    if (g_current == this) g_current = nullptr;
}

TCL_DRAW* TCL_DRAW::GetCurrent() { return g_current; }

void TCL_DRAW::FilterBlink(char* destination, size_t size, const char* text) const {
    if (destination == nullptr || size == 0) return;
    size_t n = 0;
    bool inside = false;
    for (const char* p = text != nullptr ? text : ""; *p != '\0' && n + 1 < size; ++p) {
        if (*p == '\t') {
            inside = !inside;
            continue;
        }
        // With blink set, "A\tBC\tD" becomes "A  D": the spaces keep the length, so text after
        // them does not jump.
        destination[n++] = inside && m_blink != 0 ? ' ' : *p;
    }
    destination[n] = '\0';
}

TCL_POINT TCL_DRAW::AlignPoint(TCL_POINT cell, const char* text, int align) {
    const int length = text != nullptr ? int(std::strlen(text)) : 0;
    if (align == 1 || align == 3) {
        const int span = IsRotated() != 0 ? m_rows : m_columns;
        // Both halves round down: a text of 5 in 80 columns starts at 40 - 2 = 38.
        cell.x = span / 2 - length / 2;
    } else if (align == 2) {
        cell.x -= length;
    }
    return cell;
}
