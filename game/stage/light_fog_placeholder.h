// Stands in for the stage's light and fog controllers until they are built:
// applying a light set or a fog set to a pass does nothing yet.
#pragma once

#include <cstdint>

class TLight {
public:
    // Would apply light set `set` to the pass for a thing at (x, y, z).
    void SetLightParam(int32_t pass, int32_t set, float x, float y, float z);
};

class TFogCtrl {
public:
    // Would apply fog set `set` to the pass.
    void ApplyToPass(int32_t pass, int32_t set);
};
