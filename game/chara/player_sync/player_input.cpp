// Sampling a player: the path by player and board state, the pad path and the
// screen clamp.
#include "game/chara/player_sync/player_input.h"

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "engine/view/view_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/input/pad_client.h"
#include "game/chara/player_sync/input_flags.h"

namespace {

// Pad buttons (low word of the held and pressed masks) to the frame's bytes.
constexpr InputFlagBit kPadFlags[] = {
    {&InputFrame::onScreen, 0x100, false},      {&InputFrame::triggerPressed, 0x20, true},
    {&InputFrame::triggerHeld, 0x20, false},    {&InputFrame::pedalAPressed, 0x800, true},
    {&InputFrame::pedalAHeld, 0x800, false},    {&InputFrame::pedalBPressed, 0x400, true},
    {&InputFrame::pedalBHeld, 0x400, false},    {&InputFrame::extra1Pressed, 0x1000, true},
    {&InputFrame::extra2Pressed, 0x2000, true}, {&InputFrame::specialPressed, 0x80, true},
    {&InputFrame::specialHeld, 0x80, false},
};
constexpr float kPadAxisScale = 0.0078125f;  // 1/128
constexpr int32_t kPadAxisX = 1;             // the pad's second analog channel
constexpr int32_t kPadAxisY = 0;

struct PadCursor {
    int16_t x, y;
};
// The pad reports a deflection and not a position, so each player's point is kept here between
// frames.
PadCursor g_padCursor[2] = {{PAD_CURSOR_START_X, PAD_CURSOR_START_Y},
                            {PAD_CURSOR_START_X, PAD_CURSOR_START_Y}};

// Both ends are included: for extent 640, 641 gives 640, 640 stays and -3 gives 0.
int16_t ClampAxis(int32_t value, int32_t extent) {
    if (value > extent) return int16_t(extent);
    if (value < 1) return 0;
    return int16_t(value);
}

// truncate(axis x 1/128 x speed), in single precision.
int32_t PadMove(int16_t axis, float speed) { return int32_t(float(axis) * kPadAxisScale * speed); }

}  // namespace

void PlayerInput::ClampToScreen(int16_t* x, int16_t* y) {
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    if (x != nullptr) *x = ClampAxis(*x, width);
    if (y != nullptr) *y = ClampAxis(*y, height);
}

void PlayerInput::SamplePad(InputFrame* frame, int32_t player) {
    if (frame == nullptr) return;
    // Any number other than 1 counts as player 0, which keeps the index inside g_padCursor.
    if (player != 1) player = 0;
    const PlPad* pad = static_cast<const PlPad*>(ViewMgr_GetPlayerView(player));
    // Without a pad these zeros clear the flags and leave the cursor where it was.
    uint32_t held = 0, pressed = 0;
    int16_t axisX = 0, axisY = 0;
    if (pad != nullptr) {
        held = uint32_t(pad->GetHeld());
        pressed = uint32_t(pad->GetPressed());
        axisX = pad->GetAnalog(kPadAxisX)->raw;
        axisY = pad->GetAnalog(kPadAxisY)->raw;
    }
    InputSetFlags(frame, kPadFlags, held, pressed);

    // A raw axis value of 64 is half of 128, so it moves 5 pixels at speed 10 and 2 at speed 5,
    // where 2.5 is truncated.
    const float speed = CBackupMgr::IsNarrowScreen() != 0 ? 5.0f : 10.0f;
    PadCursor& cursor = g_padCursor[player];
    // At most 2,559 pixels a frame: no overflow before the clamp.
    cursor.x = int16_t(cursor.x + PadMove(axisX, speed));
    // Y is subtracted, so a positive axis value makes the screen Y smaller.
    cursor.y = int16_t(cursor.y - PadMove(axisY, speed));
    // The stored cursor itself is clamped, so pushing on against an edge builds up no distance
    // that would have to be undone on the way back.
    ClampToScreen(&cursor.x, &cursor.y);
    frame->x = cursor.x;
    frame->y = cursor.y;
}

void PlayerInput::Sample(InputFrame* frame, int32_t player) {
    if (frame == nullptr) return;
    // Player 1 is read from the pad in every case; player 0 uses the gun while the board is
    // polling. If the settings are not ready then, nothing is sampled and the frame keeps its
    // earlier contents.
    if (player == 1 || IsBoardPolling() == 0) {
        SamplePad(frame, player);
    } else if (CBackupMgr::IsReady() != 0) {
        SampleGun(frame);
    }
    // This reads x and y even when nothing was sampled, so the caller must pass a frame with both
    // already set.
    ClampToScreen(&frame->x, &frame->y);
}

void PlayerInput::ResetState() {
    for (PadCursor& cursor : g_padCursor) cursor = {PAD_CURSOR_START_X, PAD_CURSOR_START_Y};
    // Dropping the gun history makes the next on-screen sample fill it whole, so old points do not
    // pull on the smoothing.
    ResetGunState();
}
