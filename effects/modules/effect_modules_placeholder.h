// Stands in for the effect-module catalogue until it is built: the
// registration of the module factories, which inserts nothing yet.
#pragma once

class LckModuleRegistry;

// Inserts every module factory with its type-id getter; nothing here.
void EffectModules_RegisterAll(LckModuleRegistry* registry);
