// The program entry's decisions.
#include "framework/shell/entry_choice.h"

#include <cstring>

bool EntryRunsTestProgram(int argc, char** argv) {
    return argc >= 2 && argv != nullptr && argv[1] != nullptr && std::strcmp(argv[1], "-t") == 0;
}

int32_t EntryScreenModeFor(uint8_t monitorByte, int32_t* layoutWidth) {
    // The mask keeps bits 7 to 5, so 0x60 to 0x7F are wide: 0x65 gives 0x60, while 0xE5 gives
    // 0xE0.
    const bool wide = (monitorByte & 0xE0) == 0x60;
    if (layoutWidth != nullptr) *layoutWidth = wide ? 800 : 640;
    return wide ? 7 : 1;
}
