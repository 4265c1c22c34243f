// Effect tasks: a game task that plays one effect through an embedded
// effect holder until the effect has finished (base), until one of its
// emitters has died (emitter variant), or until its owner kills it
// (endless variant); the fixed-matrix variant places its effect at a matrix
// it stores. The per-frame hooks run only while the current mode's run
// condition holds (mode stack below 1).
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/effect_task/effect_holder.h"

class LckDataSet;

class TDrawTask : public ApTask {
public:
    // Base: placed by the offset matrix (identity), or by the anchor, whose
    // user object is made before binding.
    TDrawTask(MlTask* parent, LckDataSet* set, int32_t number, IEffectAnchor* anchor = nullptr);
    ~TDrawTask() override;

    // Base variant, placed by a matrix source, an anchor or a node.
    static TDrawTask* Create(MlTask* parent, LckDataSet* set, int32_t number,
                             IMatrixSource* source);
    static TDrawTask* CreateWithOwner(MlTask* parent, LckDataSet* set, int32_t number,
                                      IEffectAnchor* anchor);
    static TDrawTask* CreateFromData(MlTask* parent, LckDataSet* set, int32_t number,
                                     INodeMatrixSource* source, int32_t node);
    static TDrawTask* CreateFromDataEx(MlTask* parent, LckDataSet* set, int32_t number,
                                       INodeMatrixSource* source, int32_t node,
                                       const QvMatrix& offset);
    // Fixed-matrix variant: placed at the stored matrix.
    static TDrawTask* CreateLinked(MlTask* parent, LckDataSet* set, int32_t number,
                                   const QvMatrix& matrix);
    // Endless variants.
    static TDrawTask* CreateLoop(MlTask* parent, LckDataSet* set, int32_t number);
    static TDrawTask* CreateLinkedEx(MlTask* parent, LckDataSet* set, int32_t number,
                                     IMatrixSource* source);
    static TDrawTask* CreateLinkedWithOwner(MlTask* parent, LckDataSet* set, int32_t number,
                                            IEffectAnchor* anchor);
    static TDrawTask* CreateLinkedFromData(MlTask* parent, LckDataSet* set, int32_t number,
                                           INodeMatrixSource* source, int32_t node);
    // Emitter variants: emitter `id` started with restart; the task ends when
    // it has died.
    static TDrawTask* CreateEmitter(MlTask* parent, LckDataSet* set, int32_t number, int32_t id);
    static TDrawTask* CreateEmitterEx(MlTask* parent, LckDataSet* set, int32_t number, int32_t id,
                                      IMatrixSource* source);
    static TDrawTask* CreateEmitterWithOwner(MlTask* parent, LckDataSet* set, int32_t number,
                                             int32_t id, IEffectAnchor* anchor);

    // Advances the effect, or kills the task once it has ended.
    void MainPost() override;
    void Draw() override;
    // The effect's per-frame emitter step.
    void Finish() override;
    // Releases the holder, then marks the task killed.
    void Kill() override;

    CEffectHolder* GetModelHolder() { return &m_holder; }

protected:
    // Whether the task should end this frame instead of advancing.
    virtual bool IsDone() { return m_holder.IsFinished() != 0; }

    CEffectHolder m_holder;
};

// Runs until its owner kills it.
class TDrawTaskEndless : public TDrawTask {
public:
    TDrawTaskEndless(MlTask* parent, LckDataSet* set, int32_t number,
                     IEffectAnchor* anchor = nullptr)
        : TDrawTask(parent, set, number, anchor) {}

protected:
    bool IsDone() override { return false; }
};

// Ends when its emitter has no live instance.
class TDrawTaskEmitter : public TDrawTask {
public:
    TDrawTaskEmitter(MlTask* parent, LckDataSet* set, int32_t number, int32_t id,
                     IEffectAnchor* anchor = nullptr);

protected:
    bool IsDone() override { return m_holder.IsEmitterAlive(m_emitterId) == 0; }

private:
    int32_t m_emitterId;
};

// Places its effect at a matrix it stores.
class TDrawTaskLinked : public TDrawTask, public IMatrixSource {
public:
    TDrawTaskLinked(MlTask* parent, LckDataSet* set, int32_t number, const QvMatrix& matrix);
    const QvMatrix* GetMatrix() override { return &m_matrix; }

private:
    QvMatrix m_matrix;
};
