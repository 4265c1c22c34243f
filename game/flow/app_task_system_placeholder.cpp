// Placeholder for the game flow's task systems.
#include "game/flow/app_task_system_placeholder.h"

namespace {

// Both places start null, and nothing here creates or deletes a system.
CAppTaskSystem* g_appTaskSystems[2] = {};

}  // namespace

// The tasks go while the base class part is still whole.
CAppTaskSystem::~CAppTaskSystem() {
    KillAll();
    DeleteKilled();
}

CAppTaskSystem* AppGetTaskSystem(int32_t n) { return n == 0 || n == 1 ? g_appTaskSystems[n] : nullptr; }

void AppSetPlaceholderTaskSystem(int32_t n, CAppTaskSystem* system) {
    if (n == 0 || n == 1) g_appTaskSystems[n] = system;
}
