// Bank 313 "neterror", the link screens' 2-D art: scene items 0 to 15 (0 the
// link-error background, 1 to 10 the digits 0 to 9, 11 the looping element,
// 12 the sorry screen, 13 to 15 its messages), texture list 16, its texture
// 17. Each scene's first quad is a small marker at a place of its own, so that
// a test can tell which item a drawn list belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/spr_art.h"

constexpr int LINK_SPR_BANK = 313;
constexpr int LINK_SPR_ITEMS = 16;

// Full-size place of item n's marker (its top-left; y is 4).
constexpr float LinkSprMarkerX(int item) { return SprArtMarkerX(item); }

// scale: 1 for the wide screens, 0.5 for the 640 x 480 one.
std::vector<uint8_t> LinkSprBank(float scale);
// Writes bank 313 and its overseas and 640 x 480 variants (314, 315) into
// dataDir; false with a message when it cannot.
bool LinkSprBankWrite(const std::string& dataDir);
