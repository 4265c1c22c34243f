// Optional trace of the player's board inputs (GAME_TRACE_BOARD=1 in the
// environment): after each board poll, a line whenever the gun readings or
// the switch bytes of node record 0 changed:
//   "board: gun XXXX YYYY switches SS system TT\n"
// and whenever the coin counters of slots 1 and 2 in the node's answer
// changed (16-bit words as the node reports them, status in the top bits):
//   "board: coins AAAA BBBB\n"
#pragma once

// Reads the setting (once per process).
void BoardTraceInit();
// After BoardIoPoll.
void BoardTraceFrame();
