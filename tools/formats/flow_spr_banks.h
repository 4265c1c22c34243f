// Stand-in 2-D art for the select screens and the story outline: banks 308
// "modeselect" and 309 "modeselect_ENG" (scenes 0 to 29 / 37, texture list
// and texture after them), 317 "outline" (scenes 0 and 1, texture list 2,
// texture 3), 321 "playerselect" (scenes 0 to 132, 133, 134) and 327
// "practiceselect" (scenes 0 to 5, 6, 7). A few scenes carry a label or a
// panel; the others are empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Frames of the outline's animation (scene 1 plays it once).
constexpr uint32_t OUTLINE_SPR_FRAMES = 180;

// `wide`: laid out for the 1280 x 768 screen, else for 640 x 480.
std::vector<uint8_t> FlowSprBank(int32_t bank, bool wide);
// Writes the five banks into dataDir; false with a message when it cannot.
bool FlowSprBanksWrite(const std::string& dataDir);
