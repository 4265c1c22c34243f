// The screen fade driven frame by frame on the game's set-up: immediate
// starts, the level's frame counts by step and speed, the wait for bank 162,
// and the cover built from it (or not, when an item is missing).
#include "engine/fade/fade.h"

#include <gtest/gtest.h>

#include "engine/fade/fade_cover.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/sprite/player/spr_player.h"
#include "graphics/sprite/player/spr_prim_sink.h"
#include "tests/engine/fade/common_spr_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

// Drives the fade by calling Fade_Update directly, one call per frame, and reads the outcome
// through the query functions. Tests that need the fade to move load the bank first and spend one
// update on the cover, because that update advances nothing; later counts then hold fade frames
// alone. The counting helpers stop at a limit, so a fade that never ends fails a check instead of
// hanging the run.
class FadeTest : public CommonSprTest {
protected:
    // Updates until the fade is done (at most `limit`); the count, or -1.
    static int UpdatesUntilDone(int limit = 200) {
        for (int n = 1; n <= limit; ++n) {
            Fade_Update();
            if (Fade_IsDone() != 0) return n;
        }
        // -1 lies below the lower bound of the callers' ranges, so running out of updates fails
        // there.
        return -1;
    }
    // Updates until the cover is off (at most `limit`); the count, or -1.
    static int UpdatesUntilCoverOff(int limit = 200) {
        for (int n = 1; n <= limit; ++n) {
            Fade_Update();
            if (Fade_IsCoverOn() == 0) return n;
        }
        return -1;
    }
};

// A start of zero or fewer frames returns 1 and is done without an update, so no bank is loaded
// here. Afterwards a fade out is still active at level 1, while a fade in is inactive at level 0.
TEST_F(FadeTest, StartsOfNoFramesCompleteAtOnce) {
    EXPECT_EQ(Fade_OutToBlack(0), 1);
    EXPECT_EQ(Fade_IsDone(), 1);
    EXPECT_EQ(Fade_IsActive(), 1);
    EXPECT_EQ(Fade_GetLevel(), 1.0f);
    EXPECT_EQ(Fade_GetColour(), FADE_COLOUR_BLACK);
    EXPECT_EQ(Fade_GetDirection(), FADE_OUT);
    Fade_InFromBlack(0);
    EXPECT_EQ(Fade_IsDone(), 1);
    EXPECT_EQ(Fade_IsActive(), 0);
    EXPECT_EQ(Fade_GetLevel(), 0.0f);
    EXPECT_EQ(Fade_GetDirection(), FADE_IN);
    EXPECT_EQ(Fade_OutToWhite(-3), 1);
    EXPECT_EQ(Fade_GetColour(), FADE_COLOUR_WHITE);
    EXPECT_EQ(Fade_OutToTint(5), 0);
    EXPECT_EQ(Fade_GetColour(), FADE_COLOUR_TINT);
    EXPECT_EQ(Fade_IsDone(), 0);
}

TEST_F(FadeTest, NothingMovesBeforeBank162IsReadyAndTheFrameThatBuildsTheCover) {
    Fade_OutToBlack(30);
    // Without the bank these updates are not counted: all 30 frames are still ahead once it loads.
    for (int i = 0; i < 5; ++i) Fade_Update();
    EXPECT_EQ(Fade_GetLevel(), 0.0f);
    EXPECT_FALSE(FadeCover_IsBuilt());
    LoadCommonSpr();
    Fade_Update();  // builds the cover, nothing else
    EXPECT_TRUE(FadeCover_IsBuilt());
    EXPECT_EQ(Fade_GetLevel(), 0.0f);
    Fade_Update();
    EXPECT_NEAR(Fade_GetLevel(), 1.0f / 30.0f, 1e-6f);
}

TEST_F(FadeTest, TheLevelEndsBeyondItsRangeAfterTheFramesByStepAndSpeed) {
    LoadCommonSpr();
    Fade_Update();
    struct Case {
        const char* what;
        int32_t direction;
        int32_t frames;
        float step, speed;
        // The level moves by step x speed / frames an update: 30 frames at half speed take 60
        // updates, and 7 frames at step 4 pass the end on the second (8 / 7). Where the division
        // is even, rounding in the summed floats may cost one more update, hence the ranges of
        // two.
        int fewest, most;
    } cases[] = {
        {"out, 30 frames at step 1", FADE_OUT, 30, 1.0f, 1.0f, 30, 31},
        {"out, 30 frames at step 2", FADE_OUT, 30, 2.0f, 1.0f, 15, 16},
        {"out, 30 frames at half speed", FADE_OUT, 30, 1.0f, 0.5f, 60, 61},
        {"in, 30 frames at step 1", FADE_IN, 30, 1.0f, 1.0f, 30, 31},
        {"in, 7 frames at step 4", FADE_IN, 7, 4.0f, 1.0f, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStep(c.step);
        CFrameTimer::SetSpeedScale(c.speed);
        // The cases share one fade. The second fade out follows one that ended at level 1 yet must
        // take its full 15 updates, so a start has to set the level back.
        Fade_Start(FADE_COLOUR_WHITE, c.direction, c.frames);
        const int n = UpdatesUntilDone();
        EXPECT_GE(n, c.fewest);
        EXPECT_LE(n, c.most);
        if (c.direction == FADE_OUT) {
            // A finished fade out stays on, covered.
            for (int i = 0; i < 3; ++i) Fade_Update();
            EXPECT_EQ(Fade_IsActive(), 1);
            EXPECT_EQ(Fade_GetLevel(), 1.0f);
        } else {
            EXPECT_EQ(Fade_IsActive(), 0);
            EXPECT_EQ(Fade_GetLevel(), 0.0f);
        }
    }
}

TEST_F(FadeTest, ResetEndsAFadeAndTheCover) {
    LoadCommonSpr();
    Fade_Update();
    Fade_OutToWhite(10);
    Fade_ShowCover();
    Fade_Update();
    // A reset fade counts as done; Fade_ResetState below also clears that and sets the colour to
    // 0xFFFFFFFF.
    Fade_Reset();
    EXPECT_EQ(Fade_IsActive(), 0);
    EXPECT_EQ(Fade_IsDone(), 1);
    EXPECT_EQ(Fade_IsCoverOn(), 0);
    EXPECT_EQ(Fade_GetLevel(), 0.0f);
    Fade_ResetState();
    EXPECT_EQ(Fade_IsDone(), 0);
    EXPECT_EQ(Fade_GetColour(), 0xFFFFFFFFu);
}

TEST_F(FadeTest, TheCoverIsBuiltFromBank162) {
    LoadCommonSpr();
    Fade_Update();
    ASSERT_TRUE(FadeCover_IsBuilt());
    for (int32_t i = 0; i < FADE_COVER_PLAYERS; ++i) {
        const CSprPlayer* p = FadeCover_GetPlayer(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetLayer(), FADE_COVER_LAYER + i);
        EXPECT_EQ(p->GetAnimation(), 0);
        EXPECT_EQ(p->GetFrame(), 0.0f);
        EXPECT_EQ(p->GetLoopCount(), 1);  // once
        EXPECT_NE(p->GetScene(), nullptr);
    }
    EXPECT_NE(FadeCover_GetPlayer(0)->GetScene(), FadeCover_GetPlayer(1)->GetScene());
}

TEST_F(FadeTest, CoverBSwitchesItselfOffAtItsEndTheCoverStaysOn) {
    LoadCommonSpr();
    Fade_Update();
    Fade_ShowCoverB();
    EXPECT_EQ(FadeCover_GetPlayer(0)->GetAnimation(), 2);
    EXPECT_EQ(Fade_IsDone(), 0);
    const int n = UpdatesUntilCoverOff();
    EXPECT_GE(n, int(COMMON_SPR_COVER_FRAMES[2]));
    EXPECT_LE(n, int(COMMON_SPR_COVER_FRAMES[2]) + 1);
    EXPECT_EQ(Fade_IsDone(), 1);

    Fade_ShowCover();
    EXPECT_EQ(FadeCover_GetPlayer(1)->GetAnimation(), 0);
    for (uint32_t i = 0; i < COMMON_SPR_COVER_FRAMES[0] * 3; ++i) Fade_Update();
    EXPECT_EQ(Fade_IsCoverOn(), 1);
    EXPECT_EQ(Fade_IsDone(), 1);  // its animation has ended
}

// Counts the batches the sprite players hand to the primitive lists.
int g_batches = 0;
// The count is kept in a global because a plain function holds no state; the test zeroes it before
// drawing.
int CountBatch(const HyPrimVertex*, int32_t, int32_t, const QvMatrix*) {
    ++g_batches;
    return 1;
}

TEST_F(FadeTest, TheCoverIsDrawnIntoTheSpritePassOnlyWhileOn) {
    LoadCommonSpr();
    Fade_Update();
    SprPrimSink sink = *SprPrimSinkGet();
    sink.addBatch = CountBatch;
    SprPrimSinkSet(&sink);
    g_batches = 0;
    Fade_DrawCover();
    EXPECT_EQ(g_batches, 0);
    Fade_ShowCover();
    for (int i = 0; i < 4; ++i) Fade_Update();  // the art fades in
    // Starts from another pass, so the check below shows that the draw itself selects the sprite
    // pass.
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    Fade_DrawCover();
    EXPECT_EQ(RenderPassMgr_GetCurrentIndex(), RENDER_PASS_SPRITE);
    EXPECT_GE(g_batches, 2);  // both players
    // sink is a local, so it is taken out before its scope ends. The checks above are EXPECTs,
    // which carry on after a failure, so this line is still reached.
    SprPrimSinkSet(nullptr);
}

TEST_F(FadeTest, WithoutAnItemTheFadeRunsUncoveredAndSaysSoOnce) {
    DebugCapture capture;
    LoadCommonSpr(FADE_COVER_SCENE_ITEMS[1]);
    Fade_Update();
    EXPECT_FALSE(FadeCover_IsBuilt());
    EXPECT_TRUE(capture.Contains("item 14")) << capture.Text();
    // Drops the first message, so the last check fails if a later update or draw repeats it.
    capture.Clear();
    Fade_OutToBlack(10);
    const int n = UpdatesUntilDone();
    EXPECT_GE(n, 10);
    EXPECT_LE(n, 11);
    // A cover with nothing to show ends at once.
    Fade_ShowCoverB();
    Fade_Update();
    EXPECT_EQ(Fade_IsCoverOn(), 0);
    EXPECT_EQ(Fade_IsDone(), 1);
    Fade_DrawCover();
    EXPECT_FALSE(capture.Contains("item 14"));
}

}  // namespace
