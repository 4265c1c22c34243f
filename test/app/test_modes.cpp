/*
 * Turns the board's monitor byte into one of eight fixed display modes.
 */
#include "test/app/test_modes.h"

namespace {

constexpr TCL_TEST_MODE kModes[8] = {
    {"640x480:32@60", 640, 480},     {"800x480:32@60", 800, 480},
    {"1024x768:32@60", 1024, 768},   {"1280x768:32@60", 1280, 768},
    {"800x600:32@60", 800, 600},     {"1024x600:32@60", 1024, 600},
    {"1280x1024:32@60", 1280, 1024}, {"1360x768:32@60", 1360, 768},
};

}  // namespace

// For 0x65 the mask leaves 0x60 and the shift gives 3, so 1280x768. Three bits cannot index past
// eight entries.
const TCL_TEST_MODE& TestModeFor(uint8_t monitorType) { return kModes[(monitorType & 0xE0) >> 5]; }
