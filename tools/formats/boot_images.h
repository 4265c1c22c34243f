// Our own boot font and images for the test menu, made from the debug
// text's 5 x 7 glyph set:
//   font texture: 128 x 128, 32 bits, uncompressed; 16 x 8 cells of 8 x 16
//     texels for the codes 32 to 159 (cell (code - 32) % 16, (code - 32) / 16),
//     each glyph's 5 x 7 dots at texel columns 1-5 and, doubled, rows 1-14;
//     white, opaque ink on transparent white;
//   glyph table: one record per cell, A 1, B 8, C 7 (one glyph per cell);
//   logo: 256 x 64, 32 bits, run-length-encoded: a title in doubled dots on
//     a dark blue band;
//   cursor: 32 x 32, 32 bits, uncompressed: a ring with a cross, transparent
//     elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int BOOT_FONT_SIZE = 128;
constexpr int BOOT_FONT_CELL_WIDTH = 8;
constexpr int BOOT_FONT_CELL_HEIGHT = 16;
constexpr int BOOT_FONT_COLUMNS = 16;

struct BootImages {
    std::vector<uint8_t> font;    // TGA
    std::vector<uint8_t> glyphs;  // ".abc"
    std::vector<uint8_t> logo;    // TGA
    std::vector<uint8_t> cursor;  // TGA
};

// True when dot (x 0-4, y 0-6) of the character's 5 x 7 glyph is ink.
bool BootFontDot(int code, int x, int y);
BootImages MakeBootImages();

// Writes the four files (directories must exist); with onlyMissing, files
// that exist are kept. False when a write failed; each failure adds
// "<path>: <reason>" to the problems when given.
bool WriteBootImages(const std::string& fontPath, const std::string& glyphPath,
                     const std::string& logoPath, const std::string& cursorPath,
                     bool onlyMissing, std::vector<std::string>* problems = nullptr);
