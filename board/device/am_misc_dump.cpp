/*
 * Prints memory as hexadecimal text, piece by piece through PlPrintf, with line heads built from
 * the caller's format.
 */
#include <cstdio>

#include "board/device/am_misc.h"
#include "framework/core/debug.h"

void amMiscDumpHex(const char* title, const char* lineFormat, uint32_t startOffset,
                   const void* data, uint32_t count) {
    if (title != nullptr) PlPrintf("%s", title);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // Null data prints like an empty range: the title and one line break.
    if (p == nullptr) count = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (i % 16 == 0 && lineFormat != nullptr) {
            char head[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            // The format must take one unsigned 32-bit value or none; a head beyond 63 characters
            // is cut.
            std::snprintf(head, sizeof head, lineFormat, startOffset + i);
#pragma GCC diagnostic pop
            PlPrintf("%s", head);
        }
        PlPrintf("%02X ", p[i]);
        if (i % 16 == 15) PlPrintf("\n");
    }
    PlPrintf("\n");
}

void amMiscDump(const char* title, const void* data, uint32_t count) {
    amMiscDumpHex(title, "  ", 0, data, count);
}
