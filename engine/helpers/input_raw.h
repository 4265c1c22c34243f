// The raw test and service switches packed into one word from the board
// state block: bit 7 the JVS system switch TEST (system byte bit 7), bits 0
// and 1 the board's own TEST and SERVICE buttons, bit 16 the JVS SERVICE
// switch (player-1 switch byte bit 6).
#pragma once

#include <cstdint>

enum : uint32_t {
    INPUT_RAW_BOARD_TEST = 0x01,
    INPUT_RAW_BOARD_SERVICE = 0x02,
    INPUT_RAW_JVS_TEST = 0x80,
    INPUT_RAW_JVS_SERVICE = 0x10000,
    // Either source.
    INPUT_RAW_TEST = INPUT_RAW_BOARD_TEST | INPUT_RAW_JVS_TEST,
    INPUT_RAW_SERVICE = INPUT_RAW_BOARD_SERVICE | INPUT_RAW_JVS_SERVICE,
};

// Held switches; 0 without a board state.
uint32_t InputRaw_GetP1();
// Switches newly pressed in this frame; 0 without a board state.
uint32_t InputRaw_GetP2();
