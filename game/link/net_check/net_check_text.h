// The link screens' text: lines of 41 characters drawn with the debug text
// overlay, and a record of what one frame drew (position and text) that the
// screens keep for their callers.
#pragma once

#include <cstdint>

constexpr int32_t NET_TEXT_WIDTH = 41;
constexpr int32_t NET_TEXT_LINES = 24;
constexpr int32_t NET_TEXT_BUFFER = 128;

struct NetTextLine {
    int32_t x;
    int32_t y;
    char text[NET_TEXT_BUFFER];
};

class CNetCheckText {
public:
    // Forgets the lines of the last frame.
    void Clear() { m_count = 0; }
    // One line padded with blanks (or cut) to 41 characters at (x, y); the y
    // of the next line.
    int32_t Line(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // `count` blank lines from y; the y after them.
    int32_t Blank(int32_t x, int32_t y, int32_t count);
    // A line as formatted, unpadded.
    void Raw(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // The countdown line: the dash shown while (frames / 10) is even, the
    // whole seconds left.
    int32_t Countdown(int32_t x, int32_t y, int32_t frames);

    int32_t Count() const { return m_count; }
    const NetTextLine& At(int32_t n) const { return m_lines[n >= 0 && n < m_count ? n : 0]; }
    // The n-th line that is not blank, or "" when there is none.
    const char* Shown(int32_t n) const;

private:
    int32_t Draw(int32_t x, int32_t y, const char* text);

    NetTextLine m_lines[NET_TEXT_LINES] = {};
    int32_t m_count = 0;
};
