// The engine's effect instance for game code: an effect instance of the
// runtime (base step 1.0) placed, advanced and queued into the current
// draw context.
#pragma once

#include <cstdint>

#include "effects/runtime/effect/lck_effect.h"

class CSceneEffect : public LckEffect {
public:
    CSceneEffect();
    ~CSceneEffect() override;

    // Binds effect `index` of the data set (LckEffect::Bind).
    int32_t Bind(LckDataSet* set, uint32_t index, LckNode* user, LckModuleRegistry* registry);
    // Copies the matrix into the placement. It restarts nothing: a restart
    // at every placement would replay the effect each frame.
    void SetMatrix(const LckMatrix* matrix);
    // Queues the instance as an effect packet of the current draw context.
    void Draw();
    void Advance(float step);
};
