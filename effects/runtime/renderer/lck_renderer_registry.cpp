#include "effects/runtime/renderer/lck_renderer_registry.h"

#include <GL/gl.h>

#include "graphics/objects/render_queue/hy_render_queue.h"

namespace {

LckRendererRegistry* g_currentRendererRegistry = nullptr;

}  // namespace

LckRendererRegistry::LckRendererRegistry(int32_t capacity) {
    m_tag = PlMakeTag("SSGS");
    if (capacity != 0) queue = new HyRenderQueue(capacity);
    m_flags = uint16_t(m_flags & ~0x3u);
}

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
    if (g_currentRendererRegistry != nullptr) return 0;
    g_currentRendererRegistry = registry;
    return 1;
}

LckRendererRegistry* LckRendererRegistryGet() { return g_currentRendererRegistry; }

void LckRendererRegistryClear() { g_currentRendererRegistry = nullptr; }

void LckClearDepth() {
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
}
