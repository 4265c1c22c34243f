// The debug text overlay: upper-case letters, digits and '-' drawn as glyph
// sprites of bank 96 ("alphabet_spr") into the sprite pass, one sprite reused
// for every character. Made once at power-on, released with the device
// objects.
#pragma once

#include <cstdint>

// Makes the overlay unless it exists. Advance and line height: 10 and 16 on a
// narrow screen, else 20 and 25.
void DbgTextCreate();
void DbgTextRelease();
// One line of formatted text (cut at 255 characters) from (x, y) in the
// sprite pass; y + line height, or y without the overlay.
int32_t DbgTextPrintf(int32_t x, int32_t y, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// One character at (*x, *y) in the current pass; x + advance, or x without the
// overlay. A character without a glyph only advances.
int32_t DbgTextPutChar(const int32_t* x, const int32_t* y, char c);
// 1 while the overlay exists.
int32_t DbgTextExists();
