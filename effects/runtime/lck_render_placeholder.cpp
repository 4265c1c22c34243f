// Stands in for the effect runtime's renderer registry.
#include "effects/runtime/lck_render_placeholder.h"

#include <new>

#include "graphics/objects/render_queue/hy_render_queue.h"

namespace {

LckRendererRegistry* g_registry = nullptr;

}  // namespace

LckRendererRegistry* LckRendererRegistryGet() {
    if (g_registry == nullptr) g_registry = new (std::nothrow) LckRendererRegistry;
    if (g_registry != nullptr && g_registry->queue == nullptr) {
        g_registry->queue = new HyRenderQueue(LCK_RENDER_QUEUE_CAPACITY);
    }
    return g_registry;
}

void LckRendererRegistryRelease() {
    if (g_registry != nullptr) {
        delete g_registry->queue;
        delete g_registry;
        g_registry = nullptr;
    }
}

void LckDrawHookRun(void*) {}
