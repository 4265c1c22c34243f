// Banks 311 "nameentry" and 312 "nameentry_VGA", the name-entry screen's art
// at the items of its layout records: one scene per sprite (its first element
// placed where the sprite shows), the texture list at item 153, its texture
// at 154 and the letter buttons' hit areas at 155 (an area set whose
// polygon n + 1 is button n's square). The letters, digits, separator and
// stage grades, which the screen draws at frame 0 of their animation 0, show
// at full strength from that frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int NAME_ENTRY_BANK = 311;
constexpr int NAME_ENTRY_BANK_SMALL = 312;
// Frames of the open and close animations, of the hold, and of the
// instruction texts' only animation.
constexpr uint32_t NAME_ENTRY_OPEN_FRAMES = 10;
constexpr uint32_t NAME_ENTRY_HOLD_FRAMES = 60;
constexpr uint32_t NAME_ENTRY_TEXT_FRAMES = 500;
// Button colours by animation: idle, highlighted, shot, released.
constexpr uint8_t NAME_ENTRY_BUTTON_SHADE[4][3] = {{120, 120, 160}, {255, 230, 0}, {255, 60, 60}, {120, 120, 160}};

// Button n's square at the scale, eight to a row: full size 60 pixels, clear
// of the name panel below; on the 640 x 480 screen (scale 0.5) 28 pixels,
// the countdown's box right of them.
struct NameEntryRect {
    float x0, y0, x1, y1;
};
NameEntryRect NameEntryButtonRect(int button, float scale);

// scale: 1 for bank 311, 0.5 for the small screen's bank 312;
// `missingItem` (when one of the bank's) left empty.
std::vector<uint8_t> NameEntryBank(float scale, int missingItem = -1);
// Writes banks 311 and 312 into dataDir; false with a message when it cannot.
bool NameEntryBanksWrite(const std::string& dataDir);
