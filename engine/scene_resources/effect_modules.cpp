/*
 * Owns the single effect-module registry and ties its lifetime to the effect runtime's default
 * registry. Creation fills the registry before publishing it, and destruction withdraws it before
 * deleting it.
 */
#include "engine/scene_resources/effect_modules.h"

#include "effects/modules/catalogue/lck_module_catalogue.h"
#include "effects/runtime/module/lck_module_registry.h"
#include "effects/runtime/table/lck_element.h"

namespace {

LckModuleRegistry* g_moduleRegistry = nullptr;

}  // namespace

void EffectModules_Create() {
    if (g_moduleRegistry != nullptr) return;
    g_moduleRegistry = new LckModuleRegistry;
    // The pointer stays null on failure, so a later call can try again.
    if (g_moduleRegistry == nullptr) return;
    EffectModules_RegisterAll(g_moduleRegistry);
    LckSetDefaultRegistry(g_moduleRegistry);
}

void EffectModules_Destroy() {
    if (g_moduleRegistry == nullptr) return;
    // Bound effects must not find a deleted registry as the default.
    if (LckDefaultRegistry() == g_moduleRegistry) LckClearDefaultRegistry();
    delete g_moduleRegistry;
    g_moduleRegistry = nullptr;
}

LckModuleRegistry* EffectModules_Get() { return g_moduleRegistry; }

uint32_t Buffer::DataBlockTypeId() { return LckTypeKey("DBLK"); }
