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

#include "tools/formats/spr_scene_writer.h"

// Frames of the outline's animation (scene 1 plays it once).
constexpr uint32_t OUTLINE_SPR_FRAMES = 180;

// The mode select's colours and the place of an option's count of missing
// credits (its frame's top-left, from the option panel's left; 640 x 480).
// The cover of an option that cannot be paid yet is translucent: the
// panel's word shows through it, dimmed (ModeSelectCovered: a colour
// under it as drawn; MODE_SELECT_COVERED the panel).
constexpr SprColour MODE_SELECT_BACKDROP_COLOUR = {20, 20, 60, 255};
constexpr SprColour MODE_SELECT_PANEL_COLOUR = {70, 70, 90, 255};
constexpr SprColour MODE_SELECT_VERSUS_COLOUR = {200, 60, 60, 255};
constexpr SprColour MODE_SELECT_STORY_COLOUR = {60, 60, 200, 255};
constexpr SprColour MODE_SELECT_COVER_COLOUR = {20, 20, 20, 160};
constexpr SprColour ModeSelectCovered(const SprColour& under) {
    const int a = MODE_SELECT_COVER_COLOUR[3];
    SprColour c = {0, 0, 0, 255};
    for (int i = 0; i < 3; ++i) c[size_t(i)] = uint8_t((MODE_SELECT_COVER_COLOUR[size_t(i)] * a + under[size_t(i)] * (255 - a)) / 255);
    return c;
}
constexpr SprColour MODE_SELECT_COVERED = ModeSelectCovered(MODE_SELECT_PANEL_COLOUR);
constexpr SprColour MODE_SELECT_COUNT_COLOUR = {40, 40, 40, 255};
constexpr float MODE_SELECT_COUNT_LEFT = 98.0f, MODE_SELECT_COUNT_TOP = 330.0f;

// The character select's colours, its large portrait (640 x 480) and the
// place of slot 0 to 7's portrait on the 640 x 480 screen: where the gun
// picks the slot, on the wide screen (1280 x 768, at 2 and 1.6 times) or on
// the narrow one.
constexpr SprColour PLAYER_SELECT_BACKDROP_COLOUR = {30, 40, 30, 255};
constexpr SprColour PLAYER_SELECT_CURSOR_COLOUR = {250, 230, 40, 255};
constexpr SprColour PLAYER_SELECT_BAR_COLOUR = {240, 120, 30, 255};
constexpr SprColour PLAYER_SELECT_PORTRAIT_COLOURS[8] = {
    {200, 60, 60, 255}, {60, 160, 60, 255}, {60, 90, 210, 255}, {200, 120, 200, 255},
    {60, 190, 190, 255}, {170, 120, 60, 255}, {130, 60, 180, 255}, {150, 150, 150, 255}};
// The practice select's backdrop, its halves' panels (practice, no
// practice) and the frame of the cursor's half.
constexpr SprColour PRACTICE_SELECT_BACKDROP_COLOUR = {40, 30, 30, 255};
constexpr SprColour PRACTICE_SELECT_PANEL_COLOURS[2] = {{150, 80, 30, 255}, {30, 80, 150, 255}};
constexpr SprColour PRACTICE_SELECT_CURSOR_COLOUR = {250, 230, 40, 255};

// The character select's title and the cursor's character's name (640 x
// 480 places, glyphs 16 x 32).
constexpr float PLAYER_SELECT_TITLE_X = 40.0f, PLAYER_SELECT_TITLE_Y = 24.0f;
constexpr float PLAYER_SELECT_NAME_X = 260.0f, PLAYER_SELECT_NAME_Y = 100.0f;
struct PlayerSelectPlace {
    float x, y, w, h;
};
constexpr PlayerSelectPlace PLAYER_SELECT_LARGE = {40, 100, 200, 220};
PlayerSelectPlace PlayerSelectSlotPlace(int slot, bool wide);

// `wide`: laid out for the 1280 x 768 screen, else for 640 x 480.
std::vector<uint8_t> FlowSprBank(int32_t bank, bool wide);
// Writes the five banks into dataDir; false with a message when it cannot.
bool FlowSprBanksWrite(const std::string& dataDir);
