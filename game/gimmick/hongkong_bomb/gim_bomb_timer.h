// The time bomb's five-cell timer display: tens of seconds, seconds, the
// blinking separator, tenths and hundredths, each a model whose texture
// offset picks its cell of the digit sheet (1..9, 0 in a grid of 5 columns
// and 2 rows).
#pragma once

#include <cstdint>

class HyObject;

struct GimBombCell {
    float u, v;
};

inline constexpr int32_t GIM_BOMB_TIMER_CELLS = 5;
inline constexpr int32_t GIM_BOMB_SEPARATOR_CELL = 2;

// The sheet cell of digit d (0..9).
GimBombCell GimBombDigitCell(int32_t d);
// The five cells showing ms milliseconds; the separator lit (v 0.5) while
// ms mod 500 is below 251 when it blinks, else dark (v 0).
void GimBombTimerCells(int32_t ms, bool blink, GimBombCell out[GIM_BOMB_TIMER_CELLS]);
// The cells onto the five display models (null models skipped).
void GimBombShowTime(HyObject* const models[GIM_BOMB_TIMER_CELLS], int32_t ms, bool blink);
