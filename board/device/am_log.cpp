// Bounded formatting of the board library modules' debug messages.
#include "board/device/am_log.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/debug.h"

void AmLogV(const char* prefix, size_t size, const char* format, va_list args) {
    char text[1024];
    std::vsnprintf(text, std::min(size, sizeof text), format, args);
    PlPrintf("%s%s", prefix, text);
}
