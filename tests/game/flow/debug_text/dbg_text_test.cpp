// The debug text overlay on a writer-made glyph bank: where glyphs are drawn,
// characters without a glyph, the 255-character cut, line heights, and calls
// without the overlay.
#include "game/flow/debug_text/dbg_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/frame_timer.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/graphics/sprite/player/spr_flat_scene.h"
#include "tests/graphics/sprite/player/spr_prim_recorder.h"
#include "tools/formats/alphabet_spr_bank.h"

namespace {

constexpr int32_t kAlphabetBank = 96;

class DbgTextTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_runtime.Ok());
        CFrameTimer::Destroy();
        PutGlyphs();
        DataBank_AddRef(kAlphabetBank);
        ASSERT_GT(LoadFrames(kAlphabetBank), 0);
        HyDrawContextSetCurrent(&m_context);
        DbgTextCreate();
        ASSERT_EQ(DbgTextExists(), 1);
    }
    // Item 0: 37 glyph animations of 200 frames; 1: texture list; 2: texture.
    virtual void PutGlyphs() {
        SprSceneDesc glyphs = SprFlatScene(1, 200);
        glyphs.animations.assign(37, glyphs.animations[0]);
        BankWriter w;
        w.AddRaw(0, "HCSA", SprWriteScene(glyphs));
        w.AddRaw(0, "HCSC", SprWriteTexList(SprTestTextures()));
        w.AddTexture(0, SmallImage());
        Put(kAlphabetBank, w);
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

// The sample data set's font (the narrow screen's form): each character
// draws one glyph quad of its own texture cell, 6 x 12 pixels, one advance on.
class DbgTextSampleFont : public DbgTextTest {
protected:
    void PutGlyphs() override { PutBytes(kAlphabetBank, AlphabetSprBank(0.75f)); }
};

TEST_F(DbgTextSampleFont, EachCharacterDrawsItsOwnGlyph) {
    std::vector<HyPrimVertex> first;  // the first vertex of each glyph drawn
    SprPrimRecorder recorder;
    DbgTextPrintf(100, 40, "%s", ALPHABET_SPR_GLYPHS);
    for (const SprRecordedList& l : recorder.lists) {
        for (const SprRecordedBatch& b : l.batches) {
            if (b.vertices.size() < 4) continue;
            first.push_back(b.vertices[0]);
            float minX = b.vertices[0].x, maxX = minX, minY = b.vertices[0].y, maxY = minY;
            for (const HyPrimVertex& v : b.vertices) {
                minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            }
            const bool dash = first.size() == sizeof ALPHABET_SPR_GLYPHS - 1;
            EXPECT_FLOAT_EQ(maxX - minX, dash ? 5.0f : 6.0f) << first.size();
            EXPECT_FLOAT_EQ(maxY - minY, dash ? 1.0f : 12.0f) << first.size();
        }
    }
    ASSERT_EQ(first.size(), sizeof ALPHABET_SPR_GLYPHS - 1) << "one quad per glyph, nothing hidden drawn";
    for (size_t i = 1; i < first.size(); ++i) {
        EXPECT_FLOAT_EQ(first[i].x - first[i - 1].x, 10.0f) << i;
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(first[i].u == first[j].u && first[i].v == first[j].v)
                << ALPHABET_SPR_GLYPHS[i] << " draws the cell of " << ALPHABET_SPR_GLYPHS[j];
        }
    }
}

}  // namespace
