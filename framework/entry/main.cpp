// Program entry. For now the game only starts, greets and ends.
#include "framework/debug.h"

int main(int, char**) {
    PlDebugInit();
    PlPrintf("game: start\n");
    return 0;
}
