// The tutorial's highlight drawn in the game frame under Xvfb: the
// writer-made highlight quad (bank 197 item 77) before the "Game" pass's
// camera over a grey wall at two pulse phases, read from the back buffer
// before the swap;
// and the render attributes the draw leaves behind.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/bosses/tutorial/tutorial_model.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tools/formats/tutorial_banks.h"

namespace {

class TutorialHighlightPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(DataBank_RequestLoad("test", TUTORIAL_STAGE_BANK), 1);
        CJobQue::DoAllJobs();
        ASSERT_TRUE(DataBank_IsReady(TUTORIAL_STAGE_BANK));
        ASSERT_NE(GamePassFrontView(kW, kH), nullptr);
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        m_mark.SetModel(TUTORIAL_STAGE_BANK, TUTORIAL_OBJECT_MARK_ITEM);
        ASSERT_NE(m_mark.GetObject(), nullptr);
    }
    void TearDown() override {
        m_mark.ReleaseModel();
        CFrameTimer::Resume();
        GameFrameTest::TearDown();
    }
    // Frames with the highlight queued until no shader variant is left to
    // build; the centre pixel of the last one, read before its end.
    uint32_t CentreAfterFrames() {
        uint32_t centre = 0;
        for (int i = 0; i < 6; ++i) {
            // A grey wall behind the highlight.
            GameQuad(0.0f, 0.0f, float(kW), float(kH), 0xFF808080u, -20.0f);
            EXPECT_NE(RenderPassMgr_SetCurrent(RENDER_PASS_GAME), nullptr);
            m_mark.DrawHighlight();
            Frame();
            centre = GlGraphics::Pixel(kW / 2, kH / 2);
            if ((i >= 1 && qvShaderPendingCount() == 0) || i == 5) break;
            EndFrame();
        }
        return centre;
    }

    CTutorialModel m_mark;
};

TEST_F(TutorialHighlightPicture, TheHighlightShowsAndItsColourFollowsThePulse) {
    m_mark.SetVisible(0);
    const uint32_t background = CentreAfterFrames();
    EndFrame();

    m_mark.Show();
    m_mark.UpdatePulse();  // phase 1: pulse near 1
    const uint32_t bright = CentreAfterFrames();
    EndFrame();
    for (int i = 0; i < 14; ++i) m_mark.UpdatePulse();  // phase 15: pulse -1
    ASSERT_NEAR(m_mark.GetPulse(), -1.0f, 1e-3f);
    const uint32_t dark = CentreAfterFrames();
    EndFrame();
    EXPECT_NE(bright, background) << "the highlight is drawn";
    EXPECT_NE(bright, dark) << "the pulse changes its colour";
}

TEST_F(TutorialHighlightPicture, AfterADrawTheAttributesAreRestored) {
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    ASSERT_NE(context, nullptr);
    for (uint8_t first : {uint8_t(0), uint8_t(1)}) {
        HyRenderAttr* a = context->WritableAttr();
        a->depthWriteOffOpaque = first;
        a->depthWriteOffThird = uint8_t(first == 0 ? 7 : 0);
        a->depthWriteOffTranslucent = 3;
        m_mark.Show();
        m_mark.DrawHighlight();
        const HyRenderAttr* after = context->CurrentAttr();
        EXPECT_EQ(after->depthWriteOffThird, after->depthWriteOffOpaque) << int(first);
        EXPECT_EQ(after->depthWriteOffOpaque, first);
        EXPECT_EQ(after->depthWriteOffTranslucent, 1) << "whether the third was set";
        EXPECT_EQ(after->flags & (HY_ATTR_BLEND_STAGE | HY_ATTR_STAGE3 | HY_ATTR_STAGE1_MODE2), 0u);
        EXPECT_EQ(after->blendMode, 1) << "the mode byte stays 1";
        EXPECT_FLOAT_EQ(after->stageValue, 1.0f);
        EXPECT_FLOAT_EQ(after->colour[2], 0.0f);
    }
    EndFrame();
    // Hidden, it draws nothing and leaves the attributes alone.
    m_mark.SetVisible(0);
    HyRenderAttr* a = RenderPassMgr_SetCurrent(RENDER_PASS_GAME)->WritableAttr();
    a->blendMode = 5;
    m_mark.DrawHighlight();
    EXPECT_EQ(RenderPassMgr_Get(RENDER_PASS_GAME)->CurrentAttr()->blendMode, 5);
}

}  // namespace
