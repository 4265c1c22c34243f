// Stand-in art of the scripted screens around play: the rival appearance's
// banks 354 "ra_static" (scenes 0 to 4, texture 5, texture list 6), 351
// "ra_common" (scenes 0 to 16, texture 17, texture list 18) and the
// portraits 356 to 418 (scene 0, texture 1, texture list 2); the epilogue
// banks 170 to 187, three a character (layer scenes 0, the character on a
// backdrop, and 1, the story's text before it, both as long as the
// character's end frame; texture 2, texture list 3, the sound-key table 4); bank 460 "staff" (the skip card 0, the end card 1,
// texture 2, texture list 3); the explanation's bank 189 "gameexplanation"
// (captions 0 to 19, texture list 20, texture 21; laid out for the
// 1280 x 768 screen, its "_VGA" file 191 for 640 x 480) and bank 192
// "gameexplanation_morph" (the morph model as object 0, its morph motion 1
// and morph targets 2). Every scene has animations 0 (open), 1 (hold) and 2
// (close). Each bank is also written under its overseas and display-variant
// names, which the bank layer reads by region and screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/spr_art.h"

// Frames of animation 0 of the layers.
constexpr uint32_t RIVAL_SPR_ENTRY_FRAMES = 120;    // A1, A2, B1 to B6
constexpr uint32_t RIVAL_SPR_CLIMAX_FRAMES = 560;   // B7: the climax
constexpr uint32_t RIVAL_SPR_PORTRAIT_FRAMES = 300;
constexpr uint32_t STAFF_SPR_CARD_FRAMES = 60;
// Captions: open, hold (played as long as the script holds) and close.
constexpr uint32_t GAME_EXP_SPR_CAPTION_FRAMES = 30;
// Each caption stands on this panel (left, top, width, height), its text
// white at scale 2 inside it; above the credit overlay's bottom rows
// (on 640 x 480 its time box and "INSERT COIN" stand from y 404 down).
constexpr float GAME_EXP_CAPTION_PANEL[4] = {32.0f, 340.0f, 576.0f, 48.0f};
constexpr SprColour GAME_EXP_CAPTION_PANEL_COLOUR = {10, 10, 40, 255};
constexpr int32_t GAME_EXP_VGA_BANK = 191;  // "gameexplanation_VGA"
// The left of the marks shown above a lesson's caption panel.
constexpr float GAME_EXP_MARK_LEFT = 340.0f;

// What caption entry n of the explanation says (the script shows 4 to 8,
// then the lessons' frame 19 with lesson 1 (18, its mark 2) and lesson 2
// (16, its mark 3), then 9 to 14, lesson 3 (17) and 15), and where: on the
// caption panel, or above it while a lesson's caption shows; entries 0 and
// 1 say nothing.
struct GameExpWords {
    enum class Place { Nowhere, Panel, AboveLeft, AboveRight };
    std::string text;
    Place place;
};
GameExpWords GameExpCaptionWords(int entry);

// The bank image of one of the numbers above (the portraits share one
// image); empty for another number.
std::vector<uint8_t> ScriptedScreenBank(int32_t bank);
// Writes every bank above into dataDir;
// false with a message when one cannot be written.
bool ScriptedScreenBanksWrite(const std::string& dataDir);
