// Sampling of one player's input into an InputFrame: the cabinet's light gun
// and pedals through the board (player 0 while the board polls), or a game
// pad moving a cursor (player 1, or any player while the board does not
// poll). The gun's point is calibrated and smoothed; the bookkeeping counts
// the trigger and pedal presses. Main thread only.
#pragma once

#include <cstdint>

#include "game/chara/player_sync/input_frame.h"

// Gun smoothing: the newest point weighs 1 - weight, each of the taps before
// it weight / taps.
constexpr int32_t GUN_HISTORY_LENGTH = 33;
constexpr int32_t GUN_FILTER_TAPS = 3;
constexpr float GUN_FILTER_WEIGHT = 0.7f;

// The pad cursor's start, clamped to the screen on first use.
constexpr int16_t PAD_CURSOR_START_X = 640;
constexpr int16_t PAD_CURSOR_START_Y = 384;

namespace PlayerInput {

// Samples the player into the frame: the pad path for player 1 or while the
// board does not poll, else the gun path once the backup manager is ready
// (before that the frame is left as it was); then X and Y clamped to the
// screen. The stamp is not touched.
void Sample(InputFrame* frame, int32_t player);

// The two paths on their own.
void SamplePad(InputFrame* frame, int32_t player);
void SampleGun(InputFrame* frame);
void ResetGunState();

// Clamps to 0 .. width and 0 .. height of the current screen mode.
void ClampToScreen(int16_t* x, int16_t* y);

// The gun history invalid and cleared, the filtered point and both pad
// cursors back at their start (the state lives across blocks).
void ResetState();

}  // namespace PlayerInput
