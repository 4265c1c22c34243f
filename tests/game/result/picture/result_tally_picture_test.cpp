// The stage result in display modes 1 and 7, over a fake score module: the
// tally counts its mission to the closing banner, and the big digits then
// show the pair's score at the layout record's places (the narrow record on
// the half-size art, the wide one on the full) on the total frame's first
// element. On the narrow screen black bands cover the background above 48
// and from 432; on the wide screen the background fills the window.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render_pass/render_pass_mgr.h"
#include "game/result/layout/result_info.h"
#include "game/result/resource/result_resource.h"
#include "game/result/tally/result_tally.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "tests/game/result/picture/result_picture_fixture.h"
#include "tools/formats/result_page_art.h"
#include "tools/formats/result_spr_banks.h"

namespace {

using PlayerSees = ResultPicture;

// A grey quad over the whole window behind the sprites and the bands, as
// the game's scene would be.
void DrawGreyBehind(float width, float height) {
    constexpr uint32_t kGrey = 0xFF808080u;
    constexpr float z = -0.5f;
    const HyPrimColorVertex v[4] = {
        {0.0f, 0.0f, z, kGrey}, {width, 0.0f, z, kGrey}, {0.0f, height, z, kGrey}, {width, height, z, kGrey}};
    HyDrawContext* saved = HyDrawContextGetCurrent();
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    ASSERT_EQ(HyPrimBegin(), 1);
    HyPrimSetType(4, 1);
    HyPrimAddBatchColor(v, 4, 4, nullptr);
    HyPrimEnd();
    HyDrawContextSetCurrent(saved);
}

TEST_P(PlayerSees, AStageResultCountsToTheBannerAndShowsThePairsScore) {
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
    PowerOn();
    if (HasFatalFailure()) return;

    MlTask* root = Root();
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
    if (m_mode == 1) {
        ASSERT_EQ(info, &Result::kInfoNarrow);
    } else {
        ASSERT_NE(info, &Result::kInfoNarrow);
    }
    DrawGreyBehind(float(m_width), float(m_height));
    m_system->RunDraw();
    Frame();

    // The total frame's first element and the glyphs at the art's scale.
    const float scale = Scale();
    const float baseX = RESULT_TOTAL_X * scale, baseY = ResultArtY(RESULT_TOTAL_Y, scale);
    const int w = int(SPR_ART_GLYPH_WIDTH * RESULT_DIGIT_SCALE * scale);
    const int h = int(SPR_ART_GLYPH_HEIGHT * RESULT_DIGIT_SCALE * scale);
    std::vector<std::vector<uint8_t>> shapes;
    for (int word = 150; word <= 158; word += 2) {
        const int x = int(baseX + info->Float(word) + 0.5f);
        const int y = int(baseY + info->Float(word + 1) + 0.5f);
        EXPECT_GE(PixelsNear(x, y, w, h, SPR_WHITE), 8) << "digit at word " << word;
        shapes.push_back(ReadBack(x, y, w, h));
    }
    // 5, 4, 3, 2, 1: no two alike.
    for (size_t a = 0; a < shapes.size(); ++a) {
        for (size_t b = a + 1; b < shapes.size(); ++b) EXPECT_NE(shapes[a], shapes[b]) << a << " " << b;
    }
    const SprColour grey = {0x80, 0x80, 0x80, 255}, black = {0, 0, 0, 255};
    if (m_mode == 1) {
        // The bands black over what lies behind (sprites may lie on them),
        // the background between them.
        for (int y : {0, 432}) {
            EXPECT_EQ(PixelsNear(0, y, 640, 48, grey, 4), 0) << "band at " << y;
            EXPECT_GT(PixelsNear(0, y, 640, 48, black, 4), 640 * 48 * 9 / 10) << "band at " << y;
        }
        EXPECT_GT(PixelsNear(0, 60, 40, 40, RESULT_BACKGROUND_COLOUR), 1000) << "the background";
    } else {
        // No bands: the background fills the window's top and bottom rows.
        for (int y : {0, m_height - 40})
            EXPECT_GT(PixelsNear(0, y, m_width, 40, RESULT_BACKGROUND_COLOUR), m_width * 40 * 9 / 10) << "row " << y;
    }
    EndFrame();
}

}  // namespace
