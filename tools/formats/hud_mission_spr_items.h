// The items of the win marks in bank 487 and of the mission sprites in bank
// 211: mission texts, the counter panel's label, frame and digits, the
// mission icon rows and the direction arrows.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/spr_art.h"

// The win mark: a square of this half size centred on its point, in the
// colour, whose appearance lasts HUD_WIN_MARK_FRAMES.
constexpr float HUD_WIN_MARK_HALF = 12.0f;
constexpr SprColour HUD_WIN_MARK_COLOUR = {255, 200, 0, 255};
constexpr uint32_t HUD_WIN_MARK_FRAMES = 20;
// Mission texts play HUD_MISSION_TEXT_FRAMES; the icons are squares of this
// half size centred on their point, row A over row B.
constexpr uint32_t HUD_MISSION_TEXT_FRAMES = 60;
constexpr float HUD_MISSION_ICON_HALF = 10.0f;
constexpr SprColour HUD_MISSION_ICON_A_COLOUR = {0, 200, 255, 255};
constexpr SprColour HUD_MISSION_ICON_B_COLOUR = {90, 90, 90, 255};

std::vector<SprArtItem> HudWinSymbolItems();
std::vector<SprArtItem> HudMissionSpriteItems();
