// A normal fight on the sample data set prints neither an entity without its
// records (drums and cardboard stacks away from the warehouse props) nor a
// bank whose shared effect scene is no effect data (the character and stage
// banks' items 0 and 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/flow/game_data/game_data.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/scene_runner.h"

namespace {

constexpr int kFightLinesReadyFrames = 1200;  // the set-up's loads under load
constexpr int kFightLinesPlayFrames = 120;

// The lines of the capture that carry either fault.
std::string FightFaultLines(const DebugCapture& capture) {
    std::string lines;
    const std::string text = capture.Text();
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.find("entity without its records") != std::string::npos ||
            line.find("is no effect data") != std::string::npos)
            lines += line + "\n";
    }
    return lines;
}

using FightErrorLines = GameFrameTest;

TEST_F(FightErrorLines, AFightPrintsNoEntityWithoutRecordsAndNoBankWithoutEffectData) {
    // Every versus battle of the sample match (each stage bank once, the
    // warehouse's and Hong Kong's rows with their drum and cardboard
    // stacks), and a story mission of the ship whose row ends in a drum.
    constexpr int32_t kVersusBattles = 8, kShipScene = 5;
    for (int32_t battle = -1; battle < kVersusBattles; ++battle) {
        SCOPED_TRACE(battle >= 0 ? "versus battle " + std::to_string(battle) : "scene " + std::to_string(kShipScene));
        DebugCapture errors(3);
        SceneRunner scene;
        ASSERT_TRUE(battle >= 0 ? scene.StartVersus(0, battle) : scene.StartStory(kShipScene));
        ASSERT_TRUE(scene.RunToReady(kFightLinesReadyFrames));
        scene.Release();
        scene.Frames(kFightLinesPlayFrames);
        EXPECT_EQ(FightFaultLines(errors), "");
    }
}

}  // namespace
