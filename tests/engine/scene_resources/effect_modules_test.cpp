// The engine's effect-module registry: made once on the runtime heap, the
// runtime's default unless one was set before, gone with its destroy.
#include "engine/scene_resources/effect_modules.h"

#include <gtest/gtest.h>

#include "effects/runtime/module/lck_module_registry.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// The runtime is a member, so it exists before SetUp and outlives TearDown; the registry on its
// heap is therefore destroyed while the heap is still there.
class EffectModules : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.Ok()); }
    void TearDown() override {
        EffectModules_Destroy();
        // Clears the default as well, so that a test that stopped early leaves no pointer for the
        // next one.
        LckClearDefaultRegistry();
    }
    LckRuntimeScope m_runtime;
};

TEST_F(EffectModules, CreateMakesTheDefaultRegistryOnceAndDestroyForgetsIt) {
    EXPECT_EQ(EffectModules_Get(), nullptr);
    EffectModules_Create();
    LckModuleRegistry* registry = EffectModules_Get();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(LckDefaultRegistry(), registry);
    EXPECT_EQ(registry->GetTag(), PlMakeTag("LKMS"));
    EffectModules_Create();  // a second create keeps the first
    EXPECT_EQ(EffectModules_Get(), registry);

    EffectModules_Destroy();
    EXPECT_EQ(EffectModules_Get(), nullptr);
    EXPECT_EQ(LckDefaultRegistry(), nullptr);
}

// Create must not displace a default it finds, and Destroy must forget the default only when it is
// the engine's own registry.
TEST_F(EffectModules, ADefaultSetBeforeStaysTheDefault) {
    LckModuleRegistry* earlier = new LckModuleRegistry;
    ASSERT_NE(earlier, nullptr);
    ASSERT_EQ(LckSetDefaultRegistry(earlier), 1);
    EffectModules_Create();
    ASSERT_NE(EffectModules_Get(), nullptr);
    EXPECT_EQ(LckDefaultRegistry(), earlier);
    EffectModules_Destroy();
    EXPECT_EQ(LckDefaultRegistry(), earlier);
    // The default is cleared before the delete, otherwise it would point to freed memory.
    LckClearDefaultRegistry();
    delete earlier;
}

// Uses no fixture, so there is no runtime heap: Create has to give up quietly, and Destroy must
// accept that nothing was made.
TEST(EffectModulesWithoutRuntime, CreateMakesNothingAndGetAnswersNull) {
    EffectModules_Create();
    EXPECT_EQ(EffectModules_Get(), nullptr);
    EffectModules_Destroy();
}

// The first letter sits in the highest byte: D is 0x44 and K, the last, is 0x4B.
TEST(BufferDataBlockTypeId, AnswersDblkInReadingOrder) {
    EXPECT_EQ(Buffer::DataBlockTypeId(), 0x44424C4Bu);
}

}  // namespace
