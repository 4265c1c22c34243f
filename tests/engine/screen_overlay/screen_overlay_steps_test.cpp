// The overlay's requests and animation ends, one table: what each does to
// the state, the stored type and the animation played.
#include <gtest/gtest.h>

#include "engine/screen_overlay/screen_overlay.h"
#include "framework/app/screen_mode.h"

namespace {

// Expected animation of a step that starts none. It also switches off the two flag checks in the
// loop, so the false, false of such rows is only filler.
constexpr int32_t kNone = -1;

// One row holds the state and stored type before the step, what happens, and the step that must
// come out. The layout picks the animation: opening type 0 gives 0 when wide and 3 when not.
struct StepCase {
    const char* what;
    int32_t state, storedType;
    int32_t request;  // 0: the end of the current animation
    int32_t type;
    bool wide;
    OverlayStep expected;
};

// Each row passes its own state in, so the rows need no order and no overlay has to be built
// first.
TEST(ScreenOverlaySteps, RequestsAndAnimationEnds) {
    const StepCase cases[] = {
        {"open while closed", OVERLAY_CLOSED, 0, OVERLAY_REQ_OPEN, 0, false, {OVERLAY_OPENING, 0, 3, false, false}},
        {"open again, same type", OVERLAY_OPEN, 1, OVERLAY_REQ_OPEN, 1, true, {OVERLAY_OPEN, 1, kNone, false, false}},
        {"open again, other type", OVERLAY_OPEN, 0, OVERLAY_REQ_OPEN, 1, true, {OVERLAY_OPENING, 1, 6, false, false}},
        {"open while opening restarts", OVERLAY_OPENING, 0, OVERLAY_REQ_OPEN, 0, true,
         {OVERLAY_OPENING, 0, 0, false, false}},
        {"open of a type outside", OVERLAY_CLOSED, 0, OVERLAY_REQ_OPEN, 3, true, {OVERLAY_CLOSED, 0, kNone, false, false}},
        {"hold: last frame, looping", OVERLAY_CLOSED, 0, OVERLAY_REQ_HOLD, 2, false, {OVERLAY_OPEN, 2, 14, true, true}},
        {"close while closed", OVERLAY_CLOSED, 1, OVERLAY_REQ_CLOSE, 0, true, {OVERLAY_CLOSED, 1, kNone, false, false}},
        {"close keeps the stored type", OVERLAY_OPENING, 1, OVERLAY_REQ_CLOSE, 0, true,
         {OVERLAY_CLOSING, 1, 7, false, false}},
        {"close, other layout", OVERLAY_OPEN, 0, OVERLAY_REQ_CLOSE, 0, false, {OVERLAY_CLOSING, 0, 4, false, false}},
        {"closed while opening", OVERLAY_OPENING, 1, OVERLAY_REQ_CLOSED, 0, true, {OVERLAY_CLOSED, 1, kNone, false, false}},
        {"an unknown request", OVERLAY_OPEN, 1, 300, 0, true, {OVERLAY_OPEN, 1, kNone, false, false}},
        {"opening ends: the stored type's hold", OVERLAY_OPENING, 1, 0, 0, false, {OVERLAY_OPEN, 1, 11, false, true}},
        {"closing ends closed", OVERLAY_CLOSING, 2, 0, 0, true, {OVERLAY_CLOSED, 2, kNone, false, false}},
        {"holding has no end", OVERLAY_OPEN, 0, 0, 0, true, {OVERLAY_OPEN, 0, kNone, false, false}},
    };
    for (const StepCase& c : cases) {
        // The end of an animation carries no type of its own; the stored one decides. Type 1 in
        // the narrow layout goes on to its hold, 6 + 3 + 2 = 11.
        const OverlayStep s = c.request == 0 ? ScreenOverlay_StepAtEnd(c.state, c.storedType, c.wide)
                                             : ScreenOverlay_StepOfRequest(c.state, c.storedType, c.request, c.type, c.wide);
        EXPECT_EQ(s.state, c.expected.state) << c.what;
        EXPECT_EQ(s.type, c.expected.type) << c.what;
        EXPECT_EQ(s.animation, c.expected.animation) << c.what;
        // Start frame and looping mean something only when an animation is played.
        if (s.animation != kNone) {
            EXPECT_EQ(s.fromLastFrame, c.expected.fromLastFrame) << c.what;
            EXPECT_EQ(s.loop, c.expected.loop) << c.what;
        }
    }
}

// The layout is read from the global screen mode, so each mode is set before asking. Mode 8 lies
// between the two wide ones and must still be narrow, which a plain range check would get wrong.
TEST(ScreenOverlaySteps, WideLayoutsAreModesSevenAndNine) {
    const struct {
        int32_t mode;
        bool wide;
    } modes[] = {{1, false}, {7, true}, {9, true}, {8, false}};
    for (const auto& m : modes) {
        ScreenModeInit(0, nullptr, m.mode, 640);
        EXPECT_EQ(ScreenOverlay_IsWideLayout(), m.wide) << "mode " << m.mode;
    }
    // Puts the global mode back to 1 for the tests that follow; the calls below get the layout as
    // an argument.
    ScreenModeInit(0, nullptr, 1, 640);
    // Mode 7: animations 0 to 2 for type 0 and 6 to 8 for type 1.
    for (int32_t phase = OVERLAY_PHASE_OPEN; phase <= OVERLAY_PHASE_HOLD; ++phase) {
        EXPECT_EQ(ScreenOverlay_AnimationOf(0, OverlayPhase(phase), true), phase);
        EXPECT_EQ(ScreenOverlay_AnimationOf(1, OverlayPhase(phase), true), 6 + phase);
        EXPECT_EQ(ScreenOverlay_AnimationOf(2, OverlayPhase(phase), true), 12 + phase);
        // Type 2 has one set for both layouts, 12 to 14, so the flag must not shift it by 3.
        EXPECT_EQ(ScreenOverlay_AnimationOf(2, OverlayPhase(phase), false), 12 + phase);
    }
    // A type below the range gives no animation instead of a negative offset.
    EXPECT_EQ(ScreenOverlay_AnimationOf(-1, OVERLAY_PHASE_OPEN, true), -1);
}

}  // namespace
