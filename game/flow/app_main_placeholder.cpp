// Stands in for the game's entry from the application until the game flow is
// built.
#include "game/flow/app_main_placeholder.h"

#include <GL/gl.h>
#include <signal.h>

#include <cstring>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "engine/archive/afs_mount_progress.h"
#include "engine/buffer/buffer.h"
#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/light_fog/light_mgr.h"
#include "engine/light_fog/scene_fog.h"
#include "engine/post_effect/post_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/scene_fx/scene_fx.h"
#include "engine/scene_resources/effect_modules.h"
#include "engine/screen_overlay/screen_overlay.h"
#include "engine/shader_startup/shader_startup.h"
#include "engine/shader_startup/std_shader_build.h"
#include "engine/shadow/shadow_mgr.h"
#include "engine/view/pass_view_table.h"
#include "engine/view/view_mgr.h"
#include "framework/app/app_instance.h"
#include "framework/app/screen_mode.h"
#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"
#include "framework/thread/thread_manager.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/csd/csd_table.h"
#include "game/flow/app_task_system_placeholder.h"
#include "game/link/private_network_placeholder.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "sound/manager/sound_manager.h"
#include "sound/port/ar_system.h"
#include "sound/system/sound_system.h"

namespace {

constexpr uint32_t kMiB = 1024 * 1024;
constexpr uint32_t kThreadAreaSize = 524288;
alignas(16) uint8_t g_threadArea[kThreadAreaSize];

int32_t g_extraServiceCount = 0;
int32_t g_objectSerial = 0;

struct Assign {
    const char* prefix;
    const char* directory;
};
constexpr Assign kAssigns[] = {
    {"fsys+", "../fs"},           {"data+", "../fs/test/"}, {"afs+", "../fs/afs/"},
    {"shader+", "../fs/shader/"}, {"bgm+", "../fs/bgm/"},   {"csd_bin+", "../fs/csd_bin/"},
    {"sofdec+", "../fs/sofdec/"},
};

// The power-on mode's steps: device initialisation, two frames' wait,
// polling on (retried each frame), the backup records, the character
// parameter table, then the standard shader's variants, one build step a
// frame under the progress screen.
enum class PowerOn { Devices, Wait, Polling, Shaders, Done };
PowerOn g_powerOn = PowerOn::Devices;
int32_t g_waitFrames = 0;

// The game's task system with a task standing in for the root, and the
// sprite holder under it.
CAppTaskSystem* g_taskSystem = nullptr;

// The resident sprite banks, loaded at once, then the gun sight, hidden
// while power-on lasts.
void LoadResidentSprites() {
    static constexpr int32_t kBanks[] = {211, 487};  // "mission_commonspr", "test_spr"
    for (int32_t bank : kBanks) DataBank_RequestLoad("signed int AppPowerOnInitExec(signed int)", bank);
    CJobQue::DoAllJobs();
    SprHolderCreateSight();
    SprHolderSetVisible(0);
}

void RunTasks() {
    if (g_taskSystem == nullptr) return;
    g_taskSystem->RunPrepare();
    g_taskSystem->RunMain();
    g_taskSystem->RunDraw();
    g_taskSystem->RunFinish();
    g_taskSystem->DeleteKilled();
}

void RunPowerOn() {
    switch (g_powerOn) {
        case PowerOn::Devices:
            if (IsBoardEnabled() != 0) CBoard::InitDevices();
            g_waitFrames = 2;
            g_powerOn = PowerOn::Wait;
            break;
        case PowerOn::Wait:
            if (--g_waitFrames <= 0) g_powerOn = PowerOn::Polling;
            break;
        case PowerOn::Polling:
            if (IsBoardEnabled() == 0 || CBoard::StartPolling() == 1) {
                CBackupMgr::Load();
                CsdLoad();  // before the common banks
                LoadResidentSprites();
                g_powerOn = PowerOn::Shaders;
            } else {
                break;
            }
            [[fallthrough]];
        case PowerOn::Shaders: {
            StdShaderProgress progress{};
            StdShader_GetProgress(&progress);
            if (progress.done) {
                g_powerOn = PowerOn::Done;
                SprHolderSetVisible(1);  // no screen of the game flow shows it yet
            } else {
                StdShader_BuildStep();
                StdShader_DrawProgress();
            }
            break;
        }
        case PowerOn::Done:
            break;
    }
}

// The application root's pass set-up: passes 0 to 12, then 14, 13 and 15
// get their pass camera and screen (pass 16 is left unbound).
void BindPassViews() {
    static const int32_t kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 15};
    for (int32_t pass : kOrder) ViewMgr_BindPass(RenderPassMgr_Get(pass), pass);
}

// The audio side: the audio-port layer with the window in its start record,
// the sound kit's file and stream system (16 open files, threaded), then the
// ports (none) and 16 ADX handles.
void InitAudio(unsigned long window) {
    const ArInitSettings audioStart = {int32_t(window), 0};
    ArInit(&audioStart);
    PlAdxSystemConfig adx = {};
    adx.maxHandles = 16;
    PlAdxSystemInit(&adx, 1);
    const ArSetupConfig setup = {0, 16};
    ArSystemSetup(&setup);
}

void ReleaseAudio() {
    ArFinish();
    PlAdxSystemFinish();
    ArRelease();
}

// When the service pump last took its time stamp (system clock).
int64_t g_pumpStamp = 0;
constexpr int64_t kPumpStampUsec = 16000;

void InstallSignals() {
    PlInstallQuitSignals();
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGHUP, &ignore, nullptr);
}

}  // namespace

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

void InitDeviceObjects(unsigned long window) {
    // The effect runtime's memory, registries and buffer resources first: the
    // draw contexts' views live on its heap.
    Buffer::Init();
    PlHeapSetCurrent(nullptr);
    const PlThreadSystemArea area = {g_threadArea, kThreadAreaSize};
    PlThreadSystemCreate(&area);
    InitAudio(window);

    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    qvLibraryInit(width, height);

    PlSysClockInit();
    PlSysClockReset();
    g_extraServiceCount = 5;

    for (const Assign& a : kAssigns) PlFileServerAssign(a.prefix, 1, a.directory, 1);
    ViewMgr_Create();
    EffectModules_Create();
    RenderPassMgr_Create();
    ViewMgr_CreatePassTable();
    BindPassViews();
    RenderPassMgr_Resize();  // the application root task's resize
    LightMgr_Create();
    ShadowMgr_Create();
    SceneFog_Create();
    SceneFx_Create();
    ObjCache_Create();
    PostEffect_Create();
    ScreenOverlay_Create();
    SceneFx_AllocSlot(0);
    SceneTableCreate();
    AfsMountProgress_Create();
    DataBank_Create();
    CJobQue_Create();
    SoundInit();
    Shader_Init();
    Fade_Create();
    CHitMgr::Create();
    CCollMgr::Create();
    CRayTargetMgr::Create();
    CBodyMgr::Create();
    PlayerSync::Create();
    CFrameTimer::SetGameRate();
    g_powerOn = PowerOn::Devices;
    g_taskSystem = new CAppTaskSystem;
    SprHolderCreate(new MlTask(g_taskSystem));

    InstallSignals();
    PlDebugPrintf("InitDeviceObjects");
}

void AppFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The per-frame module hook, then the pass cameras into the effect views.
    ViewMgr_UpdateAll();
    Fade_Update();
    SoundFrame();
    PlayerSync::Exchange();
    CPrivateNetworkMgr::Exec();
    PlayerSync::SampleAll();
    LightMgr_Apply();
    ShadowMgr_Update();
    SceneTickTimer();
    RenderPassMgr_SyncView(-1);
    RunPowerOn();
    RunTasks();
    CBoard::UpdateOutputs();
    HyRenderStateSetMask(~0u, 0x300);
    // The job hook: one job step and one pending shader variant a frame.
    CJobQue::DoAJob();
    StdShader_BuildNext();
    if (ScreenModeTestAndClearChanged() != 0) RenderPassMgr_Resize();
    Game_ServicePump();
    for (int32_t i = 0; i < g_extraServiceCount; ++i) Game_ServicePump();
    // The screen-effect task's draw hook, then the late per-frame hook.
    PostEffect_Execute();
    SceneFx_Apply();
    RenderPassMgr_Render(-1);
    CHitMgr::ClearHits();
    CBodyMgr::Update();  // last: every body's hit mark cleared
}

int AppReleaseDeviceObjects() {
    delete g_taskSystem;  // the sprites' scenes go before their banks
    g_taskSystem = nullptr;
    ObjCache_Clear();  // before the banks are freed
    CFrameTimer::Destroy();
    DataBank_FreeAllNow();
    CJobQue::DoAllJobs();
    PlayerSync::Destroy();
    Fade_Destroy();
    Shader_Shutdown();
    SoundShutdown();
    CJobQue_Delete();
    DataBank_Destroy();
    AfsMountProgress_Delete();
    ViewMgr_DestroyPassTable();
    LightMgr_Destroy();
    ShadowMgr_Destroy();
    SceneFog_Destroy();
    SceneFx_Destroy();
    ObjCache_Delete();
    PostEffect_Destroy();
    ScreenOverlay_Destroy();
    SceneTableRelease();
    RenderPassMgr_Destroy();
    SceneFx_FreeSlot(0);
    CHitMgr::Destroy();
    CCollMgr::Destroy();
    CRayTargetMgr::Destroy();
    CBodyMgr::Destroy();
    EffectModules_Destroy();
    ViewMgr_Release();
    ReleaseAudio();
    PlThreadSystemShutdown();
    return Buffer::Release();
}

void Game_ServicePump() {
    HyTexSysService();
    DataBank_Server();
    PlFileServerExecute();
    PlAdxServerExecute();
    ArServer();
    const int64_t now = PlSysClockGetCount();
    if (now - g_pumpStamp > kPumpStampUsec) g_pumpStamp = now;
}

void AppSetExtraServiceCount(int32_t n) { g_extraServiceCount = n; }

int AppPlaceholderPowerOnDone() { return g_powerOn == PowerOn::Done ? 1 : 0; }

int32_t AppNewObjectId() { return ++g_objectSerial; }
