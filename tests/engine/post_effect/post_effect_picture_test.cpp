// Pictures of the post effects in the game frame, run by the fight's
// screen-effect task as in play: the filters read the "Game" picture of the
// frame before, so every case draws two frames and reads the window before
// the second frame ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/flow/app/app_task_system.h"
#include "game/stage/scene_fx/scene_effect_ctrl.h"
#include "tests/engine/game_frame_fixture.h"

namespace {

class PostEffectPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure()) return;
        // Under a task of system 1: the task systems go with the device objects.
        TSceneEffectCtrl::Create(new MlTask(AppGetTaskSystem(1)));
    }
};

int PostChannel(uint32_t rgba, int shift) { return int((rgba >> shift) & 0xFF); }

TEST_F(PostEffectPicture, MonochromeGivesGreyOfTheLuminance) {
    PostEffect_SetMode(PE_MODE_MONOCHROME);
    PostEffect_SetMonochrome(1.0f);
    for (int frame = 0; frame < 2; ++frame) {
        if (frame > 0) EndFrame();
        GameQuad(0, 0, kW / 2, kH, 0xFFFF0000u);
        GameQuad(kW / 2, 0, kW, kH, 0xFF00FF00u);
        Frame();
    }
    const struct {
        int x;
        int grey;
    } cases[] = {{160, 76}, {480, 150}};
    for (const auto& c : cases) {
        const uint32_t p = GlGraphics::Pixel(c.x, kH / 2);
        EXPECT_NEAR(PostChannel(p, 24), c.grey, 2) << c.x;
        EXPECT_EQ(PostChannel(p, 24), PostChannel(p, 16)) << c.x;
        EXPECT_EQ(PostChannel(p, 16), PostChannel(p, 8)) << c.x;
    }
}

// Linear filtering's weight of a texel at distance d.
float Hat(float d) { return std::max(0.0f, 1.0f - std::fabs(d)); }
float Quantise(float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }

TEST_F(PostEffectPicture, GaussianBlurSpreadsALineByTheTapWeights) {
    const PostEffectGauss gauss = {1.0f, 1.0f};
    PostEffect_SetGauss(&gauss);
    PostEffect_SetMode(PE_MODE_GAUSS);
    constexpr int kLine = 320;
    for (int frame = 0; frame < 2; ++frame) {
        if (frame > 0) EndFrame();
        GameQuad(0, 0, kW, kH, 0xFF000000u, -6.0f);
        GameQuad(kLine, 0, kLine + 1, kH, 0xFFFFFFFFu);
        Frame();
    }
    // Pass 10 (256 wide) samples the 640-wide picture with the horizontal
    // taps; pass 11 (640 wide) samples pass 10 with the vertical ones (the
    // line is the same in every row, the weights sum to 1).
    float g[POST_EFFECT_GAUSS_TAPS];
    PostEffectGaussFactors(1.0f, 1.0f, g);
    float blurred[256];
    for (int c = 0; c < 256; ++c) {
        const float x = 2.5f * float(c) + 0.75f - float(kLine);
        float sum = 0.0f;
        for (int i = 0; i < POST_EFFECT_GAUSS_TAPS; ++i) {
            sum += g[i] * (Hat(x + float(i) + 0.5f) + Hat(x - float(i) - 0.5f));
        }
        blurred[c] = Quantise(sum);
    }
    int lit = 0;
    for (int x = kLine - 24; x <= kLine + 24; ++x) {
        const float t = 0.4f * float(x) - 0.3f;
        const int c = int(std::floor(t));
        const float f = t - float(c);
        const float expected = Quantise(blurred[c] * (1.0f - f) + blurred[c + 1] * f);
        const uint32_t p = GlGraphics::Pixel(x, kH / 2);
        EXPECT_NEAR(PostChannel(p, 24), expected * 255.0f, 3.0f) << "column " << x;
        EXPECT_EQ(PostChannel(p, 24), PostChannel(p, 8)) << "column " << x;
        if (PostChannel(p, 24) > 8) ++lit;
    }
    EXPECT_GT(lit, 6);  // spread over several columns
    EXPECT_LT(PostChannel(GlGraphics::Pixel(kLine, kH / 2), 24), 200);
}

TEST_F(PostEffectPicture, AfterimageBlendsThePreviousPictureByItsWeightOnceAFrame) {
    GameQuad(0, 0, kW, kH, 0xFFFF0000u);
    Frame();
    EXPECT_EQ(GlGraphics::Pixel(320, 240) >> 8, 0xFF0000u);
    EndFrame();
    PostEffect_SetAfterimage(0.5f);
    GameQuad(0, 0, kW, kH, 0xFF00FF00u);
    Frame();
    // Queued once in the frame: a second run would lay the red picture over
    // again (three quarters red).
    const uint32_t p = GlGraphics::Pixel(320, 240);
    EXPECT_NEAR(PostChannel(p, 24), 127, 2);
    EXPECT_NEAR(PostChannel(p, 16), 128, 2);
    EXPECT_EQ(PostChannel(p, 8), 0);
    EXPECT_EQ(PostEffect_GetOutputPass(), 4);
}

}  // namespace
