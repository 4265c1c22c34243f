/*
 * Maps renderer kinds to node factories and keeps one registry as the current one. Making a
 * registry current also hands its render queue and the two drawing callbacks to the object layer;
 * clearing takes them back.
 */
#include "effects/runtime/renderer/lck_renderer_registry.h"

#include "effects/runtime/effect/lck_draw_hook.h"
#include "effects/runtime/prim/lck_prim_state.h"
#include "graphics/objects/render_queue/hy_effect_drawing.h"
#include "graphics/objects/render_queue/hy_render_queue.h"

namespace {

LckRendererRegistry* g_currentRendererRegistry = nullptr;

}  // namespace

LckRendererRegistry::LckRendererRegistry(int32_t capacity) {
    m_tag = PlMakeTag("SSGS");
    if (capacity != 0) queue = new HyRenderQueue(capacity);
    m_flags = uint16_t(m_flags & ~0x3u);
}

// Clear the current registry before destroying it, as neither the global pointer nor the queue
// handed out is reset here.
LckRendererRegistry::~LckRendererRegistry() { delete queue; }

int32_t LckRendererRegistry::Insert(LckRendererFactory factory, LckRendererKindGetter getKind) {
    if (factory == nullptr || getKind == nullptr) return 0;
    if (FindEntry(getKind()) != nullptr) return 0;
    return InsertEntry(reinterpret_cast<void*>(factory), getKind());
}

LckRendererFactory LckRendererRegistry::Find(uint32_t kind) const {
    return reinterpret_cast<LckRendererFactory>(FindEntry(kind));
}

int32_t LckRendererRegistrySet(LckRendererRegistry* registry) {
    // A current registry is not replaced, not even by itself; LckRendererRegistryClear must come
    // first. Null is accepted when none is current and hands over an empty drawing.
    if (g_currentRendererRegistry != nullptr) return 0;
    g_currentRendererRegistry = registry;
    HyEffectDrawing drawing;
    if (registry != nullptr) drawing = {registry->queue, LckDrawHookRun, LckSetDebugDraw};
    HySetEffectDrawing(drawing);
    return 1;
}

LckRendererRegistry* LckRendererRegistryGet() { return g_currentRendererRegistry; }

void LckRendererRegistryClear() {
    g_currentRendererRegistry = nullptr;
    HySetEffectDrawing({});
}
