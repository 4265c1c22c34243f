// The process entry: the test and service menu program with "-t", the game
// without arguments, the usage line for anything else.
#include "framework/core/debug.h"
#include "program/entry/game_main.h"
#include "program/shell/entry_choice.h"
#include "test/app/test_main.h"

int main(int argc, char** argv) {
    PlDebugInit();
    switch (EntryChooseProgram(argc, argv)) {
        case EntryProgram::TestProgram:
            TestMain(argc, argv);
        case EntryProgram::Usage:
            PlPrintf("%s", EntryUsageLine(argc > 0 ? argv[0] : nullptr).c_str());
            return kEntryUsageExit;
        case EntryProgram::Game:
            break;
    }
    return GameMain(argc, argv);
}
