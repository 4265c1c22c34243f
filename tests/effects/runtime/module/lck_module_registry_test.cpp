// The module registry and the default registry.
#include "effects/runtime/module/lck_module_registry.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/base/heap/lck_heap.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// Checks how module factories are registered by id, looked up again, and shared through one
// default registry. Insert takes a factory and a function that yields its id; Find returns the
// factory or null. The two factories are never called and serve only as distinct pointers to
// compare. Tests that insert need a runtime scope first, since the registry's nodes come from the
// runtime heap.
LckModule* FactoryA(LckEffectContext*, LckEmitterContext*, LckRenderSlot*) { return nullptr; }
LckModule* FactoryB(LckEffectContext*, LckEmitterContext*, LckRenderSlot*) { return nullptr; }
uint32_t Id2() { return 2; }
uint32_t Id7() { return 7; }  // the same bucket as 2
uint32_t Id12() { return 12; }

TEST(LckModuleRegistryTest, AnIdRegistersOnceAndTheFirstFactoryIsFound) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    LckModuleRegistry* registry = new LckModuleRegistry;
    ASSERT_NE(registry, nullptr);
    const uint32_t tag = registry->GetTag();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tag), 4), "LKMS");
    EXPECT_EQ(registry->Insert(FactoryA, Id7), 1);
    EXPECT_EQ(registry->Insert(FactoryB, Id7), 0);
    // A null factory is refused and leaves no entry, so id 2 is still free to register afterwards.
    EXPECT_EQ(registry->Insert(nullptr, Id2), 0);
    EXPECT_EQ(registry->Find(2), nullptr);
    EXPECT_EQ(registry->Insert(FactoryB, Id2), 1);
    EXPECT_EQ(registry->Insert(FactoryB, Id12), 1);
    EXPECT_EQ(registry->Find(7), FactoryA);
    EXPECT_EQ(registry->Find(2), FactoryB);
    EXPECT_EQ(registry->Find(12), FactoryB);
    // 17 continues the step of five from 2, 7 and 12 but was never registered, so sharing a bucket
    // must not be enough for a match.
    EXPECT_EQ(registry->Find(17), nullptr);
    delete registry;  // frees its nodes to the runtime heap
}

TEST(LckModuleRegistryTest, AnEmptyRegistryFindsNothing) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    LckModuleRegistry registry;
    for (uint32_t id : {0u, 1u, 4u, 5u, 101u, 0xFFFFFFFFu}) EXPECT_EQ(registry.Find(id), nullptr) << id;
}

TEST(LckModuleRegistryTest, AFailedNodeAllocationStillAnswersOne) {
    LckRuntimeScope runtime(64 * 1024);
    ASSERT_TRUE(runtime.Ok());
    LckModuleRegistry registry;
    std::vector<void*> filler;
    // Large blocks use up the heap quickly, then 16-byte ones fill the gaps that are left, so the
    // registry's node can't be allocated.
    for (void* p; (p = LckHeapAlloc(256, 0)) != nullptr;) filler.push_back(p);
    for (void* p; (p = LckHeapAlloc(16, 0)) != nullptr;) filler.push_back(p);
    // The answer is 1 even though nothing was stored; only Find reveals the failure.
    EXPECT_EQ(registry.Insert(FactoryA, Id7), 1);
    EXPECT_EQ(registry.Find(7), nullptr);
    for (void* p : filler) LckHeapFree(p, 0);
    // With memory back, the same id is accepted, which shows the failed attempt left nothing
    // behind.
    EXPECT_EQ(registry.Insert(FactoryA, Id7), 1);
    EXPECT_EQ(registry.Find(7), FactoryA);
}

TEST(LckModuleRegistryTest, TheFirstDefaultRegistryStays) {
    LckModuleRegistry first, second;
    // The default outlives a single test, so it is cleared first to start from a known state.
    LckClearDefaultRegistry();
    EXPECT_EQ(LckDefaultRegistry(), nullptr);
    EXPECT_EQ(LckSetDefaultRegistry(&first), 1);
    EXPECT_EQ(LckSetDefaultRegistry(&second), 0);
    EXPECT_EQ(LckDefaultRegistry(), &first);
    LckClearDefaultRegistry();
    EXPECT_EQ(LckSetDefaultRegistry(&second), 1);
    EXPECT_EQ(LckDefaultRegistry(), &second);
    // Both registries are locals, so the default must not keep pointing at one after the test
    // returns.
    LckClearDefaultRegistry();
}

}  // namespace
