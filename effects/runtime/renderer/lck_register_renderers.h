// The runtime's registration at start-up: the resource-type registry as the
// system pointer, the current renderer registry, the renderer kinds the
// runtime makes itself, and the per-emitter hook that marks the debug
// drawing's state lost.
#pragma once

#include <cstdint>

class LckResourceTypeRegistry;
class LckRendererRegistry;

// 1 always.
int32_t LckRegisterRenderers(LckResourceTypeRegistry* resourceTypes, LckRendererRegistry* renderers);
// Removes every per-emitter hook, forgets the current renderer registry and
// the system pointer; the registries stay with their owner. 1 always.
int32_t LckUnregisterRenderers();
