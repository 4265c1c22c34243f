// Trace of the player's board inputs.
#include "program/entry/board_trace.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "board/io/board.h"
#include "board/jvs/am_jvs.h"
#include "framework/core/debug.h"

namespace {

bool g_enabled = false;
// The two printed flags mark whether the saved values below them stand for a line already written;
// while one is false, the next traced frame prints even if its values are all zero.
bool g_printed = false;
uint16_t g_gun[2] = {0, 0};
uint8_t g_switches = 0;
uint8_t g_system = 0;
bool g_coinsPrinted = false;
uint16_t g_coins[2] = {0, 0};

// The coin counters of slots 1 and 2 in the node's last answer (0 where the
// answer has none).
void TraceCoins(const JvsNodeRecord& node) {
    uint16_t coins[2] = {0, 0};
    for (uint8_t slot = 1; slot <= 2; ++slot) {
        uint8_t bytes[2];
        // The first byte is the high one: 0x80 and 0x03 give 8003.
        if (amJvsGetCoin(&node.request, &node.answer, slot, bytes) == AM_JVS_OK)
            coins[slot - 1] = uint16_t(bytes[0] << 8 | bytes[1]);
    }
    if (g_coinsPrinted && coins[0] == g_coins[0] && coins[1] == g_coins[1]) return;
    g_coinsPrinted = true;
    g_coins[0] = coins[0];
    g_coins[1] = coins[1];
    PlPrintf("board: coins %04x %04x\n", coins[0], coins[1]);
}

}  // namespace

void BoardTraceInit() {
    const char* value = std::getenv("GAME_TRACE_BOARD");
    // Only the exact text "1" turns the trace on.
    g_enabled = value != nullptr && std::strcmp(value, "1") == 0;
    g_printed = false;
    g_coinsPrinted = false;
}

void BoardTraceFrame() {
    if (!g_enabled) return;
    const JvsNodeRecord* node = CBoard::GetJvsNode(0);
    // Nothing is compared or saved for such a record, so the next usable one is measured against
    // the last printed line.
    if (node == nullptr || node->address == 0) return;
    const uint16_t x = node->channel[0].current;
    const uint16_t y = node->channel[1].current;
    const uint8_t switches = node->player1.current;
    const uint8_t system = node->system.current;
    // Comes before the comparison below, whose early return would otherwise hide a coin change
    // while the gun and switches rest.
    TraceCoins(*node);
    if (g_printed && x == g_gun[0] && y == g_gun[1] && switches == g_switches &&
        system == g_system) {
        return;
    }
    g_printed = true;
    g_gun[0] = x;
    g_gun[1] = y;
    g_switches = switches;
    g_system = system;
    PlPrintf("board: gun %04x %04x switches %02x system %02x\n", x, y, switches, system);
}
