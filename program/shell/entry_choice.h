// The program entry's two decisions, kept apart from the entry so that they
// can be tested: which program the arguments ask for, and the display mode
// for the board's monitor setting.
#pragma once

#include <cstdint>
#include <string>

enum class EntryProgram {
    Game,         // no argument
    TestProgram,  // exactly one argument, "-t"
    Usage,        // any other arguments: the usage line, exit 2
};

EntryProgram EntryChooseProgram(int argc, char** argv);

// Exit status after the usage line.
constexpr int kEntryUsageExit = 2;
// The one-line usage for the program name (its last path part), with newline.
std::string EntryUsageLine(const char* program);

// Display mode 7 (1280x768 laid out as 800 wide) when the monitor byte's top
// three bits are 011, else mode 1 (640x480, layout 640). Writes the layout
// width when asked; answers the mode.
int32_t EntryScreenModeFor(uint8_t monitorByte, int32_t* layoutWidth);
