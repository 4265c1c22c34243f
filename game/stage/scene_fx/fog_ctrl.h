// The fog task of a fight: the stage's fog record in all eleven fog sets.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

// On/off, colour r, g, b, a (0..1), start and end distance.
struct FogRecord {
    int32_t on;
    float colour[4];
    float start;
    float end;
};
static_assert(sizeof(FogRecord) == 7 * 4);

class TFogCtrl : public ApTask {
public:
    explicit TFogCtrl(MlTask* parent) : ApTask(parent) {}
    static TFogCtrl* Create(MlTask* parent);

    // The fog record of the scene's stage, or of a stage (word 7 of the
    // stage table; a stage without one switches the fog off).
    static void SetFromScene(TFogCtrl* task, int32_t scene);
    static void SetFromStage(TFogCtrl* task, int32_t stage);
    // The record into fog sets 0 to 10.
    static void SetAll(TFogCtrl* task, const FogRecord& record);
    // Applies fog set `set` to the pass.
    void ApplyToPass(int32_t pass, int32_t set);
};
