// The game's start-up clears the hidden input commands' activated flags, so
// an unlock never carries over from before the modules started.
#include <gtest/gtest.h>

#include "framework/app/screen_mode.h"
#include "game/flow/app/app_main.h"
#include "game/flow/input_command/input_command.h"
#include "tests/support/gl_graphics.h"

TEST(AppInitInputCommands, StartUpClearsTheActivatedFlags) {
    ScreenModeInit(0, nullptr, 1, 640);
    GlGraphics gl(64, 48);
    REQUIRE_GL_GRAPHICS(gl);
    for (int32_t n = 0; n < INPUT_COMMAND_COUNT; ++n) {
        InputCommandSetEnabled(n, 1);
        ASSERT_EQ(InputCommandActivate(n), 1);
        InputCommandSetEnabled(n, 0);
    }
    AppSetExtraServiceCount(0);
    InitDeviceObjects(0);
    for (int32_t n = 0; n < INPUT_COMMAND_COUNT; ++n) EXPECT_EQ(InputCommandIsActivated(n), 0) << n;
    AppReleaseDeviceObjects();
}
