// The progress screen, read back from the debug text's character quads.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/shader_startup/std_shader_build.h"
#include "framework/app/screen_mode.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "tests/engine/shader_startup/step_budget_scope.h"
#include "tests/graphics/lib/debug/debug_text_rows.h"

namespace {

// A step budget of 0 fixes each build step at 18 keys, so the marks can be foretold exactly
// instead of depending on the machine's speed.
TEST(StdShaderProgressScreen, MarksFollowTheBuiltCountAndTheStarBlinksUntilDone) {
    ScreenModeInit(0, nullptr, 1, 640);
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    DebugTextRows text;
    const StepBudgetScope exactSteps(0);
    StdShader_StartBuild();
    for (int i = 0; i < 10; ++i) StdShader_BuildStep();  // 180 of 372: marks 0 to 4

    StdShader_DrawProgress();
    std::map<int, std::string> rows = text.Rows();
    const std::string title = "Building Initial Shader";
    // Character cells are 8 pixels wide. On a 640-pixel screen the star is at (320 - 120) / 8 =
    // 25, the title at 27 and the first mark at 30.
    const size_t titleColumn = size_t(w / 2 - 104) / 8, starColumn = size_t(w / 2 - 120) / 8;
    const size_t markColumn = size_t(w / 2 - 80) / 8;
    EXPECT_EQ(rows[h / 2].substr(titleColumn, title.size()), title);
    EXPECT_EQ(rows[h / 2][starColumn], '*');
    // This reference points into rows, so it holds only until rows is reassigned after the build;
    // the last loop looks the row up again.
    const std::string& marks = rows[h / 2 + 24];
    // Ten marks on every second column span 19 cells, with nothing drawn after the last one.
    ASSERT_EQ(marks.size(), markColumn + 19);
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(marks[markColumn + 2 * k], k <= 4 ? 'O' : '.') << k;
    // The title's 23 characters, ten marks and one star make 34.
    const int32_t building = qvDebugTextQueued();
    EXPECT_EQ(building, int32_t(title.size()) + 10 + 1);

    StdShader_DrawProgress();
    EXPECT_EQ(text.Rows()[h / 2][starColumn], '.');

    while (!StdShader_BuildStep()) {
    }
    // The queued count adds up over the three draws, 34 + 34 + 33 = 101: the star's cell is a
    // character in both blink phases and is left out once the build is done.
    StdShader_DrawProgress();
    // Done: every mark set, no blinking mark.
    EXPECT_EQ(qvDebugTextQueued(), 3 * building - 1);
    rows = text.Rows();
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(rows[h / 2 + 24][markColumn + 2 * k], 'O') << k;
}

}  // namespace
