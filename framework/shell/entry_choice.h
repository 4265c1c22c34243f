// The program entry's two decisions, kept apart from the entry so that they
// can be tested: test program or game, and the display mode for the board's
// monitor setting.
#pragma once

#include <cstdint>

// True when there are at least two arguments and the first after the program
// name is exactly "-t".
bool EntryRunsTestProgram(int argc, char** argv);

// Display mode 7 (1280x768 laid out as 800 wide) when the monitor byte's top
// three bits are 011, else mode 1 (640x480, layout 640). Writes the layout
// width when asked; answers the mode.
int32_t EntryScreenModeFor(uint8_t monitorByte, int32_t* layoutWidth);
