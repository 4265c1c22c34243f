// Stands in for the test and service menu program until it is built.
#include "test/test_main_placeholder.h"

#include "board/io/board.h"
#include "framework/core/debug.h"

int TestMain(int, char**) {
    SetBoardEnabled(0);
    PlPrintf("test menu: the test and service menu is not available in this build.\n");
    return 1;
}
