// The result screens' 2-D art in our own banks: bank 90 "advertise", the
// rating screen's picture (scene 19, texture list 15, its texture 16).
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
