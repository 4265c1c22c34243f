/*
 * Runs start-up as a step machine. TPowerOnInit::Main passes its step to AppPowerOnInitExec and
 * stores the answer for the next frame. Inside, finished steps fall through to the next, so one
 * call can do several, while a break leaves the step to be tried again. A negative step makes Main
 * ask the root for the next mode.
 */
#include "game/flow/power_on/power_on_init.h"

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/shader_startup/std_shader_build.h"
#include "framework/app/screen_mode.h"
#include "framework/core/debug.h"
#include "game/fighter/csd/csd_table.h"
#include "game/flow/debug_text/dbg_text.h"
#include "game/flow/root/system_root.h"
#include "game/sprite/sight/spr_holder.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/objects/system/hy_debug_print.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr const char* kPowerOnRequester = "signed int AppPowerOnInitExec(signed int)";
constexpr const char* kPowerOnDots[8] = {".",     "..",     "...",     "....",
                                         ".....", "......", ".......", "........"};

// Both counters live outside the task, so they outlast it: step 0 sets the wait again, while the
// dot count simply runs on.
int32_t g_powerOnWait = 0;
int32_t g_powerOnDots = 0;

// The line grows by one dot a frame, starting with one.
void PowerOnPrintProgress() {
    ++g_powerOnDots;
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    // The count is raised before use, hence the minus 1: call 1 takes entry 0 (one dot), call 8
    // entry 7 (eight dots), and call 9 wraps to one dot.
    qvDebugPrintAt(256, PowerOnLineY(h), "SYSTEM INITIALIZING%s",
                   kPowerOnDots[uint32_t(g_powerOnDots - 1) % 8u]);
}

void PowerOnPrintSettings() {
    PlWarningPrintf("DIFFICULTY ........ %d", CBackupMgr::GetVersusDifficulty());
    PlWarningPrintf("DIFFICULTY ........ %d", CBackupMgr::GetStoryDifficulty());
    PlWarningPrintf("MATCHCOUNT ........ %d", CBackupMgr::GetMatchCount());
    PlWarningPrintf("MISSIONPOINT ...... %d", CBackupMgr::GetInitialMissionPoint());
    PlWarningPrintf("MAXMISSIONPOINT ... %d", CBackupMgr::GetMaxMissionPoint());
    PlWarningPrintf("ADVERSOUND ........ %d", CBackupMgr::GetAdvertiseSound());
    PlWarningPrintf("CABINETID  ........ %d", CBackupMgr::GetCabinetId());
}

void PowerOnLoadResidents() {
    CsdLoad();
    for (int32_t bank : g_PowerOnBanks) DataBank_RequestLoad(kPowerOnRequester, bank);
    // The jobs must run before the objects are acquired, as both acquired sets, 466 and 320, are
    // among the banks requested here.
    CJobQue::DoAllJobs();
    ObjCache_Acquire(466, 0, 1);  // "stage_common"
    ObjCache_Acquire(320, 0, 1);  // "player_common"
    DbgTextCreate();
    SprHolderCreateSight();
    // The sight starts hidden; a later mode shows it, as TModeStandIn does.
    SprHolderSetVisible(0);
}

}  // namespace

int32_t PowerOnLineY(int32_t height) {
    // The shader build's progress screen takes the rows from its title at
    // h/2 to its marks at h/2 + 24; a row of 8 pixels kept free round it.
    constexpr int32_t kLineY = 256, kCell = 8;
    // Worked for height 480: top is 232 and bottom 280, the line's rows 256 to 264 overlap that
    // range, so the answer is 280. For height 720 top is 352, nothing overlaps and the line stays
    // at 256.
    const int32_t top = height / 2 - kCell, bottom = height / 2 + 24 + 2 * kCell;
    return kLineY + kCell > top && kLineY < bottom ? bottom : kLineY;
}

const int32_t g_PowerOnBanks[POWER_ON_BANK_COUNT] = {
    161, 167, 466, 27,  320, 25,  162, 211, 98,  480, 487, 459, 96,  354, 437, 443, 446, 442,
    441, 447, 445, 438, 439, 440, 448, 449, 451, 452, 453, 454, 455, 456, 457, 458, 476,
};

int32_t AppPowerOnInitExec(int32_t step) {
    switch (step) {
        case 0:
            g_powerOnWait = 2;
            HyDebugPrintSetCellSize(8);
            HyDebugPrintSetColor(0xFFFFFFFFu);
            if (IsBoardEnabled() != 0) CBoard::InitDevices();
            step = 1;
            [[fallthrough]];
        case 1:
            // Step 0 sets the wait to 2 and falls into this line, leaving 1, so the first call
            // stops here with only the progress line printed. The second call reaches 0 and goes
            // on to the slow loading.
            if (--g_powerOnWait > 0) break;
            step = 2;
            [[fallthrough]];
        case 2:
            // With a board, the backup records wait until polling answers 1, and the step stays 2
            // meanwhile. Without one this passes at once.
            if (IsBoardEnabled() != 0 && CBoard::StartPolling() != 1) break;
            CBackupMgr::Load();
            step = 3;
            [[fallthrough]];
        case 3:
            step = 4;
            [[fallthrough]];
        case 4:
            PowerOnLoadResidents();
            step = 5;
            [[fallthrough]];
        case 5: {
            StdShaderProgress progress{};
            StdShader_GetProgress(&progress);
            // One build step a call: the step stays 5 until the build reports done, so the screen
            // keeps being drawn between build steps.
            if (progress.done == 0) {
                StdShader_BuildStep();
                StdShader_DrawProgress();  // the build's own progress screen
                break;
            }
            PowerOnPrintSettings();
            step = -1;
            break;
        }
        default:
            break;
    }
    PowerOnPrintProgress();
    return step;
}

TPowerOnInit::TPowerOnInit(MlTask* parent) : ApTask(parent) { SoundStopAll(); }

void TPowerOnInit::Main() {
    m_step = AppPowerOnInitExec(m_step);
    if (m_step < 0) AppRequestNextModeFrom(this);
    ++m_framesRun;
}

MlTask* TPowerOnInitCreate(MlTask* parent) { return new TPowerOnInit(parent); }
