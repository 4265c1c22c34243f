// A task that shows one sprite of a list: it draws in its Draw hook and
// advances in its Finish hook, so each frame shows the state evaluated the
// frame before. It never owns the sprite.
#pragma once

#include "framework/task/task.h"
#include "game/sprite/list/spr_pair.h"
#include "graphics/lib/math/qv_matrix.h"

class TSprDisp : public ApTask {
public:
    // matrix null: the identity.
    TSprDisp(MlTask* parent, const SSprPair* pair, const QvMatrix* matrix);
    // Null when memory runs out.
    static TSprDisp* Create(MlTask* parent, const SSprPair* pair, const QvMatrix* matrix);

    // In the sprite pass with the task's matrix.
    void Draw() override;
    // TickLife at rate 1.0, then evaluates.
    void Finish() override;

    const SSprPair& GetPair() const { return m_pair; }

private:
    SSprPair m_pair;
    QvMatrix m_matrix;
};
