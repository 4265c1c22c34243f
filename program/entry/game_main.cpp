// The game's start-up and shut-down around the frame loop.
#include "program/entry/game_main.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "board/disk/boot_dir.h"
#include "board/io/board.h"
#include "framework/app/app_instance.h"
#include "framework/app/screen_mode.h"
#include "framework/core/debug.h"
#include "program/entry/my_app.h"
#include "program/shell/entry_choice.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "platform/jvs_script.h"
#include "platform/jvs_sim_cabinet.h"
#include "platform/state_check.h"

namespace {

constexpr const char* kTitle = "TEST(KORVANTIS)";
constexpr int32_t kRefreshRate = 60;
// The exit marker in the board's boot directory.
constexpr const char* kExitMarker = "/tmp/vexaboot/test";

void SayWhyNoWindow() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        PlPrintf("game: no X display: DISPLAY is not set.\n");
    } else {
        PlPrintf("game: cannot open the game window on display \"%s\".\n", display);
    }
}

}  // namespace

int GameMain(int argc, char** argv) {
    if (!PlatformStateDirReady("game")) return 1;
    qvGlLoadEntryPoints(0);
    SetBoardPolling(0);
    SetBoardEnabled(1);

    // The board's JVS bus on this host: the simulated cabinet, fed from a
    // script of per-frame inputs when GAME_JVS_SCRIPT names one.
    std::vector<JvsInputState> script;
    std::string scriptError;
    const char* scriptPath = std::getenv("GAME_JVS_SCRIPT");
    const bool scripted = scriptPath != nullptr && scriptPath[0] != '\0';
    bool scriptAims = false, scriptFollows = false;
    size_t scriptLength = 0;
    if (scripted && !JvsLoadScript(scriptPath, &script, &scriptError, 640, 480, &scriptAims,
                                   &scriptFollows, &scriptLength)) {
        PlPrintf("game: the input script \"%s\" is refused: %s\n", scriptPath, scriptError.c_str());
        return 1;
    }
    JvsSimCabinetInstall();
    if (scripted) JvsSimCabinetPlay(std::move(script));
    CBoard::Create();
    CBoard::StartIo();

    const BoardIoState* state = CBoard::GetState(1);
    int32_t layoutWidth = 640;
    const int32_t mode =
        EntryScreenModeFor(state != nullptr ? state->dip.startup : 0, &layoutWidth);
    ScreenModeInit(argc, argv, mode, layoutWidth);

    int32_t windowWidth = 0, windowHeight = 0, displayWidth = 0, displayHeight = 0;
    ScreenModeGetSize(&windowWidth, &windowHeight);
    ScreenModeGetDisplaySize(&displayWidth, &displayHeight);
    // The script's aims were read for a 640 x 480 window: again for this one.
    // A script that follows goes on with the lines appended to its file.
    JvsScriptedSource::Refill refill;
    if (scriptFollows) {
        refill = [tail = JvsScriptTail(scriptPath, scriptLength, windowWidth, windowHeight)](
                     std::vector<JvsInputState>* frames) mutable { tail.Read(frames); };
    }
    if (((scriptAims && (windowWidth != 640 || windowHeight != 480)) || scriptFollows) &&
        JvsLoadScript(scriptPath, &script, &scriptError, windowWidth, windowHeight))
        JvsSimCabinetPlay(std::move(script), std::move(refill));
    CBackupMgr::Create(uint32_t(windowWidth), uint32_t(windowHeight));

    MyApp* app = new (std::nothrow) MyApp(kTitle, windowWidth, windowHeight, displayWidth,
                                          displayHeight, kRefreshRate, argc, argv);
    g_MyApp = app;
    // Ctrl-C and SIGTERM are answered from here on: while the window opens
    // and the game starts up too, not only once its devices are set up.
    PlInstallQuitSignals();

    int result = 1;
    bool ran = false;
    if (app == nullptr) {
        PlPrintf("game: the application could not be created.\n");
    } else if (app->Init(0) == 0) {
        // Without a window the frame loop cannot run.
        SayWhyNoWindow();
    } else {
        result = app->Run();
        ran = true;
    }

    g_MyApp = nullptr;
    delete app;
    CBoard::Finalize();
    JvsSimCabinetRemove();
    // The marker says that a game ran and ended.
    if (ran) AmBootDirTouchMarker(kExitMarker, "game");
    return result;
}
