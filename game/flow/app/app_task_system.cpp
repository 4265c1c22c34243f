/*
 * Owns the two global task systems and runs chosen passes over them. Creation is all or nothing,
 * and the root task is added only once both systems exist. Each frame's passes then go through
 * AppRunTaskPasses, which tolerates a missing system.
 */
#include "game/flow/app/app_task_system.h"

#include <new>

#include "game/flow/root/system_root.h"

namespace {

CAppTaskSystem* g_appTaskSystems[2] = {};

// Each bit selects one pass, so mask 6 runs Main and then Draw. Killed tasks stay allocated until
// a call has bit 16 set.
void AppRunPassesOf(MlTaskSystem* system, uint32_t mask) {
    if (system == nullptr) return;
    if ((mask & 1) != 0) system->RunPrepare();
    if ((mask & 2) != 0) system->RunMain();
    if ((mask & 4) != 0) system->RunDraw();
    if ((mask & 8) != 0) system->RunFinish();
    if ((mask & 16) != 0) system->DeleteKilled();
}

}  // namespace

// Runs before the base destructor, so the tasks are deleted while the MlTaskSystem part is still
// whole.
CAppTaskSystem::~CAppTaskSystem() {
    KillAll();
    DeleteKilled();
}

int32_t AppCreateTaskSystems() {
    g_appTaskSystems[0] = new (std::nothrow) CAppTaskSystem;
    g_appTaskSystems[1] = new (std::nothrow) CAppTaskSystem;
    if (g_appTaskSystems[0] == nullptr || g_appTaskSystems[1] == nullptr) {
        // Deleting null does nothing, so this covers either allocation having failed.
        delete g_appTaskSystems[0];
        delete g_appTaskSystems[1];
        g_appTaskSystems[0] = g_appTaskSystems[1] = nullptr;
        return 0;
    }
    AppCreateRootTask(nullptr, g_appTaskSystems[0]);
    return 1;
}

int32_t AppDestroyTaskSystems() {
    for (CAppTaskSystem*& system : g_appTaskSystems) {
        delete system;
        // Cleared so that later lookups and passes find no system, and a second destroy is
        // harmless.
        system = nullptr;
    }
    return 1;
}

CAppTaskSystem* AppGetTaskSystem(int32_t n) {
    return n == 0 || n == 1 ? g_appTaskSystems[n] : nullptr;
}

void AppSetTaskSystem(int32_t n, CAppTaskSystem* system) {
    if (n == 0 || n == 1) g_appTaskSystems[n] = system;
}

int AppRunTaskPasses(uint32_t mask) {
    // System 0 finishes all its selected passes before system 1 starts its first; the two are not
    // interleaved pass by pass.
    AppRunPassesOf(g_appTaskSystems[0], mask);
    AppRunPassesOf(g_appTaskSystems[1], mask);
    return 1;
}
