// Power-on's "SYSTEM INITIALIZING" line beside the shader build's progress
// screen, read back from the debug text's character quads, on the 640x480
// and 1280x768 screens: a player reads both on a first start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/shader_startup/std_shader_build.h"
#include "framework/app/screen_mode.h"
#include "game/flow/power_on/power_on_init.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "tests/graphics/lib/debug/debug_text_rows.h"

namespace {

// The line stands on a row of its own, a free row of cells away from the
// progress screen's title and marks (at 640x480 it stood on the row just
// above the marks, its dots running into them).
TEST(PlayerFollows, ThePowerOnLineStandsClearOfTheShaderBuildsProgress) {
    for (const int32_t mode : {1, 7}) {
        SCOPED_TRACE(mode);
        ScreenModeInit(0, nullptr, mode, mode == 1 ? 640 : 800);
        int32_t w = 0, h = 0;
        ScreenModeGetSize(&w, &h);
        DebugTextRows text;
        qvDebugPrintSetCellWidth(8);
        qvDebugPrintSetCellHeight(8);
        StdShader_DrawProgress();
        AppPowerOnInitExec(99);  // a step that only prints the line
        const std::map<int, std::string> rows = text.Rows();
        int line = -1;
        for (const auto& [y, row] : rows)
            if (row.find("SYSTEM INITIALIZING.") != std::string::npos) line = y;
        ASSERT_GE(line, 0) << "the line is printed";
        for (const auto& [y, row] : rows) {
            if (y == line) continue;
            EXPECT_GE(std::abs(y - line), 16) << "\"" << row << "\" at row " << y << " touches the line at row "
                                              << line << " (" << w << "x" << h << ")";
        }
        EXPECT_GE(rows.size(), 3u) << "title, marks and the line";
    }
}

}  // namespace
