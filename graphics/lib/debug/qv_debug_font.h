// The debug text's built-in font image.
#pragma once

#include <cstdint>

constexpr int QV_DEBUG_FONT_SIZE = 128;  // texels per side: 16 x 16 glyphs of 8 x 8

// Colour indices of the font image.
enum : uint8_t {
    QV_FONT_CLEAR = 0,   // transparent
    QV_FONT_SHADOW = 1,  // opaque black
    QV_FONT_INK = 2,     // opaque white, tinted by the text colour
};

// The 128 x 128 index image, row 0 first; glyph c at column c & 15, row
// (c >> 4) & 15 of the grid. Built once on first use.
const uint8_t* qvDebugFontImage();
