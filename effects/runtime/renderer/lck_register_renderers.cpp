/*
 * Connects the effect runtime to its two registries at start-up and disconnects it at shutdown.
 * Registration makes the given registries current, fills them with resource and node factories,
 * and adds a callback that resets the primitive layer's debug-draw state. Either registry may be
 * null, in which case its inserts are skipped.
 */
#include "effects/runtime/renderer/lck_register_renderers.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/context/lck_frame_callback.h"
#include "effects/runtime/model_node/lck_object_node.h"
#include "effects/runtime/prim/lck_prim_state.h"
#include "effects/runtime/renderer/lck_camera_node.h"
#include "effects/runtime/renderer/lck_light_node.h"
#include "effects/runtime/renderer/lck_quad_node.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/resource/lck_resource_factories.h"
#include "effects/runtime/table/lck_resource_type_registry.h"

namespace {

// Each factory is paired with a getter below, which the registry calls to learn the key. The
// sprite scene kind gets no factory here.
LckNode* ObjectNodeFactory() { return new LckObjectNode; }
LckNode* CameraNodeFactory() { return new LckCameraNode; }
LckNode* QuadNodeFactory() { return new LckQuadNode; }
LckNode* LightNodeFactory() { return new LckLightNode; }
uint32_t ObjectNodeKind() { return LCK_RENDERER_MODEL; }
uint32_t CameraNodeKind() { return LCK_RENDERER_CAMERA; }
uint32_t QuadNodeKind() { return LCK_RENDERER_QUAD; }
uint32_t LightNodeKind() { return LCK_RENDERER_LIGHT; }

// Before each emitter: the primitive layer applies its state again.
void RendererDebugDrawHook(int32_t) { LckSetDebugDraw(); }

}  // namespace

int32_t LckRegisterRenderers(LckResourceTypeRegistry* resourceTypes, LckRendererRegistry* renderers) {
    LckSystemSet(resourceTypes);
    if (resourceTypes != nullptr) {
        resourceTypes->Insert(LckChunkFileFactory, LckChunkFileTag);
        resourceTypes->Insert(LckDdmFactory, LckDdmTag);
        resourceTypes->Insert(LckDdsFactory, LckDdsTag);
    }
    // The answer is not looked at: when another registry is already current that one stays, yet
    // the kinds below still go into the one passed in.
    LckRendererRegistrySet(renderers);
    if (renderers != nullptr) {
        renderers->Insert(ObjectNodeFactory, ObjectNodeKind);
        renderers->Insert(CameraNodeFactory, CameraNodeKind);
        renderers->Insert(QuadNodeFactory, QuadNodeKind);
        renderers->Insert(LightNodeFactory, LightNodeKind);
    }
    LckAddFrameCallback(RendererDebugDrawHook);
    return 1;
}

int32_t LckUnregisterRenderers() {
    LckRemoveFrameCallback(nullptr);
    LckRendererRegistryClear();
    LckSystemClear();
    return 1;
}
