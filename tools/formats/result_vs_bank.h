// Bank 435 "result_vs", the versus result screen's 2-D art: scene items 0
// to 23, texture list 24, its texture 25. Each scene's first quad is a small
// marker at a place of its own, so that a test can tell which item a drawn
// list belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/spr_art.h"

constexpr int RESULT_VS_BANK = 435;
constexpr int RESULT_VS_ITEMS = 24;

// Full-size place of item n's marker (its top-left; y is 4).
constexpr float ResultVsMarkerX(int item) { return SprArtMarkerX(item); }

// The text item n shows ("" for a plain quad).
std::string ResultVsItemText(int item);

// scale: 1 for the wide screens, 0.5 for the 640 x 480 one.
std::vector<uint8_t> ResultVsBank(float scale);
// Writes bank 435 ("result_vs") and its 640 x 480 variant ("result_vs_VGA")
// into dataDir; false with a message when it cannot.
bool ResultVsBankWrite(const std::string& dataDir);
