// Stopping and restarting a task subtree, and the passes of the game's two
// application task systems.
#include "game/chara/chara_mgr/chara_mgr.h"

#include "game/flow/app_task_system_placeholder.h"

namespace {

constexpr uint32_t kStopBits = ML_TASK_SKIP_PREPARE | ML_TASK_SKIP_MAIN | ML_TASK_SKIP_FINISH;

void TaskTreeSetStop(MlTask* task, bool stop) {
    task->SetFlags(stop ? task->GetFlags() | kStopBits : task->GetFlags() & ~kStopBits);
    for (MlTask* child = task->GetFirstChild(); child != nullptr; child = child->GetNext()) {
        TaskTreeSetStop(child, stop);
    }
}

}  // namespace

void TaskTree::Stop(MlTask* task) {
    if (task != nullptr) TaskTreeSetStop(task, true);
}

void TaskTree::Restart(MlTask* task) {
    if (task != nullptr) TaskTreeSetStop(task, false);
}

int AppRunTaskPasses(uint32_t passes) {
    for (int32_t n = 0; n < 2; ++n) {
        CAppTaskSystem* system = AppGetTaskSystem(n);
        if (system == nullptr) continue;
        if (passes & 1) system->RunPrepare();
        if (passes & 2) system->RunMain();
        if (passes & 4) system->RunDraw();
        if (passes & 8) system->RunFinish();
        if (passes & 0x10) system->DeleteKilled();
    }
    return 1;
}
