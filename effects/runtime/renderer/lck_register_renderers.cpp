#include "effects/runtime/renderer/lck_register_renderers.h"

#include "effects/runtime/context/lck_frame_callback.h"
#include "effects/runtime/lck_heap.h"
#include "effects/runtime/prim/lck_prim_state.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/table/lck_resource_type_registry.h"

namespace {

// Before each emitter: the primitive layer applies its state again.
void RendererDebugDrawHook(int32_t) { LckSetDebugDraw(); }

}  // namespace

int32_t LckRegisterRenderers(LckResourceTypeRegistry* resourceTypes, LckRendererRegistry* renderers) {
    LckSystemSet(resourceTypes);
    LckRendererRegistrySet(renderers);
    LckAddFrameCallback(RendererDebugDrawHook);
    return 1;
}

int32_t LckUnregisterRenderers() {
    LckRemoveFrameCallback(nullptr);
    LckRendererRegistryClear();
    LckSystemClear();
    return 1;
}
