/*
 * Brings the program's systems up, runs its frames and takes the systems down again.
 * InitDeviceObjects starts the base systems, then the graphics, the clock and the modules;
 * AppReleaseDeviceObjects releases the modules before the systems they rely on. Each AppFrame
 * clears the buffers, runs the task passes between module hooks and then services textures, data
 * banks, files and audio through AppServiceOnce, which the job queue also receives as its service
 * cycle. The variables at the top are shared by these steps and reached from outside through the
 * small accessors at the end.
 */
#include "game/flow/app/app_main.h"

#include <GL/gl.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/archive/afs_mount_progress.h"
#include "engine/buffer/buffer.h"
#include "engine/job_queue/job_que.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/view_mgr.h"
#include "framework/app/app_instance.h"
#include "framework/app/screen_mode.h"
#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "framework/input/pad_server.h"
#include "framework/memory/heap.h"
#include "framework/thread/thread_manager.h"
#include "game/flow/app/app_modules.h"
#include "game/flow/app/app_pad_assign.h"
#include "game/flow/app/app_task_system.h"
#include "game/flow/debug_text/dbg_text.h"
#include "game/flow/input_command/input_command.h"
#include "game/flow/root/system_root.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/render_attr/hy_render_stats.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "sound/manager/sound_manager.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/task/movie_task.h"
#include "sound/port/ar_system.h"

namespace {

constexpr uint32_t kMiB = 1024 * 1024;
constexpr uint32_t kThreadAreaSize = 524288;
// Handed to the thread system as its working area, so it must outlive that system; static storage
// guarantees this.
alignas(16) uint8_t g_threadArea[kThreadAreaSize];

int32_t g_extraServiceCount = 0;
int32_t g_deviceReady = 0;
int32_t g_objectSerial = 0;
void (*g_serviceRecorder)() = nullptr;

struct AppAssign {
    const char* prefix;
    const char* directory;
};
constexpr AppAssign kAppAssigns[] = {
    {"fsys+", "../fs"},           {"data+", "../fs/test/"}, {"afs+", "../fs/afs/"},
    {"shader+", "../fs/shader/"}, {"bgm+", "../fs/bgm/"},   {"csd_bin+", "../fs/csd_bin/"},
    {"sofdec+", "../fs/sofdec/"},
};

// Heap, thread manager, the audio ports with the window in their start
// record, the sound kit's file and stream system, the ports' set-up.
void AppInitSystems(unsigned long window) {
    PlHeapSetCurrent(nullptr);
    CJobQue::SetServiceCycle(AppServiceOnce);
    const PlThreadSystemArea area = {g_threadArea, kThreadAreaSize};
    PlThreadSystemCreate(&area);
    const ArInitSettings audioStart = {int32_t(window), 0};
    ArInit(&audioStart);
    PlAdxSystemConfig adx = {};
    adx.maxHandles = 16;
    PlAdxSystemInit(&adx, 1);
    const ArSetupConfig setup = {0, 16};
    ArSystemSetup(&setup);
}

// The audio ports finish before the stream system, and the thread system shuts down only after
// both.
void AppReleaseSystems() {
    ArFinish();
    PlAdxSystemFinish();
    ArRelease();
    PlThreadSystemShutdown();
    HyStatsRelease();
}

void AppInitGraphics() {
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    // Set before the library starts, so code called from its initialisation already sees the
    // device as ready.
    g_deviceReady = 1;
    qvLibraryInit(width, height);
}

// Seeds the two generator states from separate clock readings, each split into a low and a high
// word: a count of 0x100000002 gives 2 and 1. Sequences therefore differ from one start to the
// next.
void AppSeedRandom() {
    const uint64_t b = uint64_t(PlSysClockGetCount());
    qvRandomSwapStateB(uint32_t(b), uint32_t(b >> 32));
    const uint64_t a = uint64_t(PlSysClockGetCount());
    qvRandomSwapStateA(uint32_t(a), uint32_t(a >> 32));
}

void AppInitModules() {
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    AppSeedRandom();
    // An unknown size would divide by zero, so the factor is then left alone. It compares the
    // width of a 4:3 picture of this height with the real width: 640x480 gives 1, 1280x720 gives
    // 960 / 1280 = 0.75.
    if (width > 0 && height > 0)
        qvViewSetScreenFactorValue(float(height) / 480.0f * 640.0f / float(width));
    for (const AppAssign& a : kAppAssigns) PlFileServerAssign(a.prefix, 1, a.directory, 1);
    AppLoadPadAssign();
    ViewMgr_Create();
    InputCommandClearAll();
    AppModulesCreateAll();
    MlSfdSystemCreate(60.0f, 1);
    AppCreateTaskSystems();
}

// Tasks are destroyed while the modules and the movie system still exist, because task destructors
// call into them, for instance to stop a movie.
void AppReleaseModules() {
    DbgTextRelease();
    AppDestroyTaskSystems();
    AppModulesDestroyAll();
    MlSfdSystemDestroy();
    // The movie program belongs to this GL context: a restarted frame builds its own.
    TMovieTask::ReleaseProgram();
    PlPadServerResetAssign();
    ViewMgr_Release();
}

// Ignoring SIGHUP keeps the game running when its controlling terminal closes.
void AppInstallSignals() {
    PlInstallQuitSignals();
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGHUP, &ignore, nullptr);
}

}  // namespace

// The record is cleared first, so a field not assigned here is 0. Sizes are converted to unsigned,
// so width and height must not be negative.
void AppFillGraphicsSetup(HyGraphicsSetup* s, int32_t width, int32_t height) {
    if (s == nullptr) return;
    std::memset(s, 0, sizeof *s);
    s->refreshRate = 59.94f;
    s->modeWord = 1;
    s->screenWidth = s->layoutWidth = uint32_t(width);
    s->screenHeight = s->layoutHeight = uint32_t(height);
    s->displayFlag = 1;
    s->objectHeapSize = 100 * kMiB;
    s->textureHeapSize = 1024;
    s->textureEntryCount = 4096;
    s->frameMemorySize = 4 * kMiB;
    s->systemHeapSize = 16 * kMiB;
    s->debugPrintChars = 4608;
    s->debugTextSize = 512;
    s->openPoolSize = 196608;
}

namespace {

// With the flow trace, each sound as it starts: "sound: <kind> <number>".
void TraceSound(const char* what, int32_t n) {
    std::printf("sound: %s %d\n", what, int(n));
    // Flushed per line so that the trace appears at once even when the output goes to a pipe or a
    // file.
    std::fflush(stdout);
}

}  // namespace

void InitDeviceObjects(unsigned long window) {
    Buffer::Init();
    AppInitSystems(window);
    AppInitGraphics();
    PlSysClockInit();
    PlSysClockReset();
    g_extraServiceCount = 5;
    // Only the exact value "1" turns the trace on; an unset variable or "true" leaves it off. The
    // sound trace is installed before the modules are created, so sounds they start are covered
    // too.
    const char* trace = std::getenv("GAME_TRACE_FLOW");
    AppSetTraceFlow(trace != nullptr && std::strcmp(trace, "1") == 0 ? 1 : 0);
    if (AppGetTraceFlow() != 0) SoundSetTrace(TraceSound);
    AppInitModules();
    AppInstallSignals();
    PlDebugPrintf("InitDeviceObjects\n");
}

// The buffer system started first and is released last; its result is the return value.
int AppReleaseDeviceObjects() {
    AppReleaseModules();
    AppReleaseSystems();
    return Buffer::Release();
}

void AppFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The test also clears the flag, so one mode change causes one resize.
    AppRunTasks();
    // The root's pass views follow a display-mode change.
    if (ScreenModeTestAndClearChanged() != 0) RenderPassMgr_Resize();
    AppServiceOnce();
    // With the start value of 5 a frame services six times in all; a count of 0 or less leaves
    // just the call above.
    for (int32_t i = 0; i < g_extraServiceCount; ++i) AppServiceOnce();
}

// The pass arguments are bit masks, so 1 | 2 runs two passes in one call. The module hooks sit
// between the groups: work done in the mid-frame hook is ready for pass 4, and the late hook's for
// passes 8 and 16.
int32_t AppRunTasks() {
    AppModulesFrame();
    RenderPassMgr_SyncView(-1);
    AppRunTaskPasses(1 | 2);
    AppModulesMidFrame();
    AppRunTaskPasses(4);
    AppModulesLateFrame();
    AppRunTaskPasses(8 | 16);
    HyRenderStateSetMask(~0u, 0x300);
    MlSfdSystemServer();
    AppModulesEndFrame();
    return 1;
}

// A recorder replaces the servicing altogether: while one is set, this function moves no loads or
// audio forward.
void AppServiceOnce() {
    if (g_serviceRecorder != nullptr) {
        g_serviceRecorder();
        return;
    }
    HyTexSysService();
    DataBank_Server();
    PlFileServerExecute();
    PlAdxServerExecute();
    ArServer();
}

void AppSetExtraServiceCount(int32_t n) { g_extraServiceCount = n; }
int32_t AppGetExtraServiceCount() { return g_extraServiceCount; }
int32_t AppIsDeviceReady() { return g_deviceReady; }

void AppInvalidateDeviceObjects() {
    g_deviceReady = 0;
    qvDebugPrintFinish();
}

// The counter is raised before it is returned, so the first id is 1 and 0 can stand for no object.
// The increment is not atomic, so calls must not overlap between threads.
int32_t AppNewObjectId() { return ++g_objectSerial; }

void AppSetServiceRecorder(void (*recorder)()) { g_serviceRecorder = recorder; }
