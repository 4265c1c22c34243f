// The fade in the game's frame under Xvfb (read from GL_BACK before the
// swap): halfway through a black fade out the "Game" picture's pixel is
// halved; once the fade is over the picture is black, and a fade in brings
// it back.
#include <gtest/gtest.h>

#include "engine/fade/fade.h"
#include "tests/engine/fade/common_spr_fixture.h"
#include "tests/graphics/lib/gl/picture_check.h"

namespace {

constexpr uint32_t kColour = 0xFFC86432u;  // 0xAARRGGBB: 200, 100, 50

class FadePicture : public CommonSprTest {
protected:
    // One game frame over a full-screen quad, its middle read back, ended.
    static ::testing::AssertionResult FrameShows(int red, int green, int blue) {
        GameQuad(0, 0, kW, kH, kColour);
        Frame();
        const PictureRect middle = {kW / 2 - 8, kH / 2 - 8, 16, 16};
        ::testing::AssertionResult r = PictureMatchesColour(middle, uint8_t(red), uint8_t(green), uint8_t(blue), 3);
        EndFrame();
        return r;
    }
};

TEST_F(FadePicture, HalfwayThroughABlackFadeOutTheGamePictureIsHalved) {
    LoadCommonSpr();
    EXPECT_TRUE(FrameShows(200, 100, 50));  // this frame's fade update builds the cover
    EXPECT_EQ(Fade_OutToBlack(10), 0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(FrameShows(200 - 20 * (i + 1), 100 - 10 * (i + 1), 50 - 5 * (i + 1)));
    EXPECT_TRUE(FrameShows(100, 50, 25)) << "level " << Fade_GetLevel();
    for (int i = 0; i < 6; ++i) FrameShows(0, 0, 0);
    EXPECT_EQ(Fade_IsDone(), 1);
    EXPECT_TRUE(FrameShows(0, 0, 0));
    Fade_InFromBlack(4);
    EXPECT_TRUE(FrameShows(50, 25, 12));  // level 0.75
    for (int i = 0; i < 4; ++i) FrameShows(200, 100, 50);
    EXPECT_TRUE(FrameShows(200, 100, 50));
}

}  // namespace
