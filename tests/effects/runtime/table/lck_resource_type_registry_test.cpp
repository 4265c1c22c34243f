// The resource-type registry: buckets by tag, duplicates refused, the first
// match found, nodes freed with the registry.
#include "effects/runtime/table/lck_resource_type_registry.h"

#include <gtest/gtest.h>

#include "effects/base/heap/lck_heap.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

constexpr uint32_t ResourceTypeTag(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

LckElement* MakeFactoryA(const LckResourceRecord*) { return nullptr; }
LckElement* MakeFactoryB(const LckResourceRecord*) { return nullptr; }
uint32_t DdsTagGetter() { return ResourceTypeTag("DDS "); }
uint32_t DdmTagGetter() { return ResourceTypeTag("DDM "); }
// Same bucket as "DDS " (tag mod 5).
uint32_t TagNextInBucket() { return ResourceTypeTag("DDS ") + 5; }

TEST(LckResourceTypeRegistryTest, InsertAndFind) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    auto* registry = new LckResourceTypeRegistry;
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->GetTag(), PlMakeTag("SSES"));
    EXPECT_EQ(registry->Find(ResourceTypeTag("DDS ")), nullptr);
    EXPECT_EQ(registry->Insert(MakeFactoryA, DdsTagGetter), 1);
    EXPECT_EQ(registry->Insert(MakeFactoryB, DdsTagGetter), 0);  // the tag is taken
    EXPECT_EQ(registry->Insert(nullptr, DdmTagGetter), 0);
    EXPECT_EQ(registry->Insert(MakeFactoryB, TagNextInBucket), 1);
    EXPECT_EQ(registry->Insert(MakeFactoryB, DdmTagGetter), 1);
    EXPECT_EQ(registry->Find(ResourceTypeTag("DDS ")), &MakeFactoryA);
    EXPECT_EQ(registry->Find(ResourceTypeTag("DDS ") + 5), &MakeFactoryB);
    EXPECT_EQ(registry->Find(ResourceTypeTag("DDM ")), &MakeFactoryB);
    EXPECT_EQ(registry->Find(ResourceTypeTag("QKIF")), nullptr);
    delete registry;
}

TEST(LckResourceTypeRegistryTest, AFailedNodeStillAnswersOne) {
    // On the stack, before start-up: no node can be had.
    LckResourceTypeRegistry registry;
    EXPECT_EQ(registry.Insert(MakeFactoryA, DdsTagGetter), 1);
    EXPECT_EQ(registry.Find(ResourceTypeTag("DDS ")), nullptr);
}

}  // namespace
