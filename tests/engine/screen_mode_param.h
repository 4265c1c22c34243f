// The two display modes a picture test runs in: mode 1 (640 x 480) and
// mode 7 (1280 x 768), as a test parameter, and the game frame set up for
// the mode of the parameter.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "tests/engine/game_frame_fixture.h"

struct ScreenMode {
    int32_t mode;
    int width, height;
};

inline void PrintTo(const ScreenMode& mode, std::ostream* out) { *out << mode.width << "x" << mode.height; }

class GameFrameModeTest : public GameFrameTest, public testing::WithParamInterface<ScreenMode> {
protected:
    GameFrameModeTest() {
        m_mode = GetParam().mode;
        m_width = GetParam().width;
        m_height = GetParam().height;
    }
};

#define SCREEN_PICTURE_MODES(Suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Modes, Suite,                                                             \
                             testing::Values(ScreenMode{1, 640, 480}, ScreenMode{7, 1280, 768}),     \
                             [](const testing::TestParamInfo<ScreenMode>& info) {                    \
                                 return "Mode" + std::to_string(info.param.mode);                    \
                             })
