// The delete passes of the task system.
#include "framework/task/task.h"

void MlTaskSystem::DeleteKilled() {
    if (m_firstTask == nullptr) return;
    m_currentPass = ML_TASK_PASS_DELETE;
    m_visitCount = 0;
    for (MlTask* task = m_firstTask; task != nullptr;) {
        // Taken first, because ProcessKilled may delete task and its links with it.
        MlTask* next = task->m_next;
        ProcessKilled(task);
        task = next;
    }
    m_currentPass = ML_TASK_PASS_NONE;
}

void MlTaskSystem::ProcessKilled(MlTask* task) {
    ++m_visitCount;
    // A killed task takes its whole subtree along and counts as one visit; only below a live task
    // are the children looked at one by one.
    if (task->IsKilled()) {
        DestroySubtree(task);
        return;
    }
    for (MlTask* child = task->m_firstChild; child != nullptr;) {
        MlTask* next = child->m_next;
        ProcessKilled(child);
        child = next;
    }
}

// Deletes the subtree deepest first, killing live descendants before they go.
void MlTaskSystem::DestroySubtree(MlTask* task) {
    for (MlTask* child = task->m_firstChild; child != nullptr;) {
        MlTask* next = child->m_next;
        if (!child->IsKilled()) child->Kill();
        DestroySubtree(child);
        child = next;
    }
    task->m_firstChild = nullptr;
    task->m_lastChild = nullptr;
    task->Unlink();
    // The children are gone and the links undone, so the destructor must do neither again;
    // DETACHED makes it skip both.
    task->m_flags |= ML_TASK_DETACHED;
    delete task;
}

void MlTaskSystem::DeleteKilledWhenReady() {
    if (m_firstTask == nullptr) return;
    m_currentPass = ML_TASK_PASS_DELETE;
    m_visitCount = 0;
    ProcessKilledWhenReady(m_firstTask);
    m_currentPass = ML_TASK_PASS_NONE;
}

void MlTaskSystem::ProcessKilledWhenReady(MlTask* first) {
    for (MlTask* task = first; task != nullptr;) {
        MlTask* next = task->m_next;
        ++m_visitCount;
        // A killed task that is not ready stays linked with its whole subtree, killed descendants
        // included, and is asked again at the next such pass.
        if (!task->IsKilled()) {
            ProcessKilledWhenReady(task->m_firstChild);
        } else if (IsReadyToDelete(task)) {
            if (!task->IsKilled()) task->Kill();
            delete task;  // deletes its children itself
        }
        task = next;
    }
}

// CanDelete of the task and, depth first, of every descendant; stops at the first 0.
bool MlTaskSystem::IsReadyToDelete(MlTask* task) {
    if (task->CanDelete() == 0) return false;
    for (MlTask* child = task->m_firstChild; child != nullptr; child = child->m_next) {
        // One refusal anywhere below holds back the whole subtree; the hooks of the tasks after it
        // are not asked.
        if (!IsReadyToDelete(child)) return false;
    }
    return true;
}
