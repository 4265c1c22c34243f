#include "framework/task/task.h"

#include <cstdlib>

#include "framework/core/debug.h"

namespace {

// The first task with the id in the subtree of task: the task before its
// children, children in order.
MlTask* FirstWithId(MlTask* task, uint32_t id) {
    if (task->GetId() == id) return task;
    for (MlTask* child = task->GetFirstChild(); child != nullptr; child = child->GetNext()) {
        if (MlTask* found = FirstWithId(child, id)) return found;
    }
    return nullptr;
}

}  // namespace

// The messages' own line end is left to PlWarningPrintf, which ends every
// warning with "\n", so each message prints exactly once with one newline.

MlTask::MlTask(MlTaskSystem* system) {
    m_tag = PlMakeTag("TASK");
    if (system == nullptr) {
        PlWarningPrintf("task system must not be 0.");
        m_flags = ML_TASK_INERT;
        return;
    }
    m_system = system;
    m_id = ++system->m_lastId;
    AppendTo(&system->m_firstTask, &system->m_lastTask, nullptr);
}

MlTask::MlTask(MlTask* parent) {
    m_tag = PlMakeTag("TASK");
    if (parent == nullptr) {
        PlWarningPrintf("task parent must not be 0.");
        m_flags = ML_TASK_INERT;
        return;
    }
    m_parent = parent;
    if (parent->m_system == nullptr) {
        // The parent is inert itself: this task is inert too and has no id, but it
        // hangs under the parent so that deleting the parent deletes it.
        PlWarningPrintf("task system must not be 0.");
        m_flags = ML_TASK_INERT;
        AppendTo(&parent->m_firstChild, &parent->m_lastChild, parent);
        return;
    }
    m_system = parent->m_system;
    m_id = ++m_system->m_lastId;
    AppendTo(&parent->m_firstChild, &parent->m_lastChild, parent);
}

MlTask::~MlTask() {
    if ((m_flags & ML_TASK_DETACHED) == 0) {
        for (MlTask* child = m_firstChild; child != nullptr;) {
            MlTask* next = child->m_next;
            if (!child->IsKilled()) child->Kill();
            delete child;
            child = next;
        }
        m_firstChild = nullptr;
        m_lastChild = nullptr;
        Unlink();
    }
    m_tag = PlMakeTag("DEAD");
}

// Appends this task at the end of a sibling list whose head is *list and last
// entry *last; owner is the parent (null at top level) and becomes the previous
// link of a first entry.
void MlTask::AppendTo(MlTask** list, MlTask** last, MlTask* owner) {
    if (*list == nullptr) {
        *list = this;
        *last = this;
        m_prev = owner;
        return;
    }
    (*last)->m_next = this;
    m_prev = *last;
    *last = this;
}

MlTask** MlTask::ListTail() {
    if (m_parent != nullptr) return &m_parent->m_lastChild;
    return m_system != nullptr ? &m_system->m_lastTask : nullptr;
}

void MlTask::Unlink() {
    if (m_system == nullptr && m_parent == nullptr) return;  // never linked
    MlTask** tail = ListTail();
    if (tail != nullptr && *tail == this) {
        // The previous entry stays last unless this was the first (m_prev is the owner).
        *tail = m_prev != nullptr && m_prev != m_parent ? m_prev : nullptr;
    }
    if (m_prev == nullptr) {
        if (m_system != nullptr && m_system->m_firstTask == this) m_system->m_firstTask = m_next;
    } else if (m_prev->m_firstChild == this) {
        m_prev->m_firstChild = m_next;
    } else {
        m_prev->m_next = m_next;
    }
    if (m_next != nullptr) m_next->m_prev = m_prev;
    m_prev = nullptr;
    m_next = nullptr;
}

void MlTask::KillChildren() {
    for (MlTask* child = m_firstChild; child != nullptr;) {
        MlTask* next = child->m_next;
        child->Kill();
        child = next;
    }
}

void MlTask::DeleteChildren() {
    while (MlTask* child = m_firstChild) {
        if (!child->IsKilled()) child->Kill();
        delete child;
    }
}

void MlTask::KillDescendants() {
    for (MlTask* child = m_firstChild; child != nullptr;) {
        MlTask* next = child->m_next;
        child->KillDescendants();
        child->Kill();
        child = next;
    }
}

MlTask* MlTask::Find(uint32_t id, MlTask* root, bool liveOnly) const {
    MlTask* found = nullptr;
    if (root != nullptr) {
        found = FirstWithId(root, id);
    } else if (m_system != nullptr) {
        for (MlTask* top = m_system->m_firstTask; top != nullptr && found == nullptr;
             top = top->m_next) {
            found = FirstWithId(top, id);
        }
    }
    if (liveOnly && found != nullptr && found->IsKilled()) return nullptr;
    return found;
}

MlTask* MlTask::FindLiveTask(uint32_t id, MlTask* root) const { return Find(id, root, true); }

MlTask* MlTask::FindTask(uint32_t id, MlTask* root) const { return Find(id, root, false); }

void MlTask::RunDrawSubtree(uint32_t marker) {
    uint32_t unused = 0;
    uint32_t& visits = m_system != nullptr ? m_system->m_visitCount : unused;
    ++visits;
    if (IsKilled()) return;
    const bool lacked = (m_flags & marker) == 0;
    if (lacked) {
        const uint32_t saved = m_flags & ML_TASK_DRAW_MARKER;
        m_flags |= marker;
        Draw();
        m_flags = (m_flags & ~ML_TASK_DRAW_MARKER) | saved;
    }
    if (m_firstChild != nullptr && (m_flags & (ML_TASK_KILLED | ML_TASK_SKIP_CHILDREN_DRAW)) == 0) {
        MlTaskSystem::WalkDraw(m_firstChild, marker, visits);
    }
    if (lacked && !IsKilled()) DrawPost();
}

void* ApTask::operator new(std::size_t size) noexcept { return std::calloc(1, size); }

void ApTask::operator delete(void* block) noexcept { std::free(block); }
