// The overlay's animations by type, phase and layout, and the state changes
// of requests and animation ends.
#include "engine/screen_overlay/screen_overlay.h"

#include "framework/app/screen_mode.h"

namespace {

// Open, close and hold animations: type 0 and 1 by layout (wide, other),
// type 2 on every layout.
constexpr int32_t kAnimations[OVERLAY_TYPES][2][3] = {
    {{0, 1, 2}, {3, 4, 5}},
    {{6, 7, 8}, {9, 10, 11}},
    {{12, 13, 14}, {12, 13, 14}},
};

// Animation -1 makes the caller leave the player alone, so only the state and type given here take
// effect.
OverlayStep Unchanged(int32_t state, int32_t type) { return {state, type, -1, false, false}; }

}  // namespace

int32_t ScreenOverlay_AnimationOf(int32_t type, OverlayPhase phase, bool wide) {
    // These tests keep all the table indices in range. Type 1, closing, on a layout that is not
    // wide reads kAnimations[1][1][1], which is 10.
    if (type < 0 || type >= OVERLAY_TYPES || phase < OVERLAY_PHASE_OPEN || phase > OVERLAY_PHASE_HOLD) return -1;
    return kAnimations[type][wide ? 0 : 1][phase];
}

bool ScreenOverlay_IsWideLayout() {
    const int32_t mode = ScreenModeGet();
    return mode == 7 || mode == 9;
}

OverlayStep ScreenOverlay_StepOfRequest(int32_t state, int32_t storedType, int32_t request, int32_t type,
                                        bool wide) {
    // Tested only by the open and hold requests; the closing ones ignore the passed type and work
    // on the stored one.
    const bool typed = type >= 0 && type < OVERLAY_TYPES;
    switch (request) {
        case OVERLAY_REQ_OPEN:
            if (!typed) break;
            // Avoids replaying the opening over a picture already held. While still opening, the
            // same request starts again from frame 0.
            if (state == OVERLAY_OPEN && storedType == type) return Unchanged(state, type);
            return {OVERLAY_OPENING, type, ScreenOverlay_AnimationOf(type, OVERLAY_PHASE_OPEN, wide), false, false};
        case OVERLAY_REQ_HOLD:
            if (!typed) break;
            // Starts on the last frame of the looping hold animation, whereas an opening that ends
            // enters it at frame 0.
            return {OVERLAY_OPEN, type, ScreenOverlay_AnimationOf(type, OVERLAY_PHASE_HOLD, wide), true, true};
        case OVERLAY_REQ_CLOSE:
            if (state == OVERLAY_CLOSED) break;
            // Uses the stored type, so the closing matches what was opened: with type 1 stored on
            // a wide layout, a close request carrying type 2 plays animation 7.
            return {OVERLAY_CLOSING, storedType, ScreenOverlay_AnimationOf(storedType, OVERLAY_PHASE_CLOSE, wide),
                    false, false};
        case OVERLAY_REQ_CLOSED:
            return Unchanged(OVERLAY_CLOSED, storedType);
        default:
            break;
    }
    return Unchanged(state, storedType);
}

OverlayStep ScreenOverlay_StepAtEnd(int32_t state, int32_t storedType, bool wide) {
    if (state == OVERLAY_OPENING) {
        return {OVERLAY_OPEN, storedType, ScreenOverlay_AnimationOf(storedType, OVERLAY_PHASE_HOLD, wide), false, true};
    }
    if (state == OVERLAY_CLOSING) return Unchanged(OVERLAY_CLOSED, storedType);
    // A hold that reaches its length lands here and simply goes on looping.
    return Unchanged(state, storedType);
}
