// The task tree: a task system owns a forest of tasks, walks it in four passes
// every frame (Prepare, Main, Draw, Finish) and then deletes what was killed.
// Killing never deletes at once, so hooks may kill any task during a pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/object.h"

// Bits of the task flags word (the task layer's own bits only).
enum : uint32_t {
    ML_TASK_KILLED = 0x80000000,    // skipped by every pass, deleted by the delete pass
    ML_TASK_DETACHED = 0x40000000,  // the destructor neither deletes children nor unlinks
    ML_TASK_SKIP_PREPARE = 0x08000000,
    ML_TASK_SKIP_MAIN = 0x04000000,
    ML_TASK_SKIP_FINISH = 0x02000000,
    ML_TASK_SKIP_CHILDREN_PREPARE = 0x00800000,
    ML_TASK_SKIP_CHILDREN_MAIN = 0x00400000,
    ML_TASK_SKIP_CHILDREN_DRAW = 0x00200000,
    ML_TASK_SKIP_CHILDREN_FINISH = 0x00100000,
    ML_TASK_DRAW_MARKER = 0x00008000,  // set while the task's own Draw hooks run
    // Flags of a task built without a parent or system: every skip bit and the marker.
    ML_TASK_INERT = 0x0EF08000,
};

// Bits of the game's task status word (GetStatusWord). The task layer clears
// this word at construction and never reads it; the game signals with it.
enum : uint32_t {
    ML_TASK_STATUS_FINISHED = 0x08000000,  // the task is done; its owner polls this and kills it
    ML_TASK_STATUS_READY = 0x20000000,     // the task's first-frame set-up is done
};

// Current pass of a task system.
enum : uint32_t {
    ML_TASK_PASS_NONE = 0,
    ML_TASK_PASS_PREPARE = 1,
    ML_TASK_PASS_MAIN = 2,
    ML_TASK_PASS_DRAW = 3,
    ML_TASK_PASS_FINISH = 4,
    ML_TASK_PASS_DELETE = 5,
};

class MlTask;

class MlTaskSystem : public PlObject {
public:
    MlTaskSystem() = default;
    // Kills (unless killed) and deletes every top-level task with its subtree.
    ~MlTaskSystem() override;

    // The four passes; nothing happens on an empty system.
    void RunPrepare();
    void RunMain();
    void RunDraw();
    void RunFinish();
    // Deletes every killed task with its subtree (live descendants killed first).
    void DeleteKilled();
    // Deletes a killed task only when it and all its descendants answer CanDelete.
    void DeleteKilledWhenReady();
    // Kill on every top-level task.
    void KillAll();

    MlTask* GetFirstTask() const { return m_firstTask; }
    // The last id handed out (0 before the first task).
    uint32_t GetLastId() const { return m_lastId; }
    // Tasks visited by the current or last pass.
    uint32_t GetVisitCount() const { return m_visitCount; }
    // One of ML_TASK_PASS_*.
    uint32_t GetCurrentPass() const { return m_currentPass; }

private:
    friend class MlTask;

    template <void (MlTask::*Before)(), void (MlTask::*After)(), uint32_t SkipOwn,
              uint32_t SkipChildren>
    static void WalkPass(MlTask* task, uint32_t& visits);
    static void WalkDraw(MlTask* task, uint32_t marker, uint32_t& visits);
    template <void (MlTask::*Before)(), void (MlTask::*After)(), uint32_t SkipOwn,
              uint32_t SkipChildren>
    void RunPass(uint32_t pass);

    void ProcessKilled(MlTask* task);
    static void DestroySubtree(MlTask* task);
    void ProcessKilledWhenReady(MlTask* first);
    static bool IsReadyToDelete(MlTask* task);

    uint32_t m_lastId = 0;
    MlTask* m_firstTask = nullptr;
    MlTask* m_lastTask = nullptr;  // appending is constant time
    uint32_t m_visitCount = 0;
    uint32_t m_currentPass = ML_TASK_PASS_NONE;
};

class MlTask : public PlObject {
public:
    // A top-level task of the system, appended after the last one.
    explicit MlTask(MlTaskSystem* system);
    // A child of the parent, appended after its last child.
    explicit MlTask(MlTask* parent);
    // Unless detached: kills (unless killed) and deletes every child, then unlinks.
    ~MlTask() override;

    // Pass hooks, before and after the children; empty here.
    virtual void Prepare() {}
    virtual void PreparePost() {}
    virtual void Main() {}
    virtual void MainPost() {}
    virtual void Draw() {}
    virtual void DrawPost() {}
    virtual void Finish() {}
    virtual void FinishPost() {}
    // Asked by the waiting delete pass; non-zero lets the task be deleted.
    virtual int CanDelete() { return 1; }
    // Answers 0; nothing calls it.
    virtual int Probe() { return 0; }
    // Marks the task killed; it is deleted at the next delete pass.
    virtual void Kill() { m_flags |= ML_TASK_KILLED; }

    // Kill on each direct child.
    void KillChildren();
    // Kills (where not killed yet) and deletes every child now: for an owner
    // whose own release must come after its subtree's.
    void DeleteChildren();
    // Kill on every descendant, deepest first.
    void KillDescendants();
    // Depth-first search for the id in the subtree of root, or in every top-level
    // tree of this task's system when root is null. A killed task answers null.
    MlTask* FindLiveTask(uint32_t id, MlTask* root) const;
    // The same, killed tasks included.
    MlTask* FindTask(uint32_t id, MlTask* root) const;
    // One step of the Draw pass on this task with the given marker bit.
    void RunDrawSubtree(uint32_t marker);

    uint32_t GetId() const { return m_id; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    bool IsKilled() const { return (m_flags & ML_TASK_KILLED) != 0; }
    // The game's task status word (ML_TASK_STATUS_* and the game's own signal
    // bits); not PlObject's construction status.
    uint32_t GetStatusWord() const { return m_statusWord; }
    void SetStatusWord(uint32_t word) { m_statusWord = word; }

    MlTask* GetFirstChild() const { return m_firstChild; }
    MlTask* GetNext() const { return m_next; }
    // Previous sibling, or the parent for a first child, or null for the first top-level task.
    MlTask* GetPrev() const { return m_prev; }
    MlTask* GetParent() const { return m_parent; }
    MlTaskSystem* GetSystem() const { return m_system; }

private:
    friend class MlTaskSystem;

    void Unlink();
    void AppendTo(MlTask** list, MlTask** last, MlTask* owner);
    // The last-entry link of the sibling list this task is in.
    MlTask** ListTail();
    MlTask* Find(uint32_t id, MlTask* root, bool liveOnly) const;

    uint32_t m_id = 0;
    uint32_t m_flags = 0;
    uint32_t m_statusWord = 0;
    MlTask* m_firstChild = nullptr;
    MlTask* m_lastChild = nullptr;  // appending is constant time
    MlTask* m_next = nullptr;
    MlTask* m_prev = nullptr;
    MlTask* m_parent = nullptr;
    MlTaskSystem* m_system = nullptr;
};

// The game's task base: an MlTask whose objects start zero-filled.
class ApTask : public MlTask {
public:
    explicit ApTask(MlTask* parent) : MlTask(parent) {}
    ~ApTask() override = default;

    // calloc(1, size): every field of a derived task starts at zero. Answers null
    // when memory runs out (the new-expression then builds nothing).
    static void* operator new(std::size_t size) noexcept;
    // free; null is ignored.
    static void operator delete(void* block) noexcept;
};
