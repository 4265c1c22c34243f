// Stopping and restarting a task subtree.
#include "game/chara/chara_mgr/chara_mgr.h"

namespace {

constexpr uint32_t kStopBits = ML_TASK_SKIP_PREPARE | ML_TASK_SKIP_MAIN | ML_TASK_SKIP_FINISH;

// Goes down through all children and touches just the three stop bits. Stops are not counted: one
// Restart undoes two Stops, and also a stop made earlier on a single task below.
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
