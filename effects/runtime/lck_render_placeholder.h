// Stands in for the effect runtime's renderer registry until the runtime is
// built: what the draw contexts and the render queue use of it. Effect
// packets draw nothing.
#pragma once

#include <cstdint>

#include "effects/runtime/object/lck_object.h"
#include "effects/runtime/view/lck_view.h"

class HyRenderQueue;

// The renderer registry: its slot 4 is the one render queue.
struct LckRendererRegistry {
    void* slots[4] = {nullptr, nullptr, nullptr, nullptr};
    HyRenderQueue* queue = nullptr;
};

constexpr int32_t LCK_RENDER_QUEUE_CAPACITY = 4096;

// The registry, made on first use; its queue is made on the runtime heap once
// the runtime has started (null before).
LckRendererRegistry* LckRendererRegistryGet();
// Deletes the registry and its queue (the runtime heap current).
void LckRendererRegistryRelease();

// The effect runtime's draw hook for an effect packet: would add the effect's
// draw leaves to the queue; draws nothing here.
void LckDrawHookRun(void* packet);
