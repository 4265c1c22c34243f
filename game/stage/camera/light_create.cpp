// The stage light task's factory, kept with the camera code.
#include "game/stage/light_fog_placeholder.h"

TLight* TLight::Create(MlTask* parent) { return new TLight(parent); }
