// Stand-in 2-D art for the end of a fight: bank 165 "continue" (scenes 0
// to 11: the title, the numbers 9 down to 0, the hurry line; texture list 12,
// texture 13) and the prologue banks 330 to 350: "prologue_common" (the
// background scene 0, texture 1, texture list 2) and "prologue_zp01" to
// "prologue_zp06" (layer scenes 0 to 4, texture 5, texture list 6 and the
// sound-key table 7), each also under its overseas and 640x480 names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Frames each number of the continue countdown plays.
constexpr uint32_t CONTINUE_SPR_NUMBER_FRAMES = 60;
// Frames of the prologue's layers (layer 0 runs on past the fade point).
constexpr uint32_t PROLOGUE_SPR_LAYER_FRAMES = 600;
constexpr uint32_t PROLOGUE_SPR_LAYER0_FRAMES = 700;
// The background plays from the start: the 200 frames before the layers,
// then as long as the longest layer.
constexpr uint32_t PROLOGUE_SPR_BACKGROUND_FRAMES = 200 + PROLOGUE_SPR_LAYER0_FRAMES;

// The bank image of 165, 330 or 333 (the others are copies), laid out for
// the 1280 x 768 screen (`wide`) or 640 x 480; empty for another number.
std::vector<uint8_t> EndFightBank(int32_t bank, bool wide);
// Writes banks 165, 166 and 330 to 350 into dataDir; false with a message
// when it cannot.
bool EndFightBanksWrite(const std::string& dataDir);
