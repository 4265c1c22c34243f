// The result screens' 2-D art in our own banks: bank 90 "advertise", the
// rating screen's picture (scene 19, texture list 15, its texture 16); banks
// 428 and 429, the ranking screen's sprites (one scene item per sprite, items
// 3 to 117, texture list 122, its texture 123); bank 430 "result", the story
// result's art at the items of its layout record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/result_page_art.h"
#include "tools/formats/spr_scene_writer.h"

// Writes a bank image into dataDir under the bank's file name; false with a
// message when it cannot.
bool ResultBankFileWrite(const std::string& dataDir, int32_t file, const std::vector<uint8_t>& bank);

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
// The first place's line frame: the count-up, then its value held.
constexpr uint32_t RANKING_FIRST_LINE_FRAMES = 180;
// The ink of each digit '0'..'9' on the ranking banks' texture (positions
// and values), so that a picture reads the digits by colour. Every ink is
// light enough to read on the lines' dark plates, and any two differ by more
// than 80 in some channel.
constexpr SprColour RANKING_DIGIT_INKS[10] = {
    {255, 80, 80, 255},  {80, 255, 80, 255},   {80, 170, 255, 255},  {255, 255, 80, 255}, {80, 255, 255, 255},
    {255, 80, 255, 255}, {255, 170, 80, 255},  {170, 170, 255, 255}, {170, 255, 80, 255}, {255, 170, 170, 255}};

// Full-size places: the character page's title and picture (a 160 x 240
// quad) in a column right of the lines (which end at x 600), the picture
// below the title; the "RANKING" title (glyphs of 8 x 16 texels at scale 4)
// and the position numbers (scale 3) with their top-left corner on their
// place.
constexpr float RANKING_CHARA_COLUMN_X = 660.0f;
// The width of a line's place-number plate, left of the line's row.
constexpr float RANKING_PLACE_PLATE = 56.0f;
// The colours of a line's row (under its value and name) and of its
// place-number plate.
constexpr SprColour RANKING_LINE_COLOUR = {30, 30, 80, 255};
constexpr SprColour RANKING_PLACE_COLOUR = {50, 50, 50, 255};
// The plate under the page's title and the character's name.
constexpr SprColour RANKING_TITLE_PLATE = {10, 10, 30, 255};
constexpr float RANKING_CHARA_TITLE_Y = 110.0f;
constexpr float RANKING_CHARA_PICTURE_Y = 170.0f;
// Placement of item 3..117 (full size); a number drawn at a line's frame
// adds the frame's placement to its own.
void RankingItemPlace(int item, float* x, float* y);

// scale: 1 for bank 428, 0.5 for the small screen's bank 429.
std::vector<uint8_t> RankingSprBank(float scale);
// Writes banks 428 and 429 into dataDir; false with a message when it cannot.
bool RankingSprBanksWrite(const std::string& dataDir);

constexpr int RESULT_SPR_BANK = 430;
// Every label's first element carries this colour, which the digits of its
// row take.
constexpr SprColour RESULT_DIGIT_COLOUR = {255, 200, 40, 255};
// Full-size places: the points' anchor (first element of every row frame)
// at this x and the row's y; a digit is a glyph of the art at this scale
// (8 x 16 texels) with its top-left corner on its place.
constexpr float RESULT_POINTS_X = 900.0f;
constexpr float RESULT_DIGIT_SCALE = 3.0f;
// Row y by frame item: rows 1 and 2 of every page (items 74, 75), rows 3
// and 4 of the stage tally's mission page (78, 79) and of the mission
// tally's (80, 81).
float ResultRowY(int frameItem);
// Frames of the labels' open, hold and close animations.
constexpr uint32_t RESULT_OPEN_FRAMES = 10;
constexpr uint32_t RESULT_CLOSE_FRAMES = 10;

// scale: 1 for the wide screens, 0.5 for the 640 x 480 one; `missingItem`
// (when one of the bank's) left empty; `lostFrames` the lost-point
// animation's length (result_page_art.h).
std::vector<uint8_t> ResultSprBank(float scale, int missingItem = -1, uint32_t lostFrames = RESULT_LOST_FRAMES);
// Writes bank 430 into dataDir as "result" and "result_ENG" and at half
// size as "result_VGA"; false with a message when it cannot.
bool ResultSprBanksWrite(const std::string& dataDir);
