// The HUD's 2-D art in our own banks: bank 487 "test_spr" (the bullet icons,
// the move guides, the gun sight, the indicators, the timer, the state
// prompts, the portraits, the life gauges and the battle banner) and bank 211
// "mission_commonspr" (the panel guide, the mini life bar and the player
// mark), with the items the sprite tasks read. Every scene and texture list
// is built from the art helper's texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/spr_art.h"
#include "tools/formats/spr_scene_writer.h"

constexpr int HUD_SPR_BANK = 487;
constexpr int HUD_MISSION_SPR_BANK = 211;
// The sight's cross: two bars of this half length centred on the origin.
constexpr float HUD_SIGHT_CROSS_HALF = 16.0f;
constexpr SprColour HUD_SIGHT_CROSS_COLOUR = {0, 255, 0, 255};
// Mark E: a square of this half size centred on the origin.
constexpr float HUD_SIGHT_MARK_HALF = 3.0f;
constexpr SprColour HUD_SIGHT_MARK_COLOUR = {255, 0, 255, 255};
// The sight's mark and arc animations (frames).
constexpr uint32_t HUD_SIGHT_MARK_FRAMES = 20;
constexpr uint32_t HUD_SIGHT_ARC_FRAMES[2] = {20, 60};
// The life bar's gauges: 100 frames, frame 100 - v showing v percent of the
// width; a bar of 40 x 6 centred on the origin.
constexpr uint32_t HUD_GAUGE_FRAMES = 100;
constexpr float HUD_GAUGE_WIDTH = 40.0f, HUD_GAUGE_HEIGHT = 6.0f;
constexpr SprColour HUD_LIFE_COLOUR = {0, 255, 0, 255};
constexpr SprColour HUD_DROP_COLOUR = {255, 0, 0, 255};
constexpr SprColour HUD_BACK_COLOUR = {0, 0, 255, 255};

// Indicator marks: the hit marks and prompts play HUD_MARK_FRAMES (two
// animations where a second one is read), the end-of-battle marks
// HUD_END_MARK_FRAMES, the stage start's mark HUD_START_MARK_FRAMES.
constexpr uint32_t HUD_MARK_FRAMES = 30;
constexpr uint32_t HUD_END_MARK_FRAMES = 60;
constexpr uint32_t HUD_START_MARK_FRAMES = 120;
// The timer's digits, the battle banner's layers.
constexpr uint32_t HUD_DIGIT_FRAMES = 60;
constexpr uint32_t HUD_BANNER_FRAMES = 60;
// The life bars (gauge frames as above) and the danger mark.
constexpr SprColour HUD_OWN_BAR_COLOUR = {0, 255, 0, 255};
constexpr SprColour HUD_RIVAL_BAR_COLOUR = {255, 160, 0, 255};
// The fight's life bars: the gauges draw at the origin moved by the side
// offset (the own bar 612 to the left, 306 on the narrow screen; the rival's
// as far to the right), so their art stands where both moves land inside
// the screen: the own bar at x 8 (wide) or 314 (narrow), the rival's at 782
// or 476, both HUD_BAR_WIDTH across from y HUD_BAR_TOP. Each bar empties
// towards its left end; its trail shows red behind it.
constexpr float HUD_OWN_BAR_LEFT = 620.0f, HUD_RIVAL_BAR_LEFT = 170.0f;
constexpr float HUD_BAR_TOP = 14.0f, HUD_BAR_WIDTH = 160.0f, HUD_BAR_HEIGHT = 12.0f;
// The TIME box of the game timer (drawn at the origin): a panel with its
// caption and two digits, frame f of its 100 showing 99 - f seconds.
constexpr float HUD_TIME_BOX_LEFT = 480.0f, HUD_TIME_BOX_TOP = 36.0f;
constexpr float HUD_TIME_BOX_WIDTH = 80.0f, HUD_TIME_BOX_HEIGHT = 48.0f;
constexpr SprColour HUD_TIME_BOX_COLOUR = {40, 40, 90, 255};
constexpr SprColour HUD_TIME_DIGIT_COLOUR = {255, 220, 0, 255};
// The band behind the fight's end marks (TIME UP, WIN, LOSE, DRAW).
constexpr SprColour HUD_END_MARK_BAND_COLOUR = {16, 16, 36, 255};
// Marks drawn at the origin, centred at HUD_MARK_X on their rows: the round
// banners and the stage start's READY, the end marks (WIN, LOSE, DRAW, TIME
// UP, GAME OVER, FINISH), the hit marks (HIT, COMBO, ...), the own danger
// mark and the ten seconds' warning. Both screens show them: the narrow one
// about its middle, the wide one left of its middle.
constexpr float HUD_MARK_X = 320.0f;
constexpr float HUD_ROUND_MARK_Y = 220.0f, HUD_END_MARK_Y = 220.0f, HUD_HIT_MARK_Y = 330.0f;
// The danger marks and the ten seconds' warning each on a row of its own
// (they show together), clear of the bullet row (x 160 to 510, y 129 to 161
// on the wide screen; x 80 to 265, y 64 to 80 on the narrow one), the TIME
// box and the end marks: the own DANGER above the wide screen's bullet row,
// the rival's right of it, under the TIME box (the second rival's set
// stands 50 lower and right, 25 on the narrow screen: still inside it), the
// warning below the bullet row.
constexpr float HUD_DANGER_MARK_Y = 110.0f;
constexpr float HUD_RIVAL_DANGER_MARK_X = 576.0f, HUD_RIVAL_DANGER_MARK_Y = 134.0f;
constexpr float HUD_TEN_SECONDS_MARK_Y = 176.0f;
constexpr SprColour HUD_HIT_MARK_COLOUR = {255, 80, 200, 255};
// The last seconds' large digits (48 pixels high), each in the TIME box in
// the gauge's stead, the box this high (the timer keeps its last digit
// after time up: it stays labelled, clear of the bullet row and the marks).
constexpr float HUD_COUNT_BOX_HEIGHT = 76.0f;
// The cabinet icons (24 pixels square, the caption on them): the first
// cabinet's at the origin in the top-left corner below the own life bar,
// the second's a step right, where the HUD's cabinet offset (1105 on the
// wide screen) brings it to the same corner.
constexpr float HUD_CABINET_ICON_LEFT = 2.0f, HUD_CABINET_ICON_TOP = 30.0f;
constexpr float HUD_CABINET_ICON_STEP = 1105.0f;

// Art helpers of the HUD's banks: a scene of still pieces with animations of
// the given lengths (the first piece's tint track dropped), a coloured quad
// and a caption piece (8 x 8 glyphs).
SprSceneDesc HudStillScene(const std::vector<SprArtPiece>& pieces, const std::vector<uint32_t>& frames);
SprArtPiece HudQuad(float x, float y, float w, float h, SprColour colour);
SprArtPiece HudText(const char* text, float x, float y);
// Gives a glyph element of the scene's part 0 the ten digits as its cells and
// answers its (emptied) cell track in the first animation, whose key values
// are then the digits.
std::vector<SprKeyDesc>& HudDigitCells(SprSceneDesc* scene, size_t element);
// The key kind that holds its value up to the next key.
constexpr int8_t kHudStepKey = 2;

// The move guides of kinds 4 to 6 (HIT, MOVE and GO) are drawn where their
// art stands, in window pixels, from the one bank of both screen sizes: one
// under another in the left column below the HUD's corner (the cabinet icon,
// portrait, bullets and marks of either screen).
SprArtPiece HudGuideText(const char* text, int row);

// The bank images; `missingItem` (when one of its items) is left empty.
std::vector<uint8_t> HudSprBank(int missingItem = -1);
std::vector<uint8_t> HudMissionSprBank(int missingItem = -1);
// Writes both banks under every name the game reads them by (the screen and
// overseas variants share them) into dataDir; false with a message on
// standard error when one cannot be written.
bool HudSprBanksWrite(const std::string& dataDir);
