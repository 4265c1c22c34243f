// The screen overlay: a full-screen 2-D animation of bank 162 "commonspr"
// that opens, holds and closes between screens, drawn in the "UIEnv" pass.
// Requests reach it through ScreenOverlay_Play and ScreenOverlay_PlayB; an
// overlay that is not built ignores them and draws nothing.
//
// Free functions over one overlay. Main thread only.
#pragma once

#include <cstdint>

class CSprPlayer;

// States.
constexpr int32_t OVERLAY_OPEN = 4096;  // open, holding
constexpr int32_t OVERLAY_CLOSED = 4097;
constexpr int32_t OVERLAY_OPENING = 4098;
constexpr int32_t OVERLAY_CLOSING = 4099;

// Requests.
constexpr int32_t OVERLAY_REQ_OPEN = 256;    // play the opening animation
constexpr int32_t OVERLAY_REQ_HOLD = 257;    // show the open picture at once
constexpr int32_t OVERLAY_REQ_CLOSE = 258;   // play the closing animation
constexpr int32_t OVERLAY_REQ_CLOSED = 259;  // hide at once

constexpr int32_t OVERLAY_TYPES = 3;

// Bank 162 items: the scene, its texture list and the list's texture.
constexpr int32_t OVERLAY_BANK = 162;
constexpr int32_t OVERLAY_SCENE_ITEM = 10;
constexpr int32_t OVERLAY_TEX_LIST_ITEM = 20;
constexpr int32_t OVERLAY_TEXTURE_ITEM = 26;
constexpr int32_t OVERLAY_LAYER = 2000;
constexpr int32_t OVERLAY_PASS = 15;  // "UIEnv"

enum OverlayPhase : int32_t { OVERLAY_PHASE_OPEN, OVERLAY_PHASE_CLOSE, OVERLAY_PHASE_HOLD };

// The scene's animation of a type (0 to 2) and phase on a wide layout
// (screen modes 7 and 9) or another; -1 for a type outside 0 to 2.
int32_t ScreenOverlay_AnimationOf(int32_t type, OverlayPhase phase, bool wide);
// Screen mode 7 or 9.
bool ScreenOverlay_IsWideLayout();

// What a request or an animation's end does to the overlay: its new state
// and stored type, and, when `animation` is not -1, the animation to play
// from frame 0 or from its last frame, looping or once.
struct OverlayStep {
    int32_t state;
    int32_t type;
    int32_t animation;
    bool fromLastFrame;
    bool loop;
};
// A request on an overlay in `state` with stored type `storedType`. A
// request of another number, or an open or hold request of a type outside
// 0 to 2, changes nothing.
OverlayStep ScreenOverlay_StepOfRequest(int32_t state, int32_t storedType, int32_t request, int32_t type,
                                        bool wide);
// The current animation has reached its length: an opening goes on to the
// stored type's hold animation, looping, a closing ends closed.
OverlayStep ScreenOverlay_StepAtEnd(int32_t state, int32_t storedType, bool wide);

// Creates the overlay (type 0, closed, its player constructed); nothing when
// it exists.
void ScreenOverlay_Create();
// Builds the overlay's scene, texture list and player from bank 162 when the
// bank is ready and its items are there (else says so once and stays
// unbuilt); closed, animation 0 (wide) or 3, frame 0, evaluated. 1 when built.
int ScreenOverlay_Build();
// request = open ? (immediate ? hold : open) : (immediate ? closed : close);
// type 1 when `alternative` is 0, else 0. 1 when handed to the overlay, 0
// without one.
int ScreenOverlay_Play(int32_t open, int32_t alternative, int32_t immediate);
// As ScreenOverlay_Play with type 2; answers `open` without an overlay.
int ScreenOverlay_PlayB(int32_t open, int32_t immediate);
// Hands the request and type to the overlay; 1, or 0 without one.
int ScreenOverlay_Request(int32_t request, int32_t type);
// One frame step of the animation (the player's life tick at rate 1), the
// end of an opening or closing, then the evaluation; 0 without an overlay.
int ScreenOverlay_Advance();
// When built: pass 15's draw context and view made current (the render-pass
// manager's current index unchanged) and, unless closed, the player drawn.
void ScreenOverlay_Draw();
// Releases the scene, the texture list and the player's scene: unbuilt.
void ScreenOverlay_Release();
// Destroys the player and the overlay; 0 when there is none.
int ScreenOverlay_Destroy();

// Queries; -1 (or false) without an overlay.
int32_t ScreenOverlay_GetState();
int32_t ScreenOverlay_GetType();
bool ScreenOverlay_IsBuilt();
// The overlay's sprite player; null without an overlay.
const CSprPlayer* ScreenOverlay_GetPlayer();
