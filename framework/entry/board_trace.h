// Optional trace of the player's board inputs (GAME_TRACE_BOARD=1 in the
// environment): after each board poll, a line whenever the gun readings or
// the switch bytes of node record 0 changed:
//   "board: gun XXXX YYYY switches SS system TT\n"
#pragma once

// Reads the setting (once per process).
void BoardTraceInit();
// After BoardIoPoll.
void BoardTraceFrame();
