// Stands in for the effect runtime's views and renderer registry.
#include "effects/runtime/lck_render_placeholder.h"

#include <cstring>
#include <new>

#include "graphics/objects/render_queue/hy_render_queue.h"

namespace {

LckView* g_currentView = nullptr;
LckRendererRegistry* g_registry = nullptr;
uint32_t g_debugDraw = 0;

void Identity(float m[16]) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

}  // namespace

void LckCamera::GetEye(float out[4]) const { std::memcpy(out, eye, sizeof eye); }

void LckCamera::GetTarget(float out[4]) const { std::memcpy(out, target, sizeof target); }

LckView::LckView(int32_t capacity, int32_t lightCount) {
    (void)capacity;
    (void)lightCount;
    Identity(viewMatrix);
    Identity(projection);
}

LckView* LckGetCurrentView() { return g_currentView; }

void LckSetCurrentView(LckView* view) { g_currentView = view; }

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

void LckSetDebugDraw() { g_debugDraw = 1; }

uint32_t LckGetDebugDraw() { return g_debugDraw; }
