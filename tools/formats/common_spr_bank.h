// Bank 162 "commonspr" as the screen fade's cover, the screen overlay and
// the start banner read it, made of our own 2-D art: the overlay's scene
// (item 10), texture list (20) and texture (26); the cover's two scenes (13,
// 14), texture list (17) and texture (23); the start banner's two scenes (0,
// 1), texture list (18) and texture (24); the event's character-type sprites
// (scenes 2 to 8 and 12, texture list 19, texture 25). Every other item is an
// empty slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/spr_art.h"

constexpr int COMMON_SPR_BANK = 162;
constexpr int COMMON_SPR_OVERLAY_ANIMATIONS = 15;
// The cover scenes' animations 0 (open), 1 (hold) and 2 (close); the two
// scenes are the left and the right half of the screen in this colour.
constexpr uint32_t COMMON_SPR_COVER_FRAMES[3] = {12, 40, 8};
constexpr SprColour COMMON_SPR_COVER_COLOUR = {30, 34, 48, 255};
// The overlay's black bands at the top and bottom (640 x 480 places).
constexpr float COMMON_SPR_OVERLAY_BAND = 48.0f;

// Overlay animation n lasts 20 + n frames, so a length tells which plays.
constexpr uint32_t CommonSprOverlayFrames(int n) { return 20u + uint32_t(n); }

// The start banners' animation (frames): a caption over a coloured band.
constexpr uint32_t COMMON_SPR_START_BANNER_FRAMES = 90;
constexpr float COMMON_SPR_START_BANNER_HALF_WIDTH = 120.0f, COMMON_SPR_START_BANNER_HALF_HEIGHT = 24.0f;
// The band's centre, where the narrow and the wide screen both show it whole.
constexpr float COMMON_SPR_START_BANNER_X = 320.0f, COMMON_SPR_START_BANNER_Y = 150.0f;

// A type sprite of scene item n lasts 100 + n frames, so a length tells which plays.
constexpr uint32_t CommonSprTypeFrames(int item) { return 100u + uint32_t(item); }

// The bank image; `missingItem` (when one of its items) is left an empty slot.
// `wide`: the cover laid out for the 1280 x 768 screen, else for 640 x 480.
std::vector<uint8_t> CommonSprBank(int missingItem = -1, bool wide = false);
// Writes the bank under its three names ("commonspr", "_ENG", "_VGA") into
// dataDir; false with a message on standard error when one cannot be written.
bool CommonSprBankWrite(const std::string& dataDir);
