/*
 * Runs the game's modes from the top of the task tree. RequestMode only stores a number and a
 * pending flag; Prepare acts on the flag, killing the mode task in one call and calling the new
 * mode's factory in the next, while Finish counts frames and can file a request itself. The App
 * functions reach the root through a global set by the constructor, or by a search from a given
 * task, and do nothing or return null or -1 when there is no root.
 */
#include "game/flow/root/system_root.h"

#include <cstdio>

#include "board/io/board.h"
#include "engine/fade/fade.h"
#include "engine/helpers/input_raw.h"
#include "framework/app/app_instance.h"
#include "framework/core/debug.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/credit_disp/credit_disp.h"
#include "game/sprite/sight/spr_holder.h"
#include "graphics/objects/light/hy_light.h"
#include "graphics/objects/system/hy_debug_print.h"
#include "graphics/objects/system/hy_system.h"
#include "sound/manager/sound_manager.h"
#include "sound/movie/task/movie_task.h"

namespace {

constexpr uint32_t kRootTestSwitch = INPUT_RAW_TEST;  // 0x81
constexpr int32_t kRootJvsErrorMode = 6;
constexpr float kRootBlack[3] = {0.0f, 0.0f, 0.0f};

TSystemRoot* g_systemRoot = nullptr;
int32_t g_traceFlow = 0;

void RootQuit() { PlRequestAppQuit(); }

constexpr SRootProbes kRootDefaultProbes = {InputRaw_GetP2, CBoard::IsReady, RootQuit, nullptr};
SRootProbes g_rootProbes = kRootDefaultProbes;

void RootTraceMode(int32_t mode) { AppTraceFlow("mode", mode); }

// The root of a task's system: its live task with id 1.
TSystemRoot* RootOf(MlTask* task) {
    if (task == nullptr) return nullptr;
    // The cast gives null both when no live task has the id and when the one found is of another
    // type.
    return dynamic_cast<TSystemRoot*>(task->FindLiveTask(1, nullptr));
}

}  // namespace

void TSystemRoot::SetProbes(const SRootProbes* probes) {
    g_rootProbes = probes != nullptr ? *probes : kRootDefaultProbes;
}

void TSystemRoot::CreateResidentTasks(MlTask* root) {
    TCreditDisp::Create(root);
    GimMgrCreate(root);
    TMovieTask::Create(root);
    TGameTimer::Create(root);
    if (SprHolderGet() == nullptr) SprHolderCreate(root);
}

TSystemRoot::TSystemRoot(MlTaskSystem* system, const SAppMode* table, int32_t startMode)
    : MlTask(system), m_mode(startMode), m_requestedMode(startMode), m_table(table) {
    // Set first, so that AppGetMode and the like already find the root while the resident tasks
    // and the first mode task are being made.
    g_systemRoot = this;
    if (g_rootProbes.createResidents != nullptr) {
        g_rootProbes.createResidents(this);
    } else {
        CreateResidentTasks(this);
    }
    SetupPassViews();
    HySetClearColor(kRootBlack);
    RootTraceMode(m_mode);
    m_modeTask = m_table[m_mode].factory(this);
}

TSystemRoot::~TSystemRoot() {
    if (g_systemRoot == this) g_systemRoot = nullptr;
    KillDescendants();
    SetFlags(GetFlags() | ML_TASK_KILLED);
    m_modeTask = nullptr;
    for (HyLight*& light : m_lights) {
        if (light != nullptr) light->Release();
        light = nullptr;
    }
}

void TSystemRoot::Prepare() {
    if (m_mode != 0 && (g_rootProbes.newSwitches() & kRootTestSwitch) != 0)
        g_rootProbes.requestQuit();
    // Mode 6 is left out because a board that stays unready would otherwise request the error
    // screen again on each call and keep restarting it. The request replaces the target of one
    // already pending.
    if (IsBoardEnabled() != 0 && IsBoardPolling() != 0 && m_mode != 0 &&
        m_mode != kRootJvsErrorMode && g_rootProbes.boardReady() == 0) {
        PlWarningPrintf("JVS_ERROR");
        RequestMode(kRootJvsErrorMode);
    }
    if (m_requestPending == 0) return;
    if (m_modeTask != nullptr) {
        m_modeTask->KillDescendants();
        m_modeTask->Kill();
        m_modeTask = nullptr;
        HySetClearColor(kRootBlack);
        // The pending flag stays set, so the next call finds m_modeTask null and goes on to
        // create. Until then m_mode keeps the old number, and a further request can still change
        // which mode is made.
        return;
    }
    SoundStopAll();
    HyDebugPrintSetCellSize(8);
    HyDebugPrintSetColor(0xFFFFFFFFu);
    m_mode = m_requestedMode;
    m_framesInMode = 0;
    // Cleared before the factory runs, so a request made while the new task is being constructed
    // survives for the next call.
    m_requestPending = 0;
    RootTraceMode(m_mode);
    m_modeTask = m_table[m_mode].factory(this);
}

void TSystemRoot::Draw() { Fade_DrawCover(); }

void TSystemRoot::Finish() {
    ++m_framesInMode;
    const int32_t limit = m_table[m_mode].frameLimit;
    // With a limit of 60, the 60th call since the count was zeroed files the request, and a later
    // Prepare carries it out.
    if (limit != 0 && m_framesInMode >= limit) RequestMode(m_table[m_mode].nextMode);
}

void TSystemRoot::RequestMode(int32_t mode) {
    if (mode < 0 || mode >= APP_MODE_COUNT) {
        PlErrorPrintf("Root: no mode %d", int(mode));
        return;
    }
    m_requestedMode = mode;
    m_requestPending = 1;
}

// Changes the numbers only: no task is killed or made, and the pending flag is left alone, so a
// request already waiting now leads to this mode.
void TSystemRoot::SetModeNow(int32_t mode) {
    if (mode < 0 || mode >= APP_MODE_COUNT) return;
    m_mode = m_requestedMode = mode;
    m_framesInMode = 0;
}

int32_t TSystemRoot::GetFrameLimit(int32_t mode) const {
    if (mode < 0) mode = m_mode;
    return mode < APP_MODE_COUNT ? m_table[mode].frameLimit : 0;
}

HyLight* TSystemRoot::GetPassLight(int32_t slot) const {
    return slot >= 0 && slot < ROOT_PASS_LIGHTS ? m_lights[slot] : nullptr;
}

TSystemRoot* AppCreateRootTask(MlTask*, MlTaskSystem* system) {
    return new TSystemRoot(system, g_AppModeTable, 0);
}

void AppDeleteRootTask() {
    delete g_systemRoot;  // the destructor clears the global
    g_systemRoot = nullptr;
}

TSystemRoot* AppGetRootTask() { return g_systemRoot; }

void AppRequestMode(int32_t mode) {
    if (g_systemRoot != nullptr) g_systemRoot->RequestMode(mode);
}

void AppRequestNextMode() {
    if (g_systemRoot == nullptr) return;
    // In modes 6 and 7 the next mode is -1, so this ends in RequestMode's error message and no
    // switch.
    g_systemRoot->RequestMode(g_systemRoot->GetNextMode());
}

void AppRequestNextModeFrom(MlTask* task) {
    TSystemRoot* root = RootOf(task);
    if (root != nullptr) root->RequestMode(root->GetNextMode());
}

int32_t AppGetMode() { return g_systemRoot != nullptr ? g_systemRoot->GetMode() : -1; }

int32_t AppGetModeFrom(MlTask* task) {
    TSystemRoot* root = RootOf(task);
    return root != nullptr ? root->GetMode() : -1;
}

void AppSetTraceFlow(int32_t on) { g_traceFlow = on; }
int32_t AppGetTraceFlow() { return g_traceFlow; }

void AppTraceFlow(const char* what, int32_t n) {
    if (g_traceFlow == 0) return;
    std::printf("flow: %s %d\n", what, int(n));
    std::fflush(stdout);
}
