// The result screens' 2-D art in our own banks: bank 90 "advertise", the
// rating screen's picture (scene 19, texture list 15, its texture 16); banks
// 428 and 429, the ranking screen's sprites (one scene item per sprite, items
// 3 to 117, texture list 122, its texture 123).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/spr_scene_writer.h"

constexpr int RATING_SPR_BANK = 90;
// The picture: a quad of this colour over the middle of the screen, the
// text "RATING" on it; animation n (0 to 5) lasts 20 + n frames.
constexpr SprColour RATING_PICTURE_COLOUR = {200, 40, 40, 255};
constexpr uint32_t RatingSprFrames(int n) { return 20u + uint32_t(n); }

std::vector<uint8_t> RatingSprBank();
// Writes bank 90 into dataDir under both its names ("advertise" and the 4:3
// screens' "advertise_VGA"); false with a message when it cannot.
bool RatingSprBankWrite(const std::string& dataDir);

constexpr int RANKING_SPR_BANK = 428;
constexpr int RANKING_SPR_BANK_SMALL = 429;  // screen mode 1
// Animation lengths: the page background (passes frame 338, then ends), a
// line's frame (a line lasts as long), every other sprite.
constexpr uint32_t RANKING_BACKGROUND_FRAMES = 500;
constexpr uint32_t RANKING_LINE_FRAMES = 90;
constexpr uint32_t RANKING_OTHER_FRAMES = 300;

// scale: 1 for bank 428, 0.5 for the small screen's bank 429.
std::vector<uint8_t> RankingSprBank(float scale);
// Writes banks 428 and 429 into dataDir; false with a message when it cannot.
bool RankingSprBanksWrite(const std::string& dataDir);
