// Stands in for the effect-module catalogue's registration.
#include "effects/modules/effect_modules_placeholder.h"

void EffectModules_RegisterAll(LckModuleRegistry*) {}
