// The effect-module registry of the engine: made at start-up on the effect
// runtime's heap with every module factory, and the runtime's default
// registry from then on, so that every bound effect can make its modules.
#pragma once

#include <cstdint>

class LckModuleRegistry;

// Makes the registry, registers the module factories and sets it as the
// runtime's default (nothing when a default is set already). Nothing when
// the registry exists or the runtime heap has no room.
void EffectModules_Create();
// Deletes the registry; the runtime's default is cleared when it is this one.
void EffectModules_Destroy();
// The registry, or null before EffectModules_Create.
LckModuleRegistry* EffectModules_Get();

namespace Buffer {
// The type id of the 2-D animation data blocks: "DBLK" (0x44424C4B).
uint32_t DataBlockTypeId();
}  // namespace Buffer
