// Stands in for the stage's light and fog controllers until they are built:
// the light is a task under its parent; both only hand light and fog sets on
// to the engine's light and fog sets.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TLight : public ApTask {
public:
    explicit TLight(MlTask* parent) : ApTask(parent) {}
    // Allocates the zero-filled light task under the parent; null when the
    // allocation fails.
    static TLight* Create(MlTask* parent);
    // Applies light set `set` to the pass for a thing at (x, y, z).
    void SetLightParam(int32_t pass, int32_t set, float x, float y, float z);
    // A light flash of the light set in the direction (three floats):
    // recorded only.
    void SetChannel(int32_t mode, int32_t set, const float* direction);
};

// The last SetChannel call and the number of calls (tests).
struct TLightChannelCall {
    int32_t mode;
    int32_t set;
    float direction[3];
};
const TLightChannelCall& PlaceholderLastLightChannel();
int32_t PlaceholderLightChannelCount();

class TFogCtrl {
public:
    // Applies fog set `set` to the pass.
    void ApplyToPass(int32_t pass, int32_t set);
};
