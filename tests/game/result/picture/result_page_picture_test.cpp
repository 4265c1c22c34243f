// Under Xvfb through the game's own frame (screen mode 1, the sample data
// set), pixels read from GL_BACK before the swap: the mission tally's small
// page over bank 430 counts its rows, then shows row 1's points, digit by
// digit in the colour of the row's label, at the places the narrow layout
// record and the art's row frame give them on the page's scaled matrix.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/result/counter/result_counter.h"
#include "game/result/layout/result_info.h"
#include "game/result/resource/result_resource.h"
#include "game/result/score_page/result_score_page.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tools/formats/result_spr_banks.h"
#include "tools/formats/spr_art.h"

namespace {

class ResultPagePicture : public GameFrameTest {
protected:
    void TearDown() override {
        m_system.reset();
        GameFrameTest::TearDown();
    }
    // One frame with the tasks' Main pass.
    void Step() {
        m_system->RunMain();
        Frame();
        EndFrame();
    }
    // Pixels of the box (screen pixels, y down) near the colour.
    static int ColouredPixels(int x0, int y0, int w, int h, const SprColour& c) {
        const std::vector<uint8_t> p = PictureReadBack({x0, kH - y0 - h, w, h});
        int n = 0;
        for (size_t i = 0; i < p.size(); i += 4) {
            if (std::abs(int(p[i]) - c[0]) <= 24 && std::abs(int(p[i + 1]) - c[1]) <= 24 &&
                std::abs(int(p[i + 2]) - c[2]) <= 24)
                ++n;
        }
        return n;
    }
    std::unique_ptr<MlTaskSystem> m_system;
};

TEST_F(ResultPagePicture, ASmallMissionPageShowsRowOnesPointsAtTheLayoutsPlaces) {
    m_system = std::make_unique<MlTaskSystem>();
    auto* root = new MlTask(m_system.get());
    ASSERT_NE(Result::CreateResource(root), nullptr);
    for (int i = 0; i < 300 && Result::IsReady() == 0; ++i) Step();
    ASSERT_EQ(Result::IsReady(), 1);
    const Result::SInfo* info = Result::GetInfo();
    ASSERT_EQ(info, &Result::kInfoNarrow);

    auto* page = new Result::TMissionScoreSmall(root, {{12345, 800, 500, 2000, 1}});
    for (int i = 0; i < 400 && page->GetRowStep() < 2; ++i) Step();
    ASSERT_GE(page->GetRowStep(), 2) << "row 1 counted";
    ASSERT_EQ(page->GetRow(0)->ShownPoints(), 12345);
    m_system->RunDraw();
    Frame();

    // Digit places: page matrix x row frame's first element x offset; the
    // half-size art's glyphs (12 x 24) at the page's scale.
    const float s = info->Float(Result::INFO_SMALL_PAGE_SCALE);
    const float baseX = RESULT_POINTS_X * 0.5f, baseY = ResultArtY(ResultRowY(74), 0.5f);
    const int w = int(SPR_ART_GLYPH_WIDTH * RESULT_DIGIT_SCALE * 0.5f * s);
    const int h = int(SPR_ART_GLYPH_HEIGHT * RESULT_DIGIT_SCALE * 0.5f * s);
    const int words[5] = {100, 102, 104, 106, 108};
    std::vector<std::vector<uint8_t>> shapes;
    int rightmost = 0;
    for (int word : words) {
        const int x = int(info->Float(174) + s * (baseX + info->Float(word)) + 0.5f);
        const int y = int(info->Float(175) + s * (baseY + info->Float(word + 1)) + 0.5f);
        EXPECT_GE(ColouredPixels(x, y, w, h, RESULT_DIGIT_COLOUR), 8) << "digit at word " << word;
        shapes.push_back(PictureReadBack({x, kH - y - h, w, h}));
        rightmost = x + w;
    }
    // 1, 2, 3, 4, 5: no two shapes alike.
    for (size_t a = 0; a < shapes.size(); ++a) {
        for (size_t b = a + 1; b < shapes.size(); ++b) EXPECT_NE(shapes[a], shapes[b]) << a << " " << b;
    }
    // Nothing in the digits' colour past the ones digit.
    const int y = int(info->Float(175) + s * baseY + 0.5f);
    EXPECT_EQ(ColouredPixels(rightmost + 2, y, 30, h, RESULT_DIGIT_COLOUR), 0);
    EndFrame();
}

}  // namespace
