// The rating screen on our bank 90: the monitor setting's bit 2 picks the
// second picture; once its sprite is built the screen fades in for 60
// frames, shows the picture for 240 and fades out for 60, then reports
// itself finished; the bank goes back with the screen.
#include "game/result/rating/rating_screen.h"

#include <gtest/gtest.h>

#include "board/io/board_io.h"
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/result_spr_banks.h"

namespace {

class RatingScreenTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(RatingSprBankWrite(m_dir.Path()));
        SetFrameStep(1.0f);
        *BoardIoGetBlock() = BoardIoState{};
    }
    static bool Finished(const MlTask* t) { return (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }
    // Frames until the sprite is built (state 3); false after 20.
    bool Built(const Rating::TRoot* screen) {
        for (int i = 0; i < 20 && screen->GetState() < 3; ++i) Frame();
        return screen->GetState() == 3;
    }
};

TEST_F(RatingScreenTest, BitTwoOfTheMonitorSettingPicksTheSecondPicture) {
    const struct {
        uint8_t monitor;
        int32_t animation;
    } cases[] = {{0x00, 4}, {0x04, 5}, {0x60, 4}, {0x64, 5}, {0xFB, 4}};
    for (const auto& c : cases) {
        BoardIoGetBlock()->dip.startup = c.monitor;
        Rating::TRoot* screen = RatingCreateScreen(m_root);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(Built(screen)) << int(c.monitor);
        EXPECT_EQ(screen->GetSprite().GetAnimation(), c.animation) << int(c.monitor);
        EXPECT_EQ(DrawnLists(), 1u) << "the picture is drawn";
        screen->Kill();
        Frame();
    }
}

TEST_F(RatingScreenTest, FinishedThreeHundredSixtyFramesAfterItsSpriteIsBuilt) {
    Rating::TRoot* screen = RatingCreateScreen(m_root);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(DrawnLists(), 0u) << "nothing before the bank is ready";
    ASSERT_TRUE(Built(screen));
    EXPECT_EQ(DataBank_GetRefCount(RATING_SPR_BANK), 1);
    // The build's frame went to state 3 with the timer at 0; each frame
    // after it looks at the timer, then advances it by one.
    int frames = 0;
    while (!Finished(screen) && frames < 400) {
        Frame();
        ++frames;
        if (frames == 61) {
            EXPECT_EQ(screen->GetPhase(), 1) << "shown after the fade-in";
            EXPECT_FALSE(Fade_IsActive());
        }
        if (frames == 301) {
            EXPECT_EQ(screen->GetPhase(), 2) << "fading out after 240 frames shown";
            EXPECT_EQ(Fade_GetDirection(), FADE_OUT);
        }
    }
    EXPECT_EQ(frames, 361);
    EXPECT_FLOAT_EQ(screen->GetTimer(), 361.0f) << "finished when the timer reached 360";
    EXPECT_EQ(screen->GetState(), 4);
    EXPECT_EQ(DrawnLists(), 1u) << "still drawn in state 4";
    screen->Kill();
    Frame();
    EXPECT_EQ(DataBank_GetRefCount(RATING_SPR_BANK), 0) << "released with the screen";
}

}  // namespace
