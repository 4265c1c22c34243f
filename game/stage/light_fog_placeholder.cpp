// Stands in for the stage's light and fog controllers until they are built.
#include "game/stage/light_fog_placeholder.h"

#include "engine/light_fog/light_mgr.h"
#include "engine/light_fog/scene_fog.h"

void TLight::SetLightParam(int32_t pass, int32_t set, float x, float y, float z) {
    LightMgr_ApplyToPass(pass, set, x, y, z);
}

void TFogCtrl::ApplyToPass(int32_t pass, int32_t set) { SceneFog_ApplyToPass(pass, set); }
