// The game's start-up and shut-down around the frame loop.
#include "framework/entry/game_main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "framework/app/screen_mode.h"
#include "framework/core/debug.h"
#include "framework/entry/my_app.h"
#include "framework/shell/entry_choice.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "platform/jvs_sim_cabinet.h"
#include "platform/state_check.h"
#include "platform/state_paths.h"

namespace {

constexpr const char* kTitle = "TEST(KORVANTIS)";
constexpr int32_t kRefreshRate = 60;
// The exit marker in the board's boot directory.
constexpr const char* kExitMarker = "/tmp/vexaboot/test";

// Creates the marker or renews its time, as touch(1) does; no shell, and
// never through a symbolic link.
void TouchExitMarker() {
    const std::string path = PlatformMapPath(kExitMarker);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        PlErrorPrintf("game: cannot write the exit marker \"%s\": %s", path.c_str(),
                      std::strerror(errno));
        return;
    }
    futimens(fd, nullptr);
    close(fd);
}

void SayWhyNoWindow() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        PlPrintf("game: no X display: DISPLAY is not set.\n");
    } else {
        PlPrintf("game: cannot open the game window on display \"%s\".\n", display);
    }
}

// The state directory can be used and no other game uses it; otherwise says
// why, changing nothing on disk.
bool StateDirReady() {
    PlatformStateProblem problem;
    if (!PlatformCheckStateDir(&problem)) {
        PlPrintf("game: the state directory cannot be used: %s: %s\n", problem.path.c_str(),
                 std::strerror(problem.error));
        return false;
    }
    int error = 0;
    if (!PlatformLockStateDir(&error)) {
        if (error == EWOULDBLOCK) {
            PlPrintf("game: the state directory %s is in use by another game.\n",
                     PlatformStateDirPath().c_str());
        } else {
            PlPrintf("game: cannot lock the state directory %s: %s\n",
                     PlatformStateDirPath().c_str(), std::strerror(error));
        }
        return false;
    }
    return true;
}

}  // namespace

int GameMain(int argc, char** argv) {
    if (!StateDirReady()) return 1;
    qvGlLoadEntryPoints(0);
    SetBoardPolling(0);
    SetBoardEnabled(1);

    // The board's JVS bus on this host: the simulated cabinet.
    JvsSimCabinetInstall();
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
    CBackupMgr::Create(uint32_t(windowWidth), uint32_t(windowHeight));

    MyApp* app = new (std::nothrow) MyApp(kTitle, windowWidth, windowHeight, displayWidth,
                                          displayHeight, kRefreshRate, argc, argv);
    g_MyApp = app;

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
    if (ran) TouchExitMarker();
    return result;
}
