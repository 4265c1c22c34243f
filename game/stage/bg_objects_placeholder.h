// Placeholder for the background objects until they land: the stage's
// object set (created for a stage number, re-seeded when the background
// stops its objects) and the shot-mark watchers, one per gun-hit collider.
// Neither creates or draws anything.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CHitCollider;

class TBGObjSet : public ApTask {
public:
    static TBGObjSet* Create(MlTask* parent, int32_t stageKind);
    TBGObjSet(MlTask* parent, int32_t stageKind) : ApTask(parent), m_stageKind(stageKind) {}
    static void Reseed(TBGObjSet* set);

    int32_t GetStageKind() const { return m_stageKind; }
    // Re-seeds so far (tests).
    int32_t GetReseedCount() const { return m_reseeds; }

private:
    int32_t m_stageKind;
    int32_t m_reseeds = 0;
};

class TBGHitMarks : public ApTask {
public:
    static TBGHitMarks* Create(MlTask* parent, CHitCollider* collider);
    TBGHitMarks(MlTask* parent, CHitCollider* collider) : ApTask(parent), m_collider(collider) {}
    CHitCollider* GetCollider() const { return m_collider; }

private:
    CHitCollider* m_collider;
};
