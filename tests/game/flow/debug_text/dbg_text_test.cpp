// The debug text overlay on a writer-made glyph bank: where glyphs are drawn,
// characters without a glyph, the 255-character cut, line heights, and calls
// without the overlay.
#include "game/flow/debug_text/dbg_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/frame_timer.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/game/sprite/player/spr_flat_scene.h"
#include "tests/game/sprite/player/spr_prim_recorder.h"

namespace {

constexpr int32_t kAlphabetBank = 96;

class DbgTextTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_runtime.Ok());
        CFrameTimer::Destroy();
        // Item 0: 37 glyph animations of 200 frames; 1: texture list; 2: texture.
        SprSceneDesc glyphs = SprFlatScene(1, 200);
        glyphs.animations.assign(37, glyphs.animations[0]);
        BankWriter w;
        w.AddRaw(0, "HCSA", SprWriteScene(glyphs));
        w.AddRaw(0, "HCSC", SprWriteTexList(SprTestTextures()));
        w.AddTexture(0, SmallImage());
        Put(kAlphabetBank, w);
        DataBank_AddRef(kAlphabetBank);
        ASSERT_GT(LoadFrames(kAlphabetBank), 0);
        HyDrawContextSetCurrent(&m_context);
        DbgTextCreate();
        ASSERT_EQ(DbgTextExists(), 1);
    }
    void TearDown() override {
        DbgTextRelease();
        HyDrawContextSetCurrent(nullptr);
        BankTest::TearDown();
    }
    // Where each glyph drawn by the call starts: the x of its first vertex
    // (the glyph image sits at the sprite's placement).
    template <typename F>
    std::vector<float> DrawnAt(F call) {
        SprPrimRecorder recorder;
        call();
        std::vector<float> xs;
        for (const SprRecordedList& l : recorder.lists) {
            if (!l.batches.empty() && !l.batches[0].vertices.empty())
                xs.push_back(l.batches[0].vertices[0].x);
        }
        return xs;
    }

    LckRuntimeScope m_runtime;
    HyDrawContext m_context{256};
};

TEST_F(DbgTextTest, GlyphsDrawOneAdvanceApartAndOthersOnlyAdvance) {
    // Without the backup settings the screen counts as narrow: 10 and 16.
    int32_t y = 0;
    std::vector<float> xs = DrawnAt([&] { y = DbgTextPrintf(100, 40, "A B"); });
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[1] - xs[0], 20.0f) << "B two advances after A";
    const float glyphOffset = xs[0] - 100.0f;
    EXPECT_EQ(y, 56);
    EXPECT_TRUE(DrawnAt([&] { y = DbgTextPrintf(0, y, "lower case!"); }).empty());
    EXPECT_EQ(y, 72) << "lines stack 16 apart";
    EXPECT_TRUE(DrawnAt([&] { y = DbgTextPrintf(0, y, "%s", ""); }).empty());
    EXPECT_EQ(y, 88);
    const int32_t x = 30, at = 5;
    int32_t next = 0;
    EXPECT_EQ(DrawnAt([&] { next = DbgTextPutChar(&x, &at, '-'); }),
              (std::vector<float>{30.0f + glyphOffset}));
    EXPECT_EQ(next, 40);
    EXPECT_TRUE(DrawnAt([&] { next = DbgTextPutChar(&x, &at, 'a'); }).empty());
    EXPECT_EQ(next, 40);
}

TEST_F(DbgTextTest, LongTextIsCutAt255Characters) {
    const std::string text(300, 'W');
    const std::vector<float> xs = DrawnAt([&] { DbgTextPrintf(0, 0, "%s", text.c_str()); });
    ASSERT_EQ(xs.size(), 255u);
    EXPECT_EQ(xs.back() - xs.front(), 254.0f * 10.0f);
}

TEST_F(DbgTextTest, WithoutTheOverlayNothingIsDrawnAndPositionsStay) {
    DbgTextRelease();
    DbgTextRelease();  // twice is harmless
    const int32_t x = 7, y = 9;
    SprPrimRecorder recorder;
    EXPECT_EQ(DbgTextPrintf(3, 11, "ABC"), 11);
    EXPECT_EQ(DbgTextPutChar(&x, &y, 'A'), 7);
    EXPECT_TRUE(recorder.lists.empty());
    DbgTextCreate();
    DbgTextCreate();  // the second call keeps the first overlay
    EXPECT_EQ(DbgTextExists(), 1);
}

}  // namespace
