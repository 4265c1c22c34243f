// The runtime's text output and fog switches.
#pragma once

#include <cstdint>

// Formats into 68 bytes (a longer text is cut at 67 characters) and writes
// the result verbatim to the standard error stream, whatever the debug level.
void LckWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats the same way and hands the text to the graphics library's debug
// text at pixel (x, y).
void LckDebugPrint(int32_t x, int32_t y, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

void LckFogEnable(int32_t on);
// OpenGL fog colour (r, g, b, 1).
void LckFogSetColor(const float rgb[3]);
// Linear fog from |start| to |end|.
void LckFogSetRange(float start, float end);
