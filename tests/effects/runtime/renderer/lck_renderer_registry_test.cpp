// The renderer registry: buckets by kind % 5, the first registration kept,
// the current registry and what it gives the object layer, and the
// registration's hooks and pointers.
#include "effects/runtime/renderer/lck_renderer_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/node/lck_node.h"
#include "effects/runtime/context/lck_frame_callback.h"
#include "effects/runtime/effect/lck_draw_hook.h"
#include "effects/runtime/prim/lck_prim_state.h"
#include "effects/runtime/renderer/lck_register_renderers.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "graphics/objects/render_queue/hy_effect_drawing.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// Neither factory is called here; two different functions are needed only to tell by address which
// registration was kept.
LckNode* RendererFactoryA() { return nullptr; }
LckNode* RendererFactoryB() { return nullptr; }

// Insert learns the kind from a getter without parameters, so the tests hand the kind over through
// this global and count the calls beside it.
uint32_t g_kindToRegister = 0;
int g_kindGetterCalls = 0;
uint32_t KindGetter() {
    ++g_kindGetterCalls;
    return g_kindToRegister;
}

// The global must be set before Insert, which calls the getter. The result is 1 when the factory
// was added and 0 when it was refused.
int32_t Register(LckRendererRegistry* registry, LckRendererFactory factory, uint32_t kind) {
    g_kindToRegister = kind;
    return registry->Insert(factory, KindGetter);
}

TEST(LckRendererRegistryTest, KindsInBucketsFirstRegistrationStays) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    LckRendererRegistry registry(0);
    const uint32_t tag = registry.GetTag();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tag), 4), "SSGS");
    EXPECT_EQ(registry.queue, nullptr) << "no queue for capacity 0";

    struct Case {
        uint32_t kind;
        int32_t bucket;
    };
    // Kinds 0 and 5 both leave remainder 0 and share a bucket, so finding 5 means walking past or
    // before another entry. Kind 8 goes to bucket 8 % 5 = 3.
    const Case cases[] = {{0, 0}, {5, 0}, {8, 3}, {7, 2}, {4, 4}};
    for (const Case& c : cases) {
        g_kindGetterCalls = 0;
        EXPECT_EQ(Register(&registry, RendererFactoryA, c.kind), 1) << c.kind;
        // Because Insert asks more than once, a getter has to give the same kind each time.
        EXPECT_EQ(g_kindGetterCalls, 2) << "the kind getter is asked twice";
        EXPECT_EQ(registry.BucketOf(c.kind), c.bucket) << c.kind;
    }
    // A kind that is already present is refused, and the lookup still gives the first factory.
    EXPECT_EQ(Register(&registry, RendererFactoryB, 5), 0);
    EXPECT_EQ(registry.Find(5), RendererFactoryA);
    EXPECT_EQ(Register(&registry, nullptr, 9), 0);
    EXPECT_EQ(registry.Find(9), nullptr);
    EXPECT_EQ(registry.Find(10), nullptr) << "bucket 0 walked to its end";
}

TEST(LckRendererRegistryTest, QueueMadeForACapacity) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    LckRendererRegistry* registry = new LckRendererRegistry(16);
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(registry->queue, nullptr);
    delete registry;
}

TEST(LckRendererRegistryTest, CurrentRegistrySetOnlyWhenNoneIs) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    // Setting a registry works only while none is current, so the one installed by the runtime
    // scope is remembered, cleared, and put back at the end.
    LckRendererRegistry* scoped = LckRendererRegistryGet();
    LckRendererRegistryClear();
    LckRendererRegistry a(0), b(0);
    EXPECT_EQ(LckRendererRegistrySet(&a), 1);
    EXPECT_EQ(LckRendererRegistrySet(&b), 0);
    EXPECT_EQ(LckRendererRegistryGet(), &a);
    // The clear does two things: it drops the pointer to the local registry before that goes out
    // of scope, and it empties the slot so that the scope's registry can be set again.
    LckRendererRegistryClear();
    EXPECT_EQ(LckRendererRegistryGet(), nullptr);
    LckRendererRegistrySet(scoped);
}

TEST(LckRendererRegistryTest, TheCurrentRegistryGivesTheObjectLayerItsEffectDrawing) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    LckRendererRegistry* scoped = LckRendererRegistryGet();
    LckRendererRegistryClear();
    EXPECT_EQ(HyGetEffectDrawing().queue, nullptr);
    EXPECT_EQ(HyGetEffectDrawing().drawPacket, nullptr);
    EXPECT_EQ(HyGetEffectDrawing().drawingBegins, nullptr);

    // A capacity above 0 is needed here. With 0 the queue would be null, and the checks could not
    // tell a set registry from a cleared one.
    LckRendererRegistry a(16), b(16);
    ASSERT_EQ(LckRendererRegistrySet(&a), 1);
    EXPECT_EQ(HyGetEffectDrawing().queue, a.queue);
    EXPECT_EQ(HyGetEffectDrawing().drawPacket, &LckDrawHookRun);
    EXPECT_EQ(HyGetEffectDrawing().drawingBegins, &LckSetDebugDraw);
    EXPECT_EQ(LckRendererRegistrySet(&b), 0);
    EXPECT_EQ(HyGetEffectDrawing().queue, a.queue) << "a refused registry changes nothing";

    LckRendererRegistryClear();
    EXPECT_EQ(HyGetEffectDrawing().queue, nullptr);
    EXPECT_EQ(HyGetEffectDrawing().drawPacket, nullptr);
    EXPECT_EQ(HyGetEffectDrawing().drawingBegins, nullptr);
    LckRendererRegistrySet(scoped);
}

int g_otherHookCalls = 0;
void OtherFrameHook(int32_t) { ++g_otherHookCalls; }

TEST(LckRendererRegistryTest, RegistrationSetsAndUnregistrationClears) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    LckRendererRegistry* scoped = LckRendererRegistryGet();
    LckRendererRegistryClear();
    // The system pointer is kept back and cleared just like the registry, so that the registration
    // below starts with both empty.
    void* system = LckSystemGet();
    LckSystemClear();

    LckResourceTypeRegistry types;
    LckRendererRegistry renderers(0);
    EXPECT_EQ(LckRegisterRenderers(&types, &renderers), 1);
    EXPECT_EQ(LckSystemGet(), &types);
    EXPECT_EQ(LckRendererRegistryGet(), &renderers);
    for (const char* tag : {"QKIF", "DDM ", "DDS "}) {
        // Resource types are looked up by a key with the first character in the highest byte, so
        // "DDM " becomes 0x44444D20. The node tags further down are instead compared in the order
        // of their bytes in memory.
        const uint32_t key = uint32_t(tag[0]) << 24 | uint32_t(tag[1]) << 16 | uint32_t(tag[2]) << 8 | uint32_t(tag[3]);
        EXPECT_NE(types.Find(key), nullptr) << tag;
    }
    const struct {
        uint32_t kind;
        const char* tag;
    } kinds[] = {{LCK_RENDERER_MODEL, "SBOB"},
                 {LCK_RENDERER_CAMERA, "SBCM"},
                 {LCK_RENDERER_QUAD, "SBPM"},
                 {LCK_RENDERER_LIGHT, "SBLT"}};
    for (const auto& k : kinds) {
        LckRendererFactory factory = renderers.Find(k.kind);
        ASSERT_NE(factory, nullptr) << k.kind;
        // The factory hands over a new node that the caller owns, hence the delete at the end of
        // each round.
        LckNode* node = factory();
        ASSERT_NE(node, nullptr) << k.kind;
        const uint32_t tag = node->GetTag();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tag), 4), k.tag);
        delete node;
    }
    EXPECT_EQ(renderers.Find(LCK_RENDERER_SPRITE_SCENE), nullptr) << "kind 4 is the engine's";

    // The registration's hook comes first and marks the primitive state
    // lost before each emitter.
    LckAddFrameCallback(OtherFrameHook);
    g_otherHookCalls = 0;
    LckRunFrameCallback(0);
    // The added hook stays uncalled because this run reaches the registration's hook, which is the
    // first; its effect is the nonzero debug draw value checked next.
    EXPECT_EQ(g_otherHookCalls, 0);
    EXPECT_NE(LckGetDebugDraw(), 0u);

    // This clears both global pointers while the local registries they refer to still exist.
    EXPECT_EQ(LckUnregisterRenderers(), 1);
    EXPECT_EQ(LckSystemGet(), nullptr);
    EXPECT_EQ(LckRendererRegistryGet(), nullptr);
    g_otherHookCalls = 0;
    LckRunFrameCallback(0);
    // Had only the registration's own hook been removed, OtherFrameHook would now be the first and
    // would have been counted.
    EXPECT_EQ(g_otherHookCalls, 0) << "every hook removed";

    // Both slots are empty after the unregistration, so the remembered values can be set without
    // another clear.
    LckSystemSet(system);
    LckRendererRegistrySet(scoped);
}

}  // namespace
