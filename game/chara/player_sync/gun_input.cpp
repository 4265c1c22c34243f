// The gun path: switches and edges of the first JVS node, the raw gun point
// through the operator's calibration, the history and its 3-tap smoothing,
// and the bookkeeping counts of trigger and pedal presses.
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "engine/helpers/gun_cal.h"
#include "game/chara/player_sync/input_flags.h"
#include "game/chara/player_sync/player_input.h"

namespace {

constexpr int32_t kCalibrationValues = 6;

// Newest sample last. Lives across blocks and frames.
struct GunHistory {
    int16_t x[GUN_HISTORY_LENGTH];
    int16_t y[GUN_HISTORY_LENGTH];
    int32_t valid;
    int16_t filteredX, filteredY;
};
GunHistory g_gun = {};

// The first player switch byte to the frame's bytes; bytes 4 and 13 start at 0.
constexpr InputFlagBit kGunFlags[] = {
    {&InputFrame::triggerPressed, BOARD_IO_P1_TRIGGER, true},
    {&InputFrame::triggerHeld, BOARD_IO_P1_TRIGGER, false},
    {&InputFrame::pedalAPressed, BOARD_IO_P1_PEDAL_A, true},
    {&InputFrame::pedalAHeld, BOARD_IO_P1_PEDAL_A, false},
    {&InputFrame::pedalBPressed, BOARD_IO_P1_PEDAL_B, true},
    {&InputFrame::pedalBHeld, BOARD_IO_P1_PEDAL_B, false},
    {&InputFrame::extra1Pressed, BOARD_IO_P1_START, true},
};

// The six calibration values from the settings' little-endian words.
void ReadCalibration(uint16_t out[kCalibrationValues]) {
    const uint8_t* bytes = CBackupMgr::GetGunCalibration();
    for (int32_t i = 0; i < kCalibrationValues; ++i) {
        out[i] = bytes != nullptr ? uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8) : 0;
    }
}

void Push(int16_t* history, int16_t value) {
    std::memmove(history, history + 1, (GUN_HISTORY_LENGTH - 1) * sizeof *history);
    history[GUN_HISTORY_LENGTH - 1] = value;
}

// newest x (1 - weight) + the taps before it, oldest first, each x weight /
// taps; single precision, truncated toward zero.
int16_t Smooth(const int16_t* history) {
    const float share = GUN_FILTER_WEIGHT / float(GUN_FILTER_TAPS);
    float sum = 0.0f;
    for (int32_t i = GUN_HISTORY_LENGTH - 1 - GUN_FILTER_TAPS; i < GUN_HISTORY_LENGTH - 1; ++i) {
        const float tap = float(history[i]) * share;
        sum = sum + tap;
    }
    const float newest = float(history[GUN_HISTORY_LENGTH - 1]) * (1.0f - GUN_FILTER_WEIGHT);
    return int16_t(newest + sum);
}

}  // namespace

void PlayerInput::SampleGun(InputFrame* frame) {
    if (frame == nullptr) return;
    const BoardIoState* state = CBoard::GetState(0);
    const JvsNodeRecord* node = CBoard::GetJvsNode(0);
    if (state == nullptr || node == nullptr) return;
    const uint8_t level = state->nodes[0].player1.current;
    const uint8_t edge = state->nodes[0].player1.pressed;
    InputSetFlags(frame, kGunFlags, level, edge);
    frame->onScreen = 0;
    frame->extra2Pressed = 0;

    if ((level & BOARD_IO_P1_OFF_SCREEN) == 0) {
        uint16_t calibration[kCalibrationValues];
        ReadCalibration(calibration);
        frame->onScreen = GunCal_MapToScreen(&frame->x, &frame->y, node->channel[0].current,
                                             node->channel[1].current, calibration) == 1
                              ? 1
                              : 0;
    }
    if (frame->onScreen != 0) {
        if (g_gun.valid != 0) {
            Push(g_gun.x, frame->x);
            Push(g_gun.y, frame->y);
        } else {
            for (int32_t i = 0; i < GUN_HISTORY_LENGTH; ++i) {
                g_gun.x[i] = frame->x;
                g_gun.y[i] = frame->y;
            }
            g_gun.valid = 1;
        }
    } else {
        g_gun.valid = 0;
    }
    g_gun.filteredX = Smooth(g_gun.x);
    g_gun.filteredY = Smooth(g_gun.y);
    frame->x = g_gun.filteredX;
    frame->y = g_gun.filteredY;

    frame->specialPressed = 0;
    frame->specialHeld = 0;
    if (frame->triggerPressed != 0) CBackupMgr::CountTriggerPull();
    if (frame->pedalAPressed != 0) CBackupMgr::CountPedalPressA();
    if (frame->pedalBPressed != 0) CBackupMgr::CountPedalPressB();
}

void PlayerInput::ResetGunState() { g_gun = GunHistory{}; }
