/*
 * Runs a numbered entry of a data set as a task, with a holder member doing the playing and
 * drawing. The constructor binds the holder, and the factory functions then attach what places it:
 * a matrix source, a node of a node source, or an anchor. After that the per-frame hooks advance,
 * draw and execute the holder, but only while the mode stack condition holds. When the task
 * reports that it is done, it kills itself, which releases the holder before the base task is
 * killed.
 */
#include "game/chara/effect_task/draw_task.h"

#include "engine/view/mode_stack.h"

namespace {

// The per-frame hooks' run condition.
bool DrawTaskRuns() { return ModeStack_IsBelow(1) != 0; }

}  // namespace

TDrawTask::TDrawTask(MlTask* parent, LckDataSet* set, int32_t number, IEffectAnchor* anchor)
    : ApTask(parent) {
    // With an anchor, the user object is made before Bind and the anchor is set after it, which is
    // why the anchor comes in through the constructor and not through a later call.
    if (anchor != nullptr) m_holder.MakeUserObject();
    m_holder.Bind(set, number);
    if (anchor != nullptr) m_holder.SetAnchor(anchor);
}

// Also covers a task destroyed without Kill; after a Kill, Release runs a second time on the same
// holder.
TDrawTask::~TDrawTask() { m_holder.Release(); }

// While the condition fails, even a finished task stays alive, since the done test comes after it.
void TDrawTask::MainPost() {
    if (!DrawTaskRuns()) return;
    if (IsDone()) {
        Kill();
        // Returning here keeps Advance away from the holder that Kill has just released.
        return;
    }
    m_holder.Advance();
}

void TDrawTask::Draw() {
    if (DrawTaskRuns()) m_holder.Draw();
}

void TDrawTask::Finish() {
    if (DrawTaskRuns()) m_holder.Execute();
}

void TDrawTask::Kill() {
    m_holder.Release();
    MlTask::Kill();
}

TDrawTaskEmitter::TDrawTaskEmitter(MlTask* parent, LckDataSet* set, int32_t number, int32_t id,
                                   IEffectAnchor* anchor)
    : TDrawTask(parent, set, number, anchor), m_emitterId(id) {
    // The base constructor has already bound the holder, so the emitter starts on a bound entry.
    m_holder.StartEmitter(id, 1);
}

TDrawTaskLinked::TDrawTaskLinked(MlTask* parent, LckDataSet* set, int32_t number,
                                 const QvMatrix& matrix)
    : TDrawTask(parent, set, number), m_matrix(matrix) {
    // The task is its own matrix source. The holder is a member, so it does not outlive the object
    // it points to.
    m_holder.SetMatrixSource(this);
}

namespace {

// The holder's placement, when the task was made.
template <class Task>
Task* DrawTaskPlaced(Task* task, IMatrixSource* source) {
    if (task != nullptr) task->GetModelHolder()->SetMatrixSource(source);
    return task;
}

template <class Task>
Task* DrawTaskOnNode(Task* task, INodeMatrixSource* source, int32_t node) {
    if (task != nullptr) task->GetModelHolder()->SetNodeSource(source, node);
    return task;
}

}  // namespace

TDrawTask* TDrawTask::Create(MlTask* parent, LckDataSet* set, int32_t number,
                             IMatrixSource* source) {
    return DrawTaskPlaced(new TDrawTask(parent, set, number), source);
}

TDrawTask* TDrawTask::CreateWithOwner(MlTask* parent, LckDataSet* set, int32_t number,
                                      IEffectAnchor* anchor) {
    return new TDrawTask(parent, set, number, anchor);
}

TDrawTask* TDrawTask::CreateFromData(MlTask* parent, LckDataSet* set, int32_t number,
                                     INodeMatrixSource* source, int32_t node) {
    return DrawTaskOnNode(new TDrawTask(parent, set, number), source, node);
}

TDrawTask* TDrawTask::CreateFromDataEx(MlTask* parent, LckDataSet* set, int32_t number,
                                       INodeMatrixSource* source, int32_t node,
                                       const QvMatrix& offset) {
    TDrawTask* task = CreateFromData(parent, set, number, source, node);
    if (task != nullptr) task->m_holder.SetOffsetMatrix(offset);
    return task;
}

// This is the function that makes a TDrawTaskLinked; the other CreateLinked variants below make a
// TDrawTaskEndless and differ in how it is placed.
TDrawTask* TDrawTask::CreateLinked(MlTask* parent, LckDataSet* set, int32_t number,
                                   const QvMatrix& matrix) {
    return new TDrawTaskLinked(parent, set, number, matrix);
}

TDrawTask* TDrawTask::CreateLoop(MlTask* parent, LckDataSet* set, int32_t number) {
    return new TDrawTaskEndless(parent, set, number);
}

TDrawTask* TDrawTask::CreateLinkedEx(MlTask* parent, LckDataSet* set, int32_t number,
                                     IMatrixSource* source) {
    return DrawTaskPlaced(new TDrawTaskEndless(parent, set, number), source);
}

TDrawTask* TDrawTask::CreateLinkedWithOwner(MlTask* parent, LckDataSet* set, int32_t number,
                                            IEffectAnchor* anchor) {
    return new TDrawTaskEndless(parent, set, number, anchor);
}

TDrawTask* TDrawTask::CreateLinkedFromData(MlTask* parent, LckDataSet* set, int32_t number,
                                           INodeMatrixSource* source, int32_t node) {
    return DrawTaskOnNode(new TDrawTaskEndless(parent, set, number), source, node);
}

TDrawTask* TDrawTask::CreateEmitter(MlTask* parent, LckDataSet* set, int32_t number, int32_t id) {
    return new TDrawTaskEmitter(parent, set, number, id);
}

// The constructor starts the emitter, so the matrix source is attached only after the start.
TDrawTask* TDrawTask::CreateEmitterEx(MlTask* parent, LckDataSet* set, int32_t number, int32_t id,
                                      IMatrixSource* source) {
    return DrawTaskPlaced(new TDrawTaskEmitter(parent, set, number, id), source);
}

TDrawTask* TDrawTask::CreateEmitterWithOwner(MlTask* parent, LckDataSet* set, int32_t number,
                                             int32_t id, IEffectAnchor* anchor) {
    return new TDrawTaskEmitter(parent, set, number, id, anchor);
}
