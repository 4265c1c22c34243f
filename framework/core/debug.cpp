/*
 * Formats printf-style messages, filters the levelled ones and hands the text to up to two sinks.
 * Text from every print function ends in PlDebugOutput, which picks the sinks from g_flags. A
 * levelled message arrives there in several calls (such as location, text and line end), so a
 * callback receives pieces rather than whole lines. The settings are globals without locking.
 */
#include "framework/core/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>


namespace {

// Longer text is cut to 1,023 characters plus the terminator.
constexpr int kFormatBufferSize = 1024;

// Settings before PlDebugInit: nothing is written anywhere.
uint32_t g_flags = 0;
PlDebugCallback g_callback = nullptr;
int32_t g_level = 0;
void* g_userData = nullptr;

const char* const kCodeTexts[] = {nullptr, "Memory Allocation", "File Open", "File Read",
                                  "File Write"};

// Location value of every message in this system.
constexpr uint32_t kLocation = 0;

void OutputLocation() {
    char text[32];
    std::snprintf(text, sizeof text, "00000000%x/", kLocation);
    size_t n = std::strlen(text);
    // Keeps the last nine characters, eight hex digits and the slash: 0 is formatted as
    // "000000000/" and printed as "00000000/".
    PlDebugOutput(text + (n - 9));
}

void OutputFormatted(const char* format, va_list args) {
    char text[kFormatBufferSize];
    std::vsnprintf(text, sizeof text, format, args);
    PlDebugOutput(text);
}

}  // namespace

void PlDebugOutput(const char* text) {
    if (text == nullptr) return;
    // fputs takes the finished text literally, so a % in it is not expanded again.
    if (g_flags & PL_DEBUG_TO_STDERR) std::fputs(text, stderr);
    // The callback needs both its flag and a function; PlDebugInit clears both, so set them after
    // it.
    if ((g_flags & PL_DEBUG_TO_CALLBACK) && g_callback != nullptr) g_callback(text);
}

void PlPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    OutputFormatted(format, args);
    va_end(args);
}

namespace {

// One levelled line: nothing below the level, then the location prefix where
// asked, the formatted text and the line end (also after a text that ends in
// its own).
void OutputLine(int32_t level, bool location, const char* format, va_list args) {
    // A higher g_level lets more through: at 2, errors (1) and warnings (2) pass and debug lines
    // (3) are dropped before any formatting.
    if (g_level < level) return;
    if (location) OutputLocation();
    OutputFormatted(format, args);
    PlDebugOutput("\n");
}

}  // namespace

void PlDebugPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    OutputLine(3, false, format, args);
    va_end(args);
}

void PlWarningPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    OutputLine(2, true, format, args);
    va_end(args);
}

void PlErrorPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    OutputLine(1, true, format, args);
    va_end(args);
}

void PlCodePrintf(int code, const char* format, ...) {
    // Tested here because the code text goes between location and message, which OutputLine has no
    // place for.
    if (g_level < 2) return;
    OutputLocation();
    char codeText[PL_CODE_TEXT_SIZE];
    PlDebugOutput(PlCodeText(codeText, code));
    va_list args;
    va_start(args, format);
    OutputFormatted(format, args);
    va_end(args);
    PlDebugOutput("\n");
}

char* PlCodeText(char* buffer, int code) {
    if (code >= 1 && code <= 4) {
        std::snprintf(buffer, PL_CODE_TEXT_SIZE, "%s: ", kCodeTexts[code]);
    } else {
        // The longest case, "Code -2147483648: ", takes 19 bytes with its terminator.
        std::snprintf(buffer, PL_CODE_TEXT_SIZE, "Code %d: ", code);
    }
    return buffer;
}

void PlDebugInit() {
    g_flags = PL_DEBUG_TO_STDERR;
    g_callback = nullptr;
    g_level = 2;
    g_userData = nullptr;
}

void PlDebugStop() {}

// The setters answer the new value, not the replaced one; to restore a setting later, read it with
// its getter first.
PlDebugCallback PlDebugSetCallback(PlDebugCallback callback) { return g_callback = callback; }
PlDebugCallback PlDebugGetCallback() { return g_callback; }
uint32_t PlDebugSetFlags(uint32_t flags) { return g_flags = flags; }
uint32_t PlDebugGetFlags() { return g_flags; }
int32_t PlDebugSetLevel(int32_t level) { return g_level = level; }
int32_t PlDebugGetLevel() { return g_level; }
void* PlDebugSetUserData(void* data) { return g_userData = data; }
void* PlDebugGetUserData() { return g_userData; }
