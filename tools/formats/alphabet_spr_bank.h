// The debug text font, bank 96 ("alphabet_spr", and "alphabet_spr_VGA" for
// the 640x480 display): the scene at item 0 holds one glyph per animation
// (animation k shows the k-th of "0-9A-Z-", every other glyph hidden, held
// for 240 frames), its texture list at item 1 and the glyph texture at 2.
// On the wide screen a glyph is 12 x 24 pixels (the overlay advances 20 and
// steps 25 a line), on the 640x480 display 6 x 12 (advance 10, line 16).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int ALPHABET_SPR_BANK = 96;
constexpr char ALPHABET_SPR_GLYPHS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";

// A scene of one piece per glyph of `glyphs` at the origin, `scale` scene
// pixels per glyph texel ('-' a bar at mid height); animation k shows only
// glyph k, for `holdFrames` frames.
std::vector<uint8_t> SprGlyphScene(const char* glyphs, float scale, uint32_t holdFrames);
// The font bank at `scale` scene pixels per glyph texel.
std::vector<uint8_t> AlphabetSprBank(float scale);
// Writes both forms; false with a message when one cannot be written.
bool AlphabetSprBanksWrite(const std::string& dataDir);
