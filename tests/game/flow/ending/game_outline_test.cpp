// The stage outline: START ends it early only once the game main behind it
// has set the may-end bit; the picture runs on otherwise.
#include "game/flow/ending/game_outline.h"

#include <gtest/gtest.h>

#include "engine/fade/fade.h"
#include "game/chara/player_sync/player_sync.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/flow_spr_banks.h"

namespace {

class GameOutlineTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(FlowSprBanksWrite(m_dir.Path()));
        SetFrameStep(1.0f);
    }
    // One frame; fades end at once (the fade cover's bank is not loaded here).
    void OutlineFrame(bool start) {
        InputFrame input{};
        input.extra1Pressed = start ? 1 : 0;
        PlayerSync::WriteInput(&input, 0);
        Frame();
        Fade_Reset();
    }
};

TEST_F(GameOutlineTest, StartEndsItOnlyAfterTheMayEndBit) {
    TGameOutline* outline = TGameOutline::Create(m_root);
    ASSERT_NE(outline, nullptr);
    for (int i = 0; i < 10 && outline->GetState() < 3; ++i) OutlineFrame(false);
    ASSERT_EQ(outline->GetState(), 3) << "bank 317 built, faded in";
    for (int i = 0; i < 5; ++i) {
        OutlineFrame(true);
        EXPECT_EQ(outline->GetState(), 3) << "START before the may-end bit, frame " << i;
    }
    outline->SetStatusWord(outline->GetStatusWord() | GAME_OUTLINE_MAY_END);
    OutlineFrame(false);
    EXPECT_EQ(outline->GetState(), 3) << "the bit alone ends nothing";
    OutlineFrame(true);
    EXPECT_EQ(outline->GetState(), 4);
    for (int i = 0; i < 5 && outline->GetState() == 4; ++i) OutlineFrame(false);
    EXPECT_NE(outline->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
}

}  // namespace
