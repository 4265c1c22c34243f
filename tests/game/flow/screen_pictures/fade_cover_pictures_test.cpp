// What a player sees of the fade's cover in display modes 1 and 7: while
// the next scene loads, its two halves close over the whole window (no
// caption of their own), and once it opens again nothing of it stays.
#include <gtest/gtest.h>

#include "engine/fade/fade.h"
#include "engine/fade/fade_cover.h"
#include "tests/game/flow/screen_pictures/screen_picture_fixture.h"
#include "tools/formats/common_spr_bank.h"

namespace {

using PlayerSees = ScreenPicture;

// Draws the cover as the system root does.
class CoverDrawer : public MlTask {
public:
    using MlTask::MlTask;
    void Draw() override { Fade_DrawCover(); }
};

TEST_P(PlayerSees, TheFadeCoverClosesOverTheWholeScreenAndOpensAgain) {
    new CoverDrawer(m_root);
    ASSERT_TRUE(StepUntil([] { return FadeCover_IsBuilt(); }, 300)) << "bank 162 loaded";
    Fade_ShowCover();
    ASSERT_TRUE(StepUntil([] { return Fade_IsDone() != 0; }, 100));
    Step();
    Shoot();
    EXPECT_EQ(Fade_IsCoverOn(), 1);
    const ScreenRect left = {0, 0, 320, 480}, right = {320, 0, 320, 480};
    EXPECT_GT(Share(left, COMMON_SPR_COVER_COLOUR, 0), 0.99) << "the left half";
    EXPECT_GT(Share(right, COMMON_SPR_COVER_COLOUR, 0), 0.99) << "the right half";
    EXPECT_EQ(Bright({0, 0, 640, 480}, 120), 0) << "no caption on the cover";

    Fade_ShowCoverB();
    ASSERT_TRUE(StepUntil([] { return Fade_IsCoverOn() == 0; }, 100));
    Shoot();
    EXPECT_EQ(Share({0, 0, 640, 480}, COMMON_SPR_COVER_COLOUR, 0), 0.0) << "the cover has gone";
}

}  // namespace
