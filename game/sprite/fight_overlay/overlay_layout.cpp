/*
 * Holds two constant layout records that share one list of 68 integer words and differ only in
 * their eight digit positions, and picks one by screen mode.
 */
#include "game/sprite/fight_overlay/overlay_layout.h"

namespace {

#define OVERLAY_WORDS                                                                              \
    98, 480, 29, 52, 27, 51, 0, 1, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 2, 1, 3, 0, 39, 40, 41, \
        42, 43, 44, 45, 46, 47, 48, 10, 12, 26, 34, 23, 36, 37, 19, 6, 22, 13, 31, 32, 17, 18, 28, \
        14, 20, 9, 7, 30, 35, 16, 5, 21, 25, 11, 33, 29, 24, 8, 4, 15, 27, 38

constexpr SOverlayLayout kOverlayLayouts[2] = {
    {{OVERLAY_WORDS}, {174.5f, 16.5f, 192.0f, 16.5f, 117.5f, 16.5f, 134.5f, 16.5f}},
    {{OVERLAY_WORDS}, {349.0f, 33.0f, 384.0f, 33.0f, 235.0f, 33.0f, 269.0f, 33.0f}},
};

#undef OVERLAY_WORDS

}  // namespace

// Mode 1 takes entry 0 and any other value entry 1, so the result is never null.
const SOverlayLayout* OverlayLayoutFor(int32_t screenMode) { return &kOverlayLayouts[screenMode == 1 ? 0 : 1]; }
