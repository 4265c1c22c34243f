// The catalogue of effect-module types: the {factory, type-id getter} pair
// of every registered class in the order the engine inserts them (ids 9 and
// 21 twice, so 104 distinct types), and the registration that walks it.
#pragma once

#include <cstdint>

#include "effects/runtime/module/lck_module_registry.h"

struct LckModuleCatalogueEntry {
    LckModuleFactory factory;
    LckModuleTypeIdGetter typeId;
};

constexpr uint32_t LCK_MODULE_CATALOGUE_SIZE = 106;
extern const LckModuleCatalogueEntry LckModuleCatalogue[LCK_MODULE_CATALOGUE_SIZE];

// Inserts every pair of the catalogue, in order.
void EffectModules_RegisterAll(LckModuleRegistry* registry);
