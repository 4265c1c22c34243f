// Bank 162 "commonspr" as the screen fade's cover and the screen overlay
// read it, made of our own 2-D art: the overlay's scene (item 10), texture
// list (20) and texture (26); the cover's two scenes (13, 14), texture list
// (17) and texture (23). Every other item is an empty slot.
#pragma once

#include <cstdint>
#include <vector>

constexpr int COMMON_SPR_BANK = 162;
constexpr int COMMON_SPR_OVERLAY_ANIMATIONS = 15;
// The cover scenes' animations 0 (open), 1 (hold) and 2 (close).
constexpr uint32_t COMMON_SPR_COVER_FRAMES[3] = {12, 40, 8};

// Overlay animation n lasts 20 + n frames, so a length tells which plays.
constexpr uint32_t CommonSprOverlayFrames(int n) { return 20u + uint32_t(n); }

// The bank image; `missingItem` (when one of the seven) is left an empty slot.
std::vector<uint8_t> CommonSprBank(int missingItem = -1);
