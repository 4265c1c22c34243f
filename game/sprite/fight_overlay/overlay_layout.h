// The fight overlays' layout record: banks and items of the win count and
// the mission title, and the digit positions; one copy for the 640 x 480
// screen (mode 1), one for the others.
#pragma once

#include <cstdint>

// Word numbers of the integer part.
enum : int32_t {
    OVERLAY_WIN_BANK = 0,
    OVERLAY_TITLE_BANK = 1,
    OVERLAY_WIN_TEXTURE = 2,
    OVERLAY_TITLE_TEXTURE = 3,
    OVERLAY_WIN_TEX_LIST = 4,
    OVERLAY_TITLE_TEX_LIST = 5,
    OVERLAY_WIN_W1 = 6,  // W1, W2, W3
    OVERLAY_WIN_DIGITS = 9,
    OVERLAY_TITLE_T1 = 19,  // T1, T2, T3
    OVERLAY_TITLE_S = 22,
    OVERLAY_TITLE_DIGITS = 23,
    OVERLAY_TITLE_PICTURES = 33,
    OVERLAY_INT_WORDS = 68,
};
constexpr int32_t OVERLAY_PICTURE_COUNT = 35;

struct SOverlayLayout {
    int32_t word[OVERLAY_INT_WORDS];
    // Words 68 to 75: win count tens x, y and ones x, y; mission title tens
    // x, y and ones x, y.
    float position[8];
};
static_assert(sizeof(SOverlayLayout) == 76 * 4);

// The copy for the screen mode.
const SOverlayLayout* OverlayLayoutFor(int32_t screenMode);
