// The whole-story script's poke between the fights, played through the gun
// path as the game samples it: wherever the gun rested before (the play's
// aim, a rival's body, off the screen), its trigger frame lands on the last
// portrait of the character select, so every run plays the same character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_input.h"
#include "game/flow/chara_select/player_select_slots.h"
#include "platform/jvs_script.h"
#include "tests/game/flow/whole_game/story_script_lines.h"
#include "tests/support/sim_cabinet.h"

namespace {

constexpr int kWideWidth = 1280, kWideHeight = 768;  // mode 7, the story test's window
constexpr int32_t kStorySlot = 5;

class StoryScriptAim : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenModeInit(0, nullptr, 7, kWideWidth);
        m_cabinet.Start(kWideWidth, kWideHeight);
        ASSERT_FALSE(HasFatalFailure());
        PlayerInput::ResetState();
    }
    void TearDown() override {
        PlayerInput::ResetState();
        m_cabinet.Stop();
    }

    // Plays the lines; the sampled frames.
    std::vector<InputFrame> Play(const std::string& lines) {
        std::vector<JvsInputState> frames;
        std::string error;
        EXPECT_TRUE(JvsParseScript(lines, &frames, &error, kWideWidth, kWideHeight)) << error;
        std::vector<InputFrame> sampled;
        for (const JvsInputState& jvs : frames) {
            m_cabinet.Poll(jvs);
            InputFrame f = {};
            PlayerInput::Sample(&f, 0);
            sampled.push_back(f);
        }
        return sampled;
    }

    SimCabinet m_cabinet{1000};
};

TEST_F(StoryScriptAim, TheSelectPokesTriggerLandsOnTheStorysPortraitWhereverTheGunRested) {
    const struct {
        const char* what;
        std::string before;
    } rests[] = {
        {"the play's aim", std::string("6 ") + kStoryOnScreen + "\n"},
        {"a rival low on the left", "6 aim=100,740\n"},
        {"off the screen", "6 offscreen\n"},
        {"the portrait already", "6 aim=830,630\n"},
    };
    for (const auto& rest : rests) {
        SCOPED_TRACE(rest.what);
        PlayerInput::ResetState();
        Play(rest.before);
        const std::vector<InputFrame> poke = Play(kStorySelectPoke);
        int triggers = 0;
        for (const InputFrame& f : poke) {
            if (f.triggerPressed == 0) continue;
            ++triggers;
            EXPECT_EQ(f.onScreen, 1);
            EXPECT_EQ(SelectSlotAt(f.x, f.y, false), kStorySlot) << "trigger at " << f.x << "," << f.y;
        }
        EXPECT_EQ(triggers, 1);
    }
}

}  // namespace
