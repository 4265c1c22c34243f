// The renderer registry (tag "SSGS"): the factory of each renderer kind
// (0 model, 4 2-D sprite scene, 5 camera, 7 light, 8 textured quad) in the
// five-bucket registry, bucket kind % 5, and the render queue the leaves
// queue their nodes in. One registry is current at a time.
#pragma once

#include <cstdint>

#include "effects/runtime/table/lck_tag_registry.h"

class HyRenderQueue;
class LckNode;

// A new node from the runtime heap, or null.
using LckRendererFactory = LckNode* (*)();
using LckRendererKindGetter = uint32_t (*)();

enum : uint32_t {
    LCK_RENDERER_MODEL = 0,
    LCK_RENDERER_SPRITE_SCENE = 4,
    LCK_RENDERER_CAMERA = 5,
    LCK_RENDERER_LIGHT = 7,
    LCK_RENDERER_QUAD = 8,
};

constexpr int32_t LCK_RENDER_QUEUE_CAPACITY = 4096;

class LckRendererRegistry : public LckTagRegistry {
public:
    // The render queue is made when capacity is not 0 (null when the heap
    // has no room).
    explicit LckRendererRegistry(int32_t capacity);
    ~LckRendererRegistry() override;

    // 0 for a null factory or a kind registered already (the first stays);
    // else the node is appended and 1 answered.
    int32_t Insert(LckRendererFactory factory, LckRendererKindGetter getKind);
    LckRendererFactory Find(uint32_t kind) const;

    HyRenderQueue* queue = nullptr;
};

// Makes registry current only when none is: 1, else 0. The registry made
// current gives the object layer its render queue, the effect packets' draw
// and the primitive layer's mark (HySetEffectDrawing); clearing takes them
// away.
int32_t LckRendererRegistrySet(LckRendererRegistry* registry);
LckRendererRegistry* LckRendererRegistryGet();
void LckRendererRegistryClear();
