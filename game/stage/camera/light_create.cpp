// The stage light task's factory, kept with the camera code.
#include "game/stage/light/light_task.h"

TLight* TLight::Create(MlTask* parent) { return new TLight(parent); }
