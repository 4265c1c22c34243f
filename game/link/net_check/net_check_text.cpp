/*
 * Draws the link screens' text through the debug overlay and records what it drew for later
 * reading. Line and Raw format their arguments and both end in Draw, which records the text and
 * prints it; Blank and Countdown go through Line. The returned y is fed into the next call to
 * stack lines. Clear must run between frames, or the 24 record slots fill up.
 */
#include "game/link/net_check/net_check_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/flow/debug_text/dbg_text.h"

namespace {
// Formats into a buffer of NET_TEXT_BUFFER characters.
void NetTextFormat(char* text, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
void NetTextFormat(char* text, const char* format, va_list args) {
    std::vsnprintf(text, NET_TEXT_BUFFER, format, args);
}
}  // namespace

int32_t CNetCheckText::Draw(int32_t x, int32_t y, const char* text) {
    // With 24 lines recorded, further text is still drawn but no longer recorded.
    if (m_count < NET_TEXT_LINES) {
        NetTextLine& l = m_lines[m_count++];
        l.x = x;
        l.y = y;
        std::snprintf(l.text, sizeof l.text, "%s", text);
    }
    return DbgTextPrintf(x, y, "%s", text);
}

int32_t CNetCheckText::Line(int32_t x, int32_t y, const char* format, ...) {
    char text[NET_TEXT_BUFFER];
    va_list args;
    va_start(args, format);
    NetTextFormat(text, format, args);
    va_end(args);
    // Text of 41 or more characters skips the padding and is cut at index 41.
    size_t n = std::strlen(text);
    while (n < size_t(NET_TEXT_WIDTH)) text[n++] = ' ';
    text[NET_TEXT_WIDTH] = '\0';
    return Draw(x, y, text);
}

int32_t CNetCheckText::Blank(int32_t x, int32_t y, int32_t count) {
    for (int32_t i = 0; i < count; ++i) y = Line(x, y, "%s", "");
    return y;
}

void CNetCheckText::Raw(int32_t x, int32_t y, const char* format, ...) {
    char text[NET_TEXT_BUFFER];
    va_list args;
    va_start(args, format);
    NetTextFormat(text, format, args);
    va_end(args);
    Draw(x, y, text);
}

int32_t CNetCheckText::Countdown(int32_t x, int32_t y, int32_t frames) {
    // At 125 frames, 125 / 10 = 12 is even, so the dash shows, with 125 / 60 = 2 seconds.
    if ((frames / 10) % 2 == 0) return Line(x, y, "NETWORK CHECK    -   %d                  ", int(frames / 60));
    return Line(x, y, "NETWORK CHECK        %d                  ", int(frames / 60));
}

const char* CNetCheckText::Shown(int32_t n) const {
    for (int32_t i = 0; i < m_count; ++i) {
        const char* t = m_lines[i].text;
        if (t[std::strspn(t, " ")] == '\0') continue;
        // n drops on non-blank lines alone, so 0 gives the first of them; a negative n finds none.
        if (n-- == 0) return t;
    }
    return "";
}
