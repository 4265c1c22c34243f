// The scene-effect parameter task of a fight: the stage's two scene-effect
// parameter sets.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TSceneFxCtrl : public ApTask {
public:
    explicit TSceneFxCtrl(MlTask* parent) : ApTask(parent) {}
    static TSceneFxCtrl* Create(MlTask* parent);
    // Sets 0 and 1 from the stage's two 16-byte records (word 4 of the
    // stage table), mode 0; nothing for a stage without them.
    static void SetFromStage(TSceneFxCtrl* task, int32_t stage);
};
