// Front end of the debug text: printf-style text positioned in cells.
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "graphics/lib/debug/qv_debug_text.h"

namespace {

constexpr int32_t kDefaultCellSize = 12;

// The front end's single shared state. Both buffers stay the caller's; nothing here frees them.
struct FrontEnd {
    void* quadBuffer = nullptr;  // null: not set up
    size_t quadBufferBytes = 0;
    char* textBuffer = nullptr;
    size_t textBufferBytes = 0;
    int32_t lineCounter = 0;
    int32_t enabled = 0;
    uint32_t colour = 0xFFFFFFFF;
    int32_t cellW = kDefaultCellSize;
    int32_t cellH = kDefaultCellSize;
};
FrontEnd g_print;

// Colour and cell size survive in the front end and carry over to the next set-up.
void ClearSetUp() {
    g_print.quadBuffer = nullptr;
    g_print.quadBufferBytes = 0;
    g_print.textBuffer = nullptr;
    g_print.textBufferBytes = 0;
    g_print.enabled = 0;
}

// Position over cell size, truncated toward zero (and kept in range).
int32_t CellIndex(int32_t position, int32_t cell) {
    // 64 bits hold INT32_MIN / -1, which would overflow int32_t and is then clamped. The caller
    // must exclude a zero cell. With cell 12, position 30 gives 2 and -5 gives 0.
    const int64_t index = int64_t(position) / cell;
    return index > INT32_MAX ? INT32_MAX : int32_t(index);
}

void PassCellSize() { qvDebugTextSetCellSize(float(g_print.cellW), float(g_print.cellH)); }

}  // namespace

void qvDebugPrintInit(void* quadBuffer, char* textBuffer, size_t quadBufferBytes,
                      size_t textBufferBytes, int32_t maxChars) {
    // Releases the earlier font and queue before qvDebugTextInit replaces the back end's state.
    if (g_print.quadBuffer != nullptr) qvDebugPrintFinish();
    g_print.quadBuffer = quadBuffer;
    g_print.quadBufferBytes = quadBuffer != nullptr ? quadBufferBytes : 0;
    g_print.textBuffer = textBuffer;
    g_print.textBufferBytes = textBuffer != nullptr ? textBufferBytes : 0;
    g_print.lineCounter = 0;
    if (quadBuffer != nullptr && textBuffer != nullptr) {
        // Never queue more characters than the quad buffer holds.
        const size_t fits = quadBufferBytes / QV_DEBUG_TEXT_QUAD_BYTES;
        // 9600 bytes fit 100 characters, so a maxChars of 1000 becomes 100 while 50 stays 50. A
        // negative maxChars passes through, and qvDebugTextInit turns it into 0.
        const int32_t capacity =
            size_t(maxChars > 0 ? maxChars : 0) > fits ? int32_t(fits) : maxChars;
        qvDebugTextInit(quadBuffer, capacity, 0);
        g_print.enabled = 1;
    }
}

void qvDebugPrintFinish() {
    qvDebugTextRelease();
    ClearSetUp();
}

// The back end still holds the quad buffer and its queue, so that memory must stay valid while a
// flush may follow.
void qvDebugPrintClearState() { ClearSetUp(); }

void qvDebugPrintEnable() { g_print.enabled = 1; }
void qvDebugPrintDisable() { g_print.enabled = 0; }
int32_t qvDebugPrintIsEnabled() { return g_print.enabled; }

// Rotates alpha from the top byte to the bottom one: 0x80FF0000 becomes 0xFF000080.
void qvDebugPrintSetColor(uint32_t argb) {
    g_print.colour = argb;
    qvDebugTextSetColor(argb << 8 | argb >> 24);
}

uint32_t qvDebugPrintGetColor() { return g_print.colour; }

void qvDebugPrintSetCellSize(int32_t n) { g_print.cellW = g_print.cellH = n; }

void qvDebugPrintSetCellWidth(int32_t w) {
    g_print.cellW = w;
    PassCellSize();
}

void qvDebugPrintSetCellHeight(int32_t h) {
    g_print.cellH = h;
    PassCellSize();
}

int32_t qvDebugPrintGetCellWidth() { return g_print.cellW; }
int32_t qvDebugPrintGetCellHeight() { return g_print.cellH; }
int32_t qvDebugPrintDefaultCellSize() { return kDefaultCellSize; }

int32_t qvDebugPrintAt(int32_t x, int32_t y, const char* format, ...) {
    // Fewer than two bytes are refused because the unsigned subtractions of 1 and 2 below would
    // wrap.
    if (g_print.enabled == 0 || g_print.textBuffer == nullptr || g_print.textBufferBytes < 2) {
        return 0;
    }
    if (g_print.cellW == 0 || g_print.cellH == 0) return 0;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(g_print.textBuffer, g_print.textBufferBytes - 1, format, args);
    va_end(args);
    if (n < 0) return 0;
    qvDebugTextPuts(CellIndex(x, g_print.cellW), CellIndex(y, g_print.cellH), g_print.textBuffer);
    // vsnprintf reports the untruncated length, hence the cap: a 16-byte buffer keeps 14
    // characters, so a 20-character text answers 14. Characters the back end drops are still
    // counted.
    const size_t limit = g_print.textBufferBytes - 2;
    return int32_t(size_t(n) < limit ? size_t(n) : limit);
}

void qvDebugPrintFlush() {
    qvDebugTextFlush();
    g_print.lineCounter = 0;
}

// Formats into its own stack buffer, so it needs only the enabled flag and disturbs neither the
// text buffer nor the queue.
int32_t qvDebugPrintf(const char* format, ...) {
    if (g_print.enabled == 0) return 0;
    char text[4096];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text - 1, format, args);
    va_end(args);
    if (n < 0) return 0;
    const size_t length = size_t(n) < sizeof text - 2 ? size_t(n) : sizeof text - 2;
    std::fwrite(text, 1, length, stdout);
    return int32_t(length);
}
