/*
 * Reads state block 0 and its first JVS node, and merges three switch bytes into one word through
 * a shared packer. The two getters differ in taking held or newly pressed switches, not in the
 * player.
 */
#include "engine/helpers/input_raw.h"

#include "board/io/board.h"

namespace {

uint32_t Pack(uint8_t system, uint8_t board, uint8_t player1) {
    // TEST already sits at bit 7 of the system byte, so masking places it.
    uint32_t word = system & INPUT_RAW_JVS_TEST;
    word |= board & (INPUT_RAW_BOARD_TEST | INPUT_RAW_BOARD_SERVICE);
    if ((player1 & BOARD_IO_P1_SERVICE) != 0) word |= INPUT_RAW_JVS_SERVICE;
    return word;
}

}  // namespace

uint32_t InputRaw_GetP1() {
    const BoardIoState* state = CBoard::GetState(0);
    if (state == nullptr) return 0;
    const JvsNodeRecord& node = state->nodes[0];
    return Pack(node.system.current, state->dip.current, node.player1.current);
}

uint32_t InputRaw_GetP2() {
    const BoardIoState* state = CBoard::GetState(0);
    if (state == nullptr) return 0;
    const JvsNodeRecord& node = state->nodes[0];
    return Pack(node.system.pressed, state->dip.turnedOn, node.player1.pressed);
}
