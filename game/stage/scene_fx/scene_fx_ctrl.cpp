// The scene-effect parameter task.
#include "game/stage/scene_fx/scene_fx_ctrl.h"

#include "engine/scene_fx/scene_fx.h"
#include "game/stage/scene/scene_table.h"

TSceneFxCtrl* TSceneFxCtrl::Create(MlTask* parent) { return new TSceneFxCtrl(parent); }

// A stage without records returns early, so both sets keep what an earlier stage put there.
void TSceneFxCtrl::SetFromStage(TSceneFxCtrl*, int32_t stage) {
    const StageShadowColours* records = StageGetShadowColours(stage);
    if (records == nullptr) return;
    for (int32_t n = 0; n < 2; ++n) {
        const float* r = records->colour[n];
        // The four floats of record n go unchanged into set n.
        SceneFx_SetParam(n, r[0], r[1], r[2], r[3], 0);
    }
}
