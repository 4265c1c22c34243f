// The test program's display modes, chosen by the top three bits of the
// board's monitor-type byte.
#pragma once

#include <cstdint>

struct TCL_TEST_MODE {
    const char* gameMode;  // GLUT game-mode string
    int32_t width;
    int32_t height;
};

const TCL_TEST_MODE& TestModeFor(uint8_t monitorType);
