// Under Xvfb through the game's own frame (screen mode 1, the sample data
// set), pixels read from GL_BACK before the swap: a stage result over a fake
// score module counts its mission to the closing banner, and the big digits
// then show the pair's score at the narrow record's places on the total
// frame's first element; the black bands cover the background above 48 and
// from 432.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/score/score_internal.h"
#include "game/result/layout/result_info.h"
#include "game/result/resource/result_resource.h"
#include "game/result/tally/result_tally.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tools/formats/result_page_art.h"
#include "tools/formats/result_spr_banks.h"
#include "tools/formats/spr_art.h"

namespace {

class ResultTallyPicture : public GameFrameTest {
protected:
    // Frame steps of exactly 1.0, whatever the machine's speed.
    void SetUp() override {
        GameFrameTest::SetUp();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
    }
    void TearDown() override {
        CFrameTimer::Resume();
        m_system.reset();
        if (m_madeBlock) PlayerSync::Destroy();
        ScoreStateGet() = m_saved;
        GameFrameTest::TearDown();
    }
    void Step() {
        m_system->RunMain();
        Frame();
        EndFrame();
    }
    static int PixelsNear(int x0, int y0, int w, int h, const SprColour& c, int tolerance = 24) {
        const std::vector<uint8_t> p = PictureReadBack({x0, kH - y0 - h, w, h});
        int n = 0;
        for (size_t i = 0; i < p.size(); i += 4) {
            if (std::abs(int(p[i]) - c[0]) <= tolerance && std::abs(int(p[i + 1]) - c[1]) <= tolerance &&
                std::abs(int(p[i + 2]) - c[2]) <= tolerance)
                ++n;
        }
        return n;
    }
    // A grey quad over the whole screen behind the sprites and the bands,
    // as the game's scene would be.
    static void DrawBehind() {
        constexpr uint32_t kGrey = 0xFF808080u;
        constexpr float z = -0.5f;
        const HyPrimColorVertex v[4] = {{0.0f, 0.0f, z, kGrey}, {640.0f, 0.0f, z, kGrey},
                                        {0.0f, 480.0f, z, kGrey}, {640.0f, 480.0f, z, kGrey}};
        HyDrawContext* saved = HyDrawContextGetCurrent();
        RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
        ASSERT_EQ(HyPrimBegin(), 1);
        HyPrimSetType(4, 1);
        HyPrimAddBatchColor(v, 4, 4, nullptr);
        HyPrimEnd();
        HyDrawContextSetCurrent(saved);
    }
    std::unique_ptr<MlTaskSystem> m_system;
    ScoreState m_saved = ScoreStateGet();
    bool m_madeBlock = false;
};

TEST_F(ResultTallyPicture, AStageResultCountsToTheBannerAndShowsThePairsScore) {
    constexpr int32_t kStage = 2;
    constexpr int32_t kScore = 54321;
    ScoreState& s = ScoreStateGet();
    for (SStageScore& r : s.records) r = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
    s.records[0] = {10, 1, 300, 200, 1, 500, 1, 10000, 11000};
    s.special = {-1, -1, -1, 1, 0, 0, 0, 0};
    s.recordIndex = 0;
    s.missionSlot = kStage;
    s.results[kStage] = {1, kScore};
    // Counting needs the block (without it the tally jumps to the grade).
    m_madeBlock = PlayerSync::Create() == 1;
    ASSERT_NE(PlayerSync::GetBlock(), nullptr);

    m_system = std::make_unique<MlTaskSystem>();
    auto* root = new MlTask(m_system.get());
    ASSERT_NE(Result::CreateResource(root), nullptr);
    Result::TStageTally* tally = Result::CreateStageTally(root, nullptr);
    bool counted = false;
    for (int i = 0; i < 2000 && tally->GetBanner() == nullptr; ++i) {
        Step();
        counted = counted || (tally->GetPhase() == 1 && Result::GetShownTotal() > 0);
    }
    ASSERT_NE(tally->GetBanner(), nullptr);
    EXPECT_TRUE(counted) << "the mission's total counted up";
    ASSERT_EQ(Result::GetShownTotal(), 11000) << "no final mission: the missions' totals";
    Result::SetTotal(kScore);
    const Result::SInfo* info = Result::GetInfo();
    ASSERT_EQ(info, &Result::kInfoNarrow);
    DrawBehind();
    m_system->RunDraw();
    Frame();

    // The total frame's first element at half size, the half-size glyphs.
    const float baseX = RESULT_TOTAL_X * 0.5f, baseY = RESULT_TOTAL_Y * 0.5f;
    const int w = int(SPR_ART_GLYPH_WIDTH * RESULT_DIGIT_SCALE * 0.5f);
    const int h = int(SPR_ART_GLYPH_HEIGHT * RESULT_DIGIT_SCALE * 0.5f);
    std::vector<std::vector<uint8_t>> shapes;
    for (int word = 150; word <= 158; word += 2) {
        const int x = int(baseX + info->Float(word) + 0.5f);
        const int y = int(baseY + info->Float(word + 1) + 0.5f);
        EXPECT_GE(PixelsNear(x, y, w, h, SPR_WHITE), 8) << "digit at word " << word;
        shapes.push_back(PictureReadBack({x, kH - y - h, w, h}));
    }
    // 5, 4, 3, 2, 1: no two alike.
    for (size_t a = 0; a < shapes.size(); ++a) {
        for (size_t b = a + 1; b < shapes.size(); ++b) EXPECT_NE(shapes[a], shapes[b]) << a << " " << b;
    }
    // The bands black over what lies behind (sprites may lie on them), the
    // background between them.
    for (int y : {0, 432}) {
        EXPECT_EQ(PixelsNear(0, y, 640, 48, {0x80, 0x80, 0x80, 255}, 4), 0) << "band at " << y;
        EXPECT_GT(PixelsNear(0, y, 640, 48, {0, 0, 0, 255}, 4), 640 * 48 * 9 / 10) << "band at " << y;
    }
    EXPECT_GT(PixelsNear(0, 60, 40, 40, RESULT_BACKGROUND_COLOUR), 1000);
    EndFrame();
}

}  // namespace
