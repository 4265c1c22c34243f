// The process entry: the test and service menu program with "-t", otherwise
// the game.
#include "framework/core/debug.h"
#include "framework/entry/game_main.h"
#include "framework/shell/entry_choice.h"
#include "test/test_main_placeholder.h"

int main(int argc, char** argv) {
    PlDebugInit();
    if (EntryRunsTestProgram(argc, argv)) return TestMain(argc, argv);
    return GameMain(argc, argv);
}
