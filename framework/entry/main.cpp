// Program entry. For now the game opens its window and runs an empty frame
// loop until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdlib>

#include "framework/debug.h"
#include "framework/entry/entry_app.h"
#include "framework/screen_mode.h"

namespace {

PlApplication* volatile g_app = nullptr;

void OnSignal(int) {
    if (g_app != nullptr) g_app->RequestQuit();
}

void InstallSignalHandlers() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    PlDebugInit();
    ScreenModeInit(argc, argv, 1, 640);
    int32_t windowWidth = 0, windowHeight = 0, displayWidth = 0, displayHeight = 0;
    ScreenModeGetSize(&windowWidth, &windowHeight);
    ScreenModeGetDisplaySize(&displayWidth, &displayHeight);

    EntryApp app("TEST(KORVANTIS)", windowWidth, windowHeight, displayWidth, displayHeight, 60,
                 argc, argv);
    g_app = &app;
    InstallSignalHandlers();
    PlPrintf("game: start\n");

    if (app.Init(0) == 0) {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') {
            PlPrintf("game: no X display: DISPLAY is not set.\n");
        } else {
            PlPrintf("game: cannot open the game window on display \"%s\".\n", display);
        }
        return 1;
    }
    const int result = app.Run();
    PlPrintf("game: end\n");
    g_app = nullptr;
    return result;
}
