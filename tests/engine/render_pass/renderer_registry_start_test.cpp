// The game's start-up makes the resource-type and renderer registries with
// the render queue and registers them; the release removes them.
#include <gtest/gtest.h>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "tests/engine/game_frame_fixture.h"

namespace {

using RendererRegistryStartTest = GameFrameTest;

TEST_F(RendererRegistryStartTest, StartUpMakesTheRegistriesAndReleaseRemovesThem) {
    LckRendererRegistry* registry = LckRendererRegistryGet();
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(registry->queue, nullptr);
    EXPECT_NE(LckSystemGet(), nullptr);
    Frame();
    EndFrame();

    AppReleaseDeviceObjects();
    m_started = false;
    EXPECT_EQ(LckRendererRegistryGet(), nullptr);
    EXPECT_EQ(LckSystemGet(), nullptr);
}

}  // namespace
