// The fog task.
#include "game/stage/scene_fx/fog_ctrl.h"

#include "engine/light_fog/scene_fog.h"
#include "game/stage/scene/scene_table.h"

TFogCtrl* TFogCtrl::Create(MlTask* parent) { return new TFogCtrl(parent); }

void TFogCtrl::SetFromScene(TFogCtrl* task, int32_t scene) { SetFromStage(task, SceneGetStageNo(scene)); }

// The record starts zeroed, so a stage without an entry still goes through SetAll with on = 0 and
// overwrites the colour and distances of the previous stage.
void TFogCtrl::SetFromStage(TFogCtrl* task, int32_t stage) {
    const StageLightEntry* entry = StageGetLightEntry(stage);
    FogRecord record{};
    if (entry != nullptr) {
        record = {1, {entry->colour[0], entry->colour[1], entry->colour[2], entry->colour[3]}, entry->nearDist,
                  entry->farDist};
    }
    SetAll(task, record);
}

// Works on the engine's fog sets and not on the task, whose pointer is unused. Colour and
// distances are written even when the fog is off. The record's fourth colour value is not passed
// on.
void TFogCtrl::SetAll(TFogCtrl*, const FogRecord& record) {
    for (int32_t n = 0; n < 11; ++n) {
        SceneFog_Set(n, record.colour[0], record.colour[1], record.colour[2], record.start, record.end);
        if (record.on != 0) {
            SceneFog_Enable(n);
        } else {
            SceneFog_Disable(n);
        }
    }
}

void TFogCtrl::ApplyToPass(int32_t pass, int32_t set) { SceneFog_ApplyToPass(pass, set); }
