// The catalogue of effect-module types: the {factory, type-id getter} pair
// of every class of this library in the order the engine inserts them (ids 9
// and 21 twice, so 98 distinct types), the game-made types the game gives at
// its start-up, and the registration that walks both.
#pragma once

#include <cstdint>

#include "effects/runtime/module/lck_module_registry.h"

struct LckModuleCatalogueEntry {
    LckModuleFactory factory;
    LckModuleTypeIdGetter typeId;
};

constexpr uint32_t LCK_MODULE_CATALOGUE_SIZE = 100;
extern const LckModuleCatalogueEntry LckModuleCatalogue[LCK_MODULE_CATALOGUE_SIZE];

// The game-made module types (count pairs, kept by reference; null or 0:
// none), which the game gives before its module registry is made.
void EffectModules_SetGameModules(const LckModuleCatalogueEntry* entries, uint32_t count);

// Inserts every pair of the catalogue, in order, then the game-made ones.
void EffectModules_RegisterAll(LckModuleRegistry* registry);
