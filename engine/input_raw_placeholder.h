// Stands in for the engine's raw test-switch words until the engine's input
// helpers are built: the held and the newly-pressed TEST and SERVICE switches
// of the board's own buttons and of the first JVS node, packed into one word.
#pragma once

#include <cstdint>

// Bits of the packed word.
enum : uint32_t {
    INPUT_RAW_BOARD_TEST = 0x01,      // board button TEST
    INPUT_RAW_BOARD_SERVICE = 0x02,   // board button SERVICE
    INPUT_RAW_JVS_TEST = 0x80,        // JVS system switch TEST
    INPUT_RAW_JVS_SERVICE = 0x10000,  // JVS player-1 switch SERVICE
    INPUT_RAW_TEST = INPUT_RAW_BOARD_TEST | INPUT_RAW_JVS_TEST,
    INPUT_RAW_SERVICE = INPUT_RAW_BOARD_SERVICE | INPUT_RAW_JVS_SERVICE,
};

// Held switches; 0 without a board state.
uint32_t InputRaw_GetP1();
// Switches pressed in this frame; 0 without a board state.
uint32_t InputRaw_GetP2();
