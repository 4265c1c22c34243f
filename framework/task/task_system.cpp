#include "framework/task/task.h"

MlTaskSystem::~MlTaskSystem() {
    for (MlTask* task = m_firstTask; task != nullptr;) {
        MlTask* next = task->m_next;
        if (!task->IsKilled()) task->Kill();
        delete task;
        task = next;
    }
    m_tag = PlMakeTag("DEAD");
}

// Walks a sibling list for pass 1, 2 or 4. A task's next sibling is read only
// after the task and its subtree are done, and its flags are read again after
// each hook, so kills and skip bits set by a hook take effect at once.
template <void (MlTask::*Before)(), void (MlTask::*After)(), uint32_t SkipOwn,
          uint32_t SkipChildren>
void MlTaskSystem::WalkPass(MlTask* task, uint32_t& visits) {
    constexpr uint32_t kNoChildren = ML_TASK_KILLED | SkipChildren;
    for (; task != nullptr; task = task->m_next) {
        ++visits;
        const uint32_t flags = task->m_flags;
        if (flags & ML_TASK_KILLED) continue;
        if (flags & SkipOwn) {
            if (task->m_firstChild != nullptr && (flags & kNoChildren) == 0) {
                WalkPass<Before, After, SkipOwn, SkipChildren>(task->m_firstChild, visits);
            }
            continue;
        }
        (task->*Before)();
        if (task->m_firstChild != nullptr && (task->m_flags & kNoChildren) == 0) {
            WalkPass<Before, After, SkipOwn, SkipChildren>(task->m_firstChild, visits);
        }
        if ((task->m_flags & ML_TASK_KILLED) == 0) (task->*After)();
    }
}

// Walks a sibling list for the Draw pass. A task that already has the marker
// skips its own hooks; around each hook the task gets the marker and bit 0x8000
// is put back as it was.
void MlTaskSystem::WalkDraw(MlTask* task, uint32_t marker, uint32_t& visits) {
    constexpr uint32_t kNoChildren = ML_TASK_KILLED | ML_TASK_SKIP_CHILDREN_DRAW;
    for (; task != nullptr; task = task->m_next) {
        ++visits;
        const uint32_t flags = task->m_flags;
        if (flags & ML_TASK_KILLED) continue;
        if (flags & marker) {
            if (task->m_firstChild != nullptr && (flags & kNoChildren) == 0) {
                WalkDraw(task->m_firstChild, marker, visits);
            }
            continue;
        }
        uint32_t saved = task->m_flags & ML_TASK_DRAW_MARKER;
        task->m_flags |= marker;
        task->Draw();
        task->m_flags = (task->m_flags & ~ML_TASK_DRAW_MARKER) | saved;
        if (task->m_firstChild != nullptr && (task->m_flags & kNoChildren) == 0) {
            WalkDraw(task->m_firstChild, marker, visits);
        }
        if ((task->m_flags & ML_TASK_KILLED) == 0) {
            saved = task->m_flags & ML_TASK_DRAW_MARKER;
            task->m_flags |= marker;
            task->DrawPost();
            task->m_flags = (task->m_flags & ~ML_TASK_DRAW_MARKER) | saved;
        }
    }
}

template <void (MlTask::*Before)(), void (MlTask::*After)(), uint32_t SkipOwn,
          uint32_t SkipChildren>
void MlTaskSystem::RunPass(uint32_t pass) {
    if (m_firstTask == nullptr) return;
    m_currentPass = pass;
    m_visitCount = 0;
    WalkPass<Before, After, SkipOwn, SkipChildren>(m_firstTask, m_visitCount);
    m_currentPass = ML_TASK_PASS_NONE;
}

void MlTaskSystem::RunPrepare() {
    RunPass<&MlTask::Prepare, &MlTask::PreparePost, ML_TASK_SKIP_PREPARE,
            ML_TASK_SKIP_CHILDREN_PREPARE>(ML_TASK_PASS_PREPARE);
}

void MlTaskSystem::RunMain() {
    RunPass<&MlTask::Main, &MlTask::MainPost, ML_TASK_SKIP_MAIN, ML_TASK_SKIP_CHILDREN_MAIN>(
        ML_TASK_PASS_MAIN);
}

void MlTaskSystem::RunDraw() {
    if (m_firstTask == nullptr) return;
    m_currentPass = ML_TASK_PASS_DRAW;
    m_visitCount = 0;
    WalkDraw(m_firstTask, ML_TASK_DRAW_MARKER, m_visitCount);
    m_currentPass = ML_TASK_PASS_NONE;
}

void MlTaskSystem::RunFinish() {
    RunPass<&MlTask::Finish, &MlTask::FinishPost, ML_TASK_SKIP_FINISH,
            ML_TASK_SKIP_CHILDREN_FINISH>(ML_TASK_PASS_FINISH);
}

void MlTaskSystem::KillAll() {
    for (MlTask* task = m_firstTask; task != nullptr;) {
        MlTask* next = task->m_next;
        task->Kill();
        task = next;
    }
}
