// Stands in for the effect runtime's scene nodes and renderer registry until
// the runtime is built: what the draw contexts and the render queue use of
// them. Effect packets draw nothing.
#pragma once

#include <cstdint>

#include "effects/runtime/object/lck_object.h"
#include "effects/runtime/view/lck_view.h"

class HyRenderQueue;

// Scene-node base of draw packets and of the runtime's draw leaves.
class LckNode : public LckHeapObject {
public:
    LckNode() = default;
    ~LckNode() override = default;

    // Distance from the camera's eye; -1.0 here.
    virtual float GetCameraDistance(const LckCamera* camera) const;
    // Depth in front of the camera; -1.0 here. The render queue sorts by it.
    virtual float GetViewDepth(const LckCamera* camera) const;
    // pass: 0 immediate, 1 opaque part, 2 translucent part.
    virtual void Draw(int32_t pass);

    uint8_t renderClass = 1;  // render-queue pass bits
    uint32_t renderFlags = 0;
    int32_t drawOrder = 0;  // added to the queue priority
};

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
