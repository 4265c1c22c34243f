// Setting an input frame's flag bytes from switch bits: each entry names a
// flag byte, the bit that drives it and whether it takes the press edge or
// the held level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/chara/player_sync/input_frame.h"

struct InputFlagBit {
    uint8_t InputFrame::*flag;
    uint32_t bit;
    bool edge;  // from the pressed bits, else from the held ones
};

template <size_t N>
void InputSetFlags(InputFrame* frame, const InputFlagBit (&bits)[N], uint32_t held,
                   uint32_t pressed) {
    for (const InputFlagBit& b : bits) {
        frame->*b.flag = ((b.edge ? pressed : held) & b.bit) != 0 ? 1 : 0;
    }
}
