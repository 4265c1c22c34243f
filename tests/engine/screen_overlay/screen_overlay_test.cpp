// The screen overlay on the game's set-up with bank 162: its build, requests
// through Play and PlayB with the animation each plays (animation n lasts 20
// + n frames), the ends of opening and closing, drawing in pass 15, and an
// overlay that could not be built.
#include "engine/screen_overlay/screen_overlay.h"

#include <gtest/gtest.h>

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "graphics/sprite/player/spr_player.h"
#include "graphics/sprite/player/spr_prim_sink.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "tests/engine/fade/common_spr_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

// Works on the one global overlay and the global screen mode, so whatever a test changes there has
// to be put back.
class ScreenOverlayTest : public CommonSprTest {
protected:
    void TearDown() override {
        // Tests here switch to mode 7; mode 1 returns before the base fixture takes its set-up
        // down.
        ScreenModeInit(0, nullptr, 1, kW);
        CommonSprTest::TearDown();
    }
    // Dereferences the overlay's player without a check, so it may be called only while the
    // overlay object exists. A released overlay still has its player; a destroyed one must not be
    // asked.
    static const CSprPlayer& Player() { return *ScreenOverlay_GetPlayer(); }
    // Advances until the state changes (at most `limit` frames); the count.
    static int AdvanceUntilStateChanges(int limit = 100) {
        const int32_t state = ScreenOverlay_GetState();
        // Counts from 1, so the result includes the frame in which the state changed: an animation
        // of 29 frames gives 29.
        for (int n = 1; n <= limit; ++n) {
            ScreenOverlay_Advance();
            if (ScreenOverlay_GetState() != state) return n;
        }
        // No change within the limit; -1 can't equal a frame count, so the caller's comparison
        // fails instead of the loop running on.
        return -1;
    }
};

TEST_F(ScreenOverlayTest, BuiltClosedOnLayer2000WithTheLayoutsFirstOpening) {
    LoadCommonSpr();
    const struct {
        int32_t mode, animation;
    } layouts[] = {{1, 3}, {7, 0}};
    for (const auto& l : layouts) {
        // Each round starts from an unbuilt overlay, so the second build can't keep the animation
        // of the first layout.
        ScreenOverlay_Release();
        // The mode has to be set before the build, which picks the opening of type 0 for the
        // layout: 3 in mode 1, 0 in mode 7.
        ScreenModeInit(0, nullptr, l.mode, kW);
        ASSERT_EQ(ScreenOverlay_Build(), 1);
        EXPECT_EQ(ScreenOverlay_GetState(), OVERLAY_CLOSED);
        EXPECT_EQ(Player().GetLayer(), OVERLAY_LAYER);
        EXPECT_EQ(Player().GetAnimation(), l.animation) << "mode " << l.mode;
        EXPECT_EQ(Player().GetFrame(), 0.0f);
    }
}

// The steps are one running sequence: each starts from the state, type and animation the step
// before left, so their order matters. In Play an alternative of 1 asks for type 0 and 0 for type
// 1, while PlayB asks for type 2.
TEST_F(ScreenOverlayTest, RequestsPlayTheirTypesAnimations) {
    LoadCommonSpr();
    ScreenModeInit(0, nullptr, 7, kW);
    ASSERT_EQ(ScreenOverlay_Build(), 1);
    struct Step {
        const char* what;
        int32_t open, alternative, immediate;  // alternative -1: PlayB
        int32_t state, type, animation;
        // A hold starts on the last frame, counted from 0: animation 2 has 22 frames, so 21 is
        // expected, and animation 14 with 34 frames gives 33.
        float frame;  // -1: not checked
    } steps[] = {
        {"hold, type 0", 1, 1, 1, OVERLAY_OPEN, 0, 2, float(CommonSprOverlayFrames(2) - 1)},
        {"open, same type: not restarted", 1, 1, 0, OVERLAY_OPEN, 0, 2, float(CommonSprOverlayFrames(2) - 1)},
        {"open, type 1", 1, 0, 0, OVERLAY_OPENING, 1, 6, 0.0f},
        {"close: the stored type's", 0, 1, 0, OVERLAY_CLOSING, 1, 7, 0.0f},
        {"closed at once", 0, 0, 1, OVERLAY_CLOSED, 1, 7, -1.0f},
        {"close while closed", 0, 1, 0, OVERLAY_CLOSED, 1, 7, -1.0f},
        {"hold, type 2", 1, -1, 1, OVERLAY_OPEN, 2, 14, float(CommonSprOverlayFrames(14) - 1)},
        {"open, same type 2", 1, -1, 0, OVERLAY_OPEN, 2, 14, float(CommonSprOverlayFrames(14) - 1)},
        {"open, type 1 from holding", 1, 0, 0, OVERLAY_OPENING, 1, 6, 0.0f},
        {"closed while opening", 0, 0, 1, OVERLAY_CLOSED, 1, 6, -1.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A negative alternative is no argument for Play; it marks the rows that go through PlayB.
        const int answer = s.alternative < 0 ? ScreenOverlay_PlayB(s.open, s.immediate)
                                             : ScreenOverlay_Play(s.open, s.alternative, s.immediate);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(ScreenOverlay_GetState(), s.state);
        EXPECT_EQ(ScreenOverlay_GetType(), s.type);
        // Closing at once plays nothing new, so the player keeps the animation it had: 7 after a
        // closing, 6 when the opening was cut short.
        EXPECT_EQ(Player().GetAnimation(), s.animation);
        if (s.frame >= 0.0f) {
            EXPECT_EQ(Player().GetFrame(), s.frame);
        }
    }
}

TEST_F(ScreenOverlayTest, AnEndedOpeningHoldsTheStoredTypesLoopAndAClosingEndsClosed) {
    LoadCommonSpr();
    ASSERT_EQ(ScreenOverlay_Build(), 1);  // mode 1
    ScreenOverlay_Play(1, 0, 0);           // type 1: opening 9
    ASSERT_EQ(Player().GetAnimation(), 9);
    // Animation 9 lasts 29 frames and 10 lasts 30, both well under the helper's limit of 100.
    const int opening = AdvanceUntilStateChanges();
    EXPECT_EQ(opening, int(CommonSprOverlayFrames(9)));
    EXPECT_EQ(ScreenOverlay_GetState(), OVERLAY_OPEN);
    EXPECT_EQ(Player().GetAnimation(), 11);
    // The hold loops: still open long after its length.
    for (uint32_t i = 0; i < CommonSprOverlayFrames(11) * 2; ++i) ScreenOverlay_Advance();
    EXPECT_EQ(ScreenOverlay_GetState(), OVERLAY_OPEN);
    EXPECT_LT(Player().GetFrame(), float(CommonSprOverlayFrames(11)));
    // The alternative of 1 would mean type 0, but a close goes by the stored type 1 and so plays
    // 10, not 4.
    ScreenOverlay_Play(0, 1, 0);
    EXPECT_EQ(Player().GetAnimation(), 10);  // the stored type's closing
    EXPECT_EQ(AdvanceUntilStateChanges(), int(CommonSprOverlayFrames(10)));
    EXPECT_EQ(ScreenOverlay_GetState(), OVERLAY_CLOSED);
}

// The sink takes a plain function, which can't carry a counter of its own, so the count is global
// and the test resets it before drawing.
int g_batches = 0;
int CountBatch(const HyPrimVertex*, int32_t, int32_t, const QvMatrix*) {
    ++g_batches;
    return 1;
}

TEST_F(ScreenOverlayTest, DrawnInPass15UnlessClosedWithoutMovingTheCurrentIndex) {
    LoadCommonSpr();
    ASSERT_EQ(ScreenOverlay_Build(), 1);
    // Copies the current sink and replaces only the batch call, so the other entries stay as they
    // were.
    SprPrimSink sink = *SprPrimSinkGet();
    sink.addBatch = CountBatch;
    SprPrimSinkSet(&sink);
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    g_batches = 0;
    ScreenOverlay_Draw();
    EXPECT_EQ(g_batches, 0);  // closed
    // Opens straight into the hold, so the next draw has something to show without any advance.
    ScreenOverlay_Play(1, 1, 1);
    ScreenOverlay_Draw();
    EXPECT_EQ(g_batches, 1);
    // Drawing switches the draw context to the overlay's pass but must leave the manager's current
    // index on the game pass. The two are separate, so both are checked.
    EXPECT_EQ(RenderPassMgr_GetCurrentIndex(), RENDER_PASS_GAME);
    EXPECT_EQ(HyDrawContextGetCurrent(), RenderPassMgr_Get(OVERLAY_PASS));
    // The sink is a local variable, so it is taken out before the test returns.
    SprPrimSinkSet(nullptr);
}

TEST_F(ScreenOverlayTest, UnbuiltItIgnoresRequestsAndSaysOnceWhy) {
    DebugCapture capture;
    EXPECT_EQ(ScreenOverlay_Build(), 0);  // bank 162 not loaded
    LoadCommonSpr(OVERLAY_TEXTURE_ITEM);
    EXPECT_EQ(ScreenOverlay_Build(), 0);
    // The same failure a second time; the search below for a second "item 26" shows that the
    // message isn't repeated.
    EXPECT_EQ(ScreenOverlay_Build(), 0);
    const std::string said = capture.Text();
    EXPECT_NE(said.find("not ready"), std::string::npos) << said;
    const size_t first = said.find("item 26");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("item 26", first + 1), std::string::npos) << said;  // said once
    EXPECT_FALSE(ScreenOverlay_IsBuilt());
    // The overlay object exists though its build failed, so Play answers 1 and the state stays
    // closed.
    EXPECT_EQ(ScreenOverlay_Play(1, 1, 0), 1);
    EXPECT_EQ(ScreenOverlay_GetState(), OVERLAY_CLOSED);
    EXPECT_EQ(ScreenOverlay_Advance(), 1);
    // Has no result to check; it only has to return with nothing built.
    ScreenOverlay_Draw();
}

// Release and destroy are two stages. After a release the object still answers and its player has
// no scene; after a destroy there is no object, and the state reads -1.
TEST_F(ScreenOverlayTest, ReleasedItIsUnbuiltAndWithoutItNothingAnswers) {
    LoadCommonSpr();
    ASSERT_EQ(ScreenOverlay_Build(), 1);
    ScreenOverlay_Release();
    EXPECT_FALSE(ScreenOverlay_IsBuilt());
    EXPECT_EQ(Player().GetScene(), nullptr);
    ScreenOverlay_Play(1, 1, 1);
    EXPECT_EQ(ScreenOverlay_GetState(), OVERLAY_CLOSED);
    EXPECT_EQ(ScreenOverlay_Destroy(), 1);
    // A second destroy finds nothing and answers 0.
    EXPECT_EQ(ScreenOverlay_Destroy(), 0);
    EXPECT_EQ(ScreenOverlay_Play(1, 1, 0), 0);
    // Without an overlay PlayB still answers 1 to an open request and 0 to a close, unlike Play,
    // which answers 0 to the open.
    EXPECT_EQ(ScreenOverlay_PlayB(1, 0), 1);
    EXPECT_EQ(ScreenOverlay_PlayB(0, 0), 0);
    EXPECT_EQ(ScreenOverlay_Advance(), 0);
    EXPECT_EQ(ScreenOverlay_GetState(), -1);
    ScreenOverlay_Create();  // for the game's release
}

}  // namespace
