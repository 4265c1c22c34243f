// The time bomb's timer display.
#include "game/gimmick/hongkong_bomb/gim_bomb_timer.h"

#include "graphics/objects/object/hy_object.h"

namespace {

// Turns a millisecond count into texture offsets on the digit sheet and sets them on the display
// models; GimBombShowTime takes its cells from GimBombTimerCells, which asks GimBombDigitCell for
// each digit.
constexpr float kBombCellWidth = 0.17578125f;
constexpr float kBombCellHeight = 0.5f;

}  // namespace

GimBombCell GimBombDigitCell(int32_t d) {
    // Reduces d to one digit, negatives included, and puts 0 behind 9: 7 gives index 6, column 1
    // of row 1, and 0 gives index 9.
    const int32_t index = ((d % 10 + 10) % 10 + 9) % 10;
    return {float(index % 5) * kBombCellWidth, float(index / 5) * kBombCellHeight};
}

void GimBombTimerCells(int32_t ms, bool blink, GimBombCell out[GIM_BOMB_TIMER_CELLS]) {
    if (ms < 0) ms = 0;
    // Each quotient keeps only its last digit: 65430 ms gives 6, 5, 4, 3, and from 100 seconds on
    // the hundreds are dropped.
    out[0] = GimBombDigitCell(ms / 10000);
    out[1] = GimBombDigitCell(ms / 1000);
    out[GIM_BOMB_SEPARATOR_CELL] = {0.0f, blink && ms % 500 < 251 ? kBombCellHeight : 0.0f};
    out[3] = GimBombDigitCell(ms / 100);
    out[4] = GimBombDigitCell(ms / 10);
}

void GimBombShowTime(HyObject* const models[GIM_BOMB_TIMER_CELLS], int32_t ms, bool blink) {
    GimBombCell cells[GIM_BOMB_TIMER_CELLS];
    GimBombTimerCells(ms, blink, cells);
    for (int32_t i = 0; i < GIM_BOMB_TIMER_CELLS; ++i)
        if (models[i] != nullptr) models[i]->SetAllTexOffsets(cells[i].u, cells[i].v);
}
