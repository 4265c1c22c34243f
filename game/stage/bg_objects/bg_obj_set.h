// The background-object set of a stage: made by the background control for
// its stage kind, it creates the stage's objects as its children at once, so
// that killing the set removes them. On the ship it also holds the random
// lightning.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TBGObjThunder;

class TBGObjSet : public ApTask {
public:
    static TBGObjSet* Create(MlTask* parent, int32_t stageKind);
    TBGObjSet(MlTask* parent, int32_t stageKind);
    // Re-seeds the lightning's generator (nothing without a set or lightning).
    static void Reseed(TBGObjSet* set);

    void Main() override;
    void Finish() override;

    int32_t GetStageKind() const { return m_stageKind; }
    int32_t GetState() const { return m_state; }
    int32_t GetFrameCount() const { return m_frames; }
    TBGObjThunder* GetThunder() const { return m_thunder; }

private:
    void CreateBoss();
    void CreateFactory();
    void CreateShip();

    int32_t m_state = 0;
    int32_t m_frames = 0;
    TBGObjThunder* m_thunder = nullptr;
    int32_t m_stageKind;
};
