// Stands in for the stage's light and fog controllers until they are built:
// they only hand light and fog sets on to the engine's light and fog sets.
#pragma once

#include <cstdint>

class TLight {
public:
    // Applies light set `set` to the pass for a thing at (x, y, z).
    void SetLightParam(int32_t pass, int32_t set, float x, float y, float z);
};

class TFogCtrl {
public:
    // Applies fog set `set` to the pass.
    void ApplyToPass(int32_t pass, int32_t set);
};
