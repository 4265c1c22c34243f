// Stands in for the stage's light and fog controllers until they are built.
#include "game/stage/light_fog_placeholder.h"

void TLight::SetLightParam(int32_t, int32_t, float, float, float) {}

void TFogCtrl::ApplyToPass(int32_t, int32_t) {}
