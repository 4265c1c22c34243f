// Frames that repeat the last through the game's own frame: a still frame is
// left out (nothing drawn, no swap asked), any change is drawn.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "engine/buffer/buffer.h"
#include "engine/fade/fade.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shader_startup/std_shader_build.h"
#include "engine/shader_startup/std_shader_variants.h"
#include "framework/app/screen_mode.h"
#include "framework/app/window_exposed.h"
#include "game/flow/app/app_main.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/support/gl_graphics.h"

namespace {

constexpr uint32_t kRepeatGreen = 0xFF00C800u;  // 0xAARRGGBB
constexpr uint32_t kRepeatRed = 0xFFC80000u;

void RepeatFillPass(HyDrawPacket*, HyDrawContext*, int32_t pass) {
    if (pass == 1) GlGraphics::Fill(0x0000FFFFu, 0.5f);
}

struct RepeatFrameSeen {
    int32_t repeat;
    uint32_t pixel;  // 0xRRGGBBAA in the quad, read from the back buffer
};

class FrameRepeat : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, 640);
        m_gl = std::make_unique<GlGraphics>(640, 480);
        if (!m_gl->Window().Skip().empty()) GTEST_SKIP() << m_gl->Window().Skip();
        REQUIRE_GL_GRAPHICS(*m_gl);
        AppSetExtraServiceCount(0);
        InitDeviceObjects(0);
        m_ready = true;
        PlWindowTakeExposed();
        RenderPassMgr_SetRepeatSkip(1);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    void TearDown() override {
        if (!m_ready) return;
        RenderPassMgr_SetRepeatSkip(0);
        AppReleaseDeviceObjects();
        m_gl.reset();
    }

    // One game frame of a screen quad of that colour in the sprite pass (and
    // a packet of a callback of its own when asked).
    static RepeatFrameSeen Frame(uint32_t argb, bool ownPacket = false) {
        RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
        const HyPrimColorVertex quad[4] = {
            {0, 0, -5, argb}, {640, 0, -5, argb}, {0, 480, -5, argb}, {640, 480, -5, argb}};
        EXPECT_EQ(HyPrimBegin(), 1);
        HyPrimSetType(4, 0);
        HyPrimAddBatchColor(quad, 4, 4, nullptr);
        HyPrimEnd();
        if (ownPacket) {
            HyDrawPacket* p = RenderPassMgr_Get(RENDER_PASS_SPRITE)->NewPrimPacket();
            EXPECT_NE(p, nullptr);
            if (p != nullptr) p->callback = RepeatFillPass;
        }
        AppFrame();
        RepeatFrameSeen seen{RenderPassMgr_TakeFrameRepeat(), GlGraphics::Pixel(600, 40)};
        HyFrameEnd();
        return seen;
    }

    // The power-on shader build goes on over the first frames, as much of it
    // a frame as a time budget allows (each frame at least one variant built
    // or warmed): a frame repeats only once it is done.
    static void FinishShaderBuild(uint32_t argb) {
        for (int32_t i = 0; i < 2 * kStdShaderVariantCount + 10 && StdShader_IsBuilt() == 0; ++i) Frame(argb);
        ASSERT_EQ(StdShader_IsBuilt(), 1) << "the shader build did not end";
    }

    std::unique_ptr<GlGraphics> m_gl;
    bool m_ready = false;
};

constexpr uint32_t kRepeatGreenSeen = 0x00C800FFu;
constexpr uint32_t kRepeatRedSeen = 0xC80000FFu;
constexpr uint32_t kRepeatClearSeen = 0x000000FFu;

}  // namespace

TEST_F(FrameRepeat, AStillFrameIsLeftOutAfterTwoAlikeAndAnyChangeIsDrawn) {
    // Once the start-up work is done a still frame is left out within a few
    // frames: its passes drew nothing over the frame's clear.
    FinishShaderBuild(kRepeatGreen);
    if (HasFatalFailure()) return;
    int32_t frames = 0;
    while (Frame(kRepeatGreen).repeat == 0 && frames < 30) ++frames;
    ASSERT_LT(frames, 30) << "no still frame was left out";
    const RepeatFrameSeen still = Frame(kRepeatGreen);
    EXPECT_EQ(still.repeat, 1);
    EXPECT_EQ(still.pixel, kRepeatClearSeen);

    struct Change {
        const char* what;
        void (*before)();
        uint32_t colour;
        uint32_t seen;
    };
    const Change changes[] = {
        {"a blink (another vertex colour)", [] {}, kRepeatRed, kRepeatRedSeen},
        {"a texture upload", [] { Buffer::FreeTexture(Buffer::CreateTexture(4, 4)); }, kRepeatRed,
         kRepeatRedSeen},
        {"the window exposed", [] { PlWindowMarkExposed(); }, kRepeatRed, kRepeatRedSeen},
        {"back to green", [] {}, kRepeatGreen, kRepeatGreenSeen},
    };
    for (const Change& c : changes) {
        c.before();
        // The changed frame and the first like it are drawn, the next left out.
        for (int i = 0; i < 2; ++i) {
            const RepeatFrameSeen drawn = Frame(c.colour);
            EXPECT_EQ(drawn.repeat, 0) << c.what << ", frame " << i;
            EXPECT_EQ(drawn.pixel, c.seen) << c.what << ", frame " << i;
        }
        EXPECT_EQ(Frame(c.colour).repeat, 1) << c.what;
    }
}

TEST_F(FrameRepeat, EveryStepOfAFadeIsDrawn) {
    FinishShaderBuild(kRepeatRed);
    if (HasFatalFailure()) return;
    int32_t frames = 0;
    while (Frame(kRepeatRed).repeat == 0 && frames < 30) ++frames;
    ASSERT_LT(frames, 30) << "no still frame was left out";
    Fade_OutToBlack(6);
    uint32_t red = 0xC8;
    for (int i = 0; i < 6; ++i) {
        const RepeatFrameSeen step = Frame(kRepeatRed);
        EXPECT_EQ(step.repeat, 0) << "step " << i;
        EXPECT_LE(step.pixel >> 24, red) << "step " << i;
        red = step.pixel >> 24;
    }
    EXPECT_LT(red, 0xC8u);
    // Covered: still again.
    frames = 0;
    while (Frame(kRepeatRed).repeat == 0 && frames < 30) ++frames;
    EXPECT_LT(frames, 30);
    Fade_Reset();
}

TEST_F(FrameRepeat, FramesWithOtherPacketsOrWithTheSkipOffAreAlwaysDrawn) {
    for (int i = 0; i < 4; ++i) {
        const RepeatFrameSeen seen = Frame(kRepeatGreen, true);
        EXPECT_EQ(seen.repeat, 0) << i;
        EXPECT_EQ(seen.pixel, kRepeatGreenSeen) << i;
    }
    RenderPassMgr_SetRepeatSkip(0);
    for (int i = 0; i < 4; ++i) {
        const RepeatFrameSeen seen = Frame(kRepeatGreen);
        EXPECT_EQ(seen.repeat, 0) << i;
        EXPECT_EQ(seen.pixel, kRepeatGreenSeen) << i;
    }
}
