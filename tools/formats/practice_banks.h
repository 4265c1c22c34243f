// Stand-in 2-D art of practice, bank 324 "practice_spr" (and its "_ENG" and
// "_VGA" names): scenes 0 to 29 (the lessons' instructions and results, the
// success mark, the title and the banner sprites), the texture list as item
// 30 and the texture as item 32. Animation 0 of every scene lasts
// PRACTICE_SPR_OPEN_FRAMES.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t PRACTICE_SPR_OPEN_FRAMES = 20;

// `wide`: laid out for the 1280 x 768 screen, else for 640 x 480.
std::vector<uint8_t> PracticeSprBank(bool wide = false);
// Writes the bank under its three names; false with a message when it cannot.
bool PracticeSprBanksWrite(const std::string& dataDir);
