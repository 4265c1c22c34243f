/*
 * Packs the switch bytes of state block 0 and its first JVS node into one word, from held switches
 * in one getter and from fresh presses in the other.
 */
#include "engine/input_raw_placeholder.h"

#include "board/io/board.h"

namespace {

uint32_t Pack(uint8_t board, uint8_t system, uint8_t player1) {
    uint32_t word = board & (INPUT_RAW_BOARD_TEST | INPUT_RAW_BOARD_SERVICE);
    // Each JVS switch is tested and then set as its own output bit, so the source bit positions
    // need not match the packed word.
    if (system & BOARD_IO_SYS_TEST) word |= INPUT_RAW_JVS_TEST;
    if (player1 & BOARD_IO_P1_SERVICE) word |= INPUT_RAW_JVS_SERVICE;
    return word;
}

}  // namespace

uint32_t InputRaw_GetP1() {
    const BoardIoState* state = CBoard::GetState(0);
    if (state == nullptr) return 0;
    const JvsNodeRecord& node = state->nodes[0];
    return Pack(state->dip.current, node.system.current, node.player1.current);
}

uint32_t InputRaw_GetP2() {
    const BoardIoState* state = CBoard::GetState(0);
    if (state == nullptr) return 0;
    const JvsNodeRecord& node = state->nodes[0];
    return Pack(state->dip.turnedOn, node.system.pressed, node.player1.pressed);
}
