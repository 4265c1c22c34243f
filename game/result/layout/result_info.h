// The story result screen's layout record: the bank of its 2-D art, the item
// of each animation and the places of digits and pages. Three constant
// records: the wide screen's, domestic and overseas, and the 640 x 480
// screen's.
#pragma once

#include <cstdint>

namespace Result {

// Words 0 to 99 are item words (integers), 100 to 181 positions (floats).
enum : int32_t {
    INFO_BANK = 0,
    INFO_TEXTURE_A = 1,
    INFO_TEXTURE_B = 2,
    INFO_TEX_LIST_A = 3,
    INFO_TEX_LIST_B = 4,
    INFO_MISSION_SMALL_HEADER = 5,
    INFO_FINAL_SMALL_HEADER = 6,
    INFO_STAGE_BACKGROUND = 7,
    INFO_BIG_DIGIT = 8,
    INFO_BIG_COMMA = 9,
    INFO_SMALL_DIGIT = 10,  // 10 to 19: digits 0 to 9
    INFO_SMALL_COMMA = 20,
    INFO_MISSION_FRAME = 21,
    INFO_FINAL_FRAME = 22,
    INFO_MISSION_SMALL_PANEL = 23,
    INFO_LABEL_LIFE = 58,
    INFO_LABEL_FINAL_KIND = 58,  // + page kind 1 to 6
    INFO_LABEL_TIME = 65,
    INFO_LABEL_CLEAR_BONUS = 66,
    INFO_LABEL_BONUS = 67,
    INFO_LABEL_ATTEMPT = 68,
    INFO_LABEL_BONUS_SMALL = 69,
    INFO_LABEL_ATTEMPT_SMALL = 70,
    INFO_ROW_FRAME_1 = 71,
    INFO_ROW_FRAME_2 = 72,
    INFO_ROW_FRAME_3 = 73,
    INFO_ROW_FRAME_4 = 74,
    INFO_ROW_FRAME_3_SMALL = 75,
    INFO_ROW_FRAME_4_SMALL = 76,
    INFO_INT_WORDS = 100,

    INFO_COUNTER_DIGITS = 100,  // pairs: ten-thousands, thousands, hundreds, tens, ones, comma
    INFO_ATTEMPT_DIGIT = 112,
    INFO_ATTEMPT_DIGIT_SMALL = 114,
    INFO_KIND1_VALUES = 116,  // pairs: first tens, first ones, second tens, second ones
    INFO_KIND2_VALUES = 124,
    INFO_KIND3_VALUES = 132,  // pairs: first, second
    INFO_KIND4_VALUES = 136,
    INFO_KIND5_VALUES = 144,  // pairs: hundreds, tens, ones (kinds 5 and 6)
    INFO_MISSION_SMALL_PLACE = 174,
    INFO_FINAL_SMALL_PLACE = 176,
    INFO_SMALL_PAGE_SCALE = 180,
    INFO_WORDS = 182,
};

struct SInfo {
    int32_t items[INFO_INT_WORDS];
    float positions[INFO_WORDS - INFO_INT_WORDS];

    // Word n as an item (0 for a word outside 0..99).
    int32_t Int(int32_t n) const { return n >= 0 && n < INFO_INT_WORDS ? items[n] : 0; }
    // Word n as a position (0 for a word outside 100..181).
    float Float(int32_t n) const {
        return n >= INFO_INT_WORDS && n < INFO_WORDS ? positions[n - INFO_INT_WORDS] : 0.0f;
    }
};
static_assert(sizeof(SInfo) == INFO_WORDS * 4);

extern const SInfo kInfoDomestic;
extern const SInfo kInfoOverseas;
extern const SInfo kInfoNarrow;  // screen mode 1

// Screen mode 1: the narrow record; else the overseas region's, else the
// domestic one.
const SInfo* InfoForScreen();

}  // namespace Result
