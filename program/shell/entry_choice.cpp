// The program entry's decisions.
#include "program/shell/entry_choice.h"

#include <cstring>

EntryProgram EntryChooseProgram(int argc, char** argv) {
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) return EntryProgram::Game;
    // The count is tested too, so "-t" followed by a second argument gives Usage.
    return argc == 2 && std::strcmp(argv[1], "-t") == 0 ? EntryProgram::TestProgram
                                                        : EntryProgram::Usage;
}

std::string EntryUsageLine(const char* program) {
    std::string name = program != nullptr && program[0] != '\0' ? program : "game";
    const size_t slash = name.find_last_of('/');
    // A name ending in a slash stays whole, since cutting there would leave nothing; "bin/game"
    // becomes "game".
    if (slash != std::string::npos && slash + 1 < name.size()) name.erase(0, slash + 1);
    return "usage: " + name + " [-t]  (no argument: the game; -t: the test and service menu)\n";
}

int32_t EntryScreenModeFor(uint8_t monitorByte, int32_t* layoutWidth) {
    // The mask drops the low five bits: 0x7F gives 0x60 and is wide, 0xE0 keeps its top bit and is
    // not.
    const bool wide = (monitorByte & 0xE0) == 0x60;
    if (layoutWidth != nullptr) *layoutWidth = wide ? 800 : 640;
    return wide ? 7 : 1;
}
