// The name-entry screen's layout records: the bank, the items of its hit
// areas, texture list and sprites, and the offsets and places of digits,
// times and name characters. Three constant records: the wide screen's for
// the home and the overseas regions, and the 640 x 480 screen's.
#pragma once

#include <cstdint>

namespace NameEntry {

// Words 0 to 158 are integers (bank, items), 159 to 264 floats.
enum : int32_t {
    INFO_BANK = 0,
    INFO_AREA_ITEM = 1,
    INFO_TEXTURE_ITEM = 2,  // the texture the sprites' texture list binds
    INFO_TEX_LIST_ITEM = 3,
    INFO_BUTTON_KEY = 4,  // 4 to 34: hit-area key of button 0 to 30
    INFO_LETTER = 35,     // 35 to 64 in alphabet order
    INFO_DIGIT = 65,      // 65 to 74
    INFO_SEPARATOR = 75,
    INFO_STAGE_GRADE = 76,  // 76 to 81
    INFO_BACKGROUND = 82,
    INFO_TIME_BACKGROUND = 83,
    INFO_SCORE_BACKGROUND = 84,
    INFO_RESULT_HEADLINE = 85,
    INFO_ENTRY_HEADLINE = 86,
    INFO_PANEL = 87,
    INFO_CHARA = 88,     // 88 to 96 by character
    INFO_POSITION = 97,  // 97 to 106 by position
    INFO_OVERLAY = 107,
    INFO_CURSOR = 108,  // 108 to 110 by cursor
    INFO_TIME_FRAME = 111,
    INFO_TIME_TITLE = 112,
    INFO_SCORE_FRAME = 113,
    INFO_SCORE_TITLE = 114,
    INFO_GRADE_FRAME = 115,
    INFO_GRADE_TITLE = 116,
    INFO_GRADE = 117,  // 117 to 124
    INFO_TEXT_A = 125,
    INFO_TEXT_B = 126,
    INFO_BUTTON = 127,  // 127 to 157; 157 is the end button
    INFO_REFUSAL = 158,
    INFO_INT_WORDS = 159,

    INFO_SCORE_DIGITS = 159,  // pairs: ten-thousands to units
    INFO_SCORE_SEPARATOR = 169,
    INFO_GRADE_OFFSET = 171,
    INFO_TIME_PIECES = 173,  // pairs: six digits, minute mark, two strokes
    INFO_TIME_ROWS = 191,    // pairs: eight stage times
    INFO_SCORE_ROWS = 207,   // pairs: nine stage scores and grades
    INFO_TOTAL_SCORE = 225,  // pairs: six digits, then the separator
    INFO_TOTAL_TIME = 239,   // pairs: six digits, then three strokes
    INFO_NAME = 257,         // pairs: characters 0 to 2
    INFO_TIMER = 263,
    INFO_WORDS = 265,
};

constexpr int32_t CHARA_IMAGES = 9;
constexpr int32_t POSITION_LABELS = 10;
constexpr int32_t BUTTONS = 31;
constexpr int32_t END_BUTTON = 30;
constexpr int32_t STAGE_GRADES = 6;
constexpr int32_t OVERALL_GRADES = 8;

struct SInfoSpr {
    int32_t items[INFO_INT_WORDS];
    float positions[INFO_WORDS - INFO_INT_WORDS];

    // Word n as an integer (0 outside 0..158).
    int32_t Int(int32_t n) const { return n >= 0 && n < INFO_INT_WORDS ? items[n] : 0; }
    // Word n as a float (0 outside 159..264).
    float Float(int32_t n) const {
        return n >= INFO_INT_WORDS && n < INFO_WORDS ? positions[n - INFO_INT_WORDS] : 0.0f;
    }
};
static_assert(sizeof(SInfoSpr) == INFO_WORDS * 4);

extern const SInfoSpr kInfoHome;
extern const SInfoSpr kInfoOverseas;
extern const SInfoSpr kInfoSmall;  // screen mode 1

// Screen mode 1: the small record; else the overseas region's, else home.
const SInfoSpr* InfoForScreen();

}  // namespace NameEntry
