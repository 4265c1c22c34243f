#include "engine/shader_startup/std_shader_build.h"

#include <gtest/gtest.h>

#include <cstring>

#include "effects/base/table/lck_named_table.h"
#include "effects/runtime/model_node/lck_model_options.h"
#include "engine/shader_startup/shader_startup.h"
#include "engine/shader_startup/shader_state_lists.h"
#include "engine/shader_startup/std_shader_variants.h"
#include "framework/core/fake_clock.h"
#include "graphics/lib/shader/qv_shader_build.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tests/engine/shader_startup/primitive_counter.h"
#include "tests/engine/shader_startup/shader_files_fixture.h"
#include "tests/engine/shader_startup/step_budget_scope.h"
#include "tests/support/debug_capture.h"

namespace {

// Steps of exactly 18 keys unless a test sets a budget.
class StdShaderStartup : public ShaderFilesTest {
protected:
    void TearDown() override {
        Shader_Shutdown();
        ShaderFilesTest::TearDown();
    }
    StepBudgetScope m_exactSteps{0};
};

TEST_F(StdShaderStartup, InitSetsTheObjectLayerUpAndSharesTheSources) {
    WriteStdShader();
    DebugCapture capture(3);
    Shader_Init();
    EXPECT_TRUE(capture.Contains("STDSHADER SIZE " + std::to_string(StdShaderVertexText().size())));
    EXPECT_EQ(HyGetShaderBuildDeferred(), nullptr);
    EXPECT_EQ(HyStdShader_GetPrecompiled(), 1);
    EXPECT_EQ(HyStdShader_GetCompileEnabled(), 0);
    EXPECT_STREQ(HyStdShader_GetSourceDir(), "../fs/shader");
    EXPECT_STREQ(HyStdShader_GetCacheDir(), "../fs/compiledshader");
    EXPECT_EQ(HyGetShaderSet(), Shader_GetEngineSet());
    int32_t a = 0, b = 0;
    HyRenderModeGet(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(LckModelGetOptionPairs(), Shader_GetEffectStateList());
    EXPECT_EQ(qvShaderHasSources(), 1);
    // The first build made the library's own variants; the table waits.
    EXPECT_GT(qvShaderBuiltCount(), 0);
    EXPECT_EQ(qvShaderPendingCount(), 0);
    EXPECT_EQ(StdShader_GetBuiltCount(), 0);

    // A second start-up replaces the shared record instead of being refused.
    for (int round = 0; round < 2; ++round) {
        const auto* data =
            static_cast<const HyStdShaderData*>(LckFindNamed("STD_SHADER_DATA_BUFF"));
        ASSERT_NE(data, nullptr) << round;
        ASSERT_EQ(data->vertexLength, int32_t(StdShaderVertexText().size()));
        ASSERT_EQ(data->fragmentLength, int32_t(StdShaderFragmentText().size()));
        EXPECT_EQ(
            std::memcmp(data->vertex, StdShaderVertexText().data(), size_t(data->vertexLength)), 0);
        EXPECT_EQ(data->fragment[data->fragmentLength], 0);
        EXPECT_NE(data->workBuffer, nullptr);
        if (round == 0) Shader_Init();
    }
}

// 18 keys a step, queued and built at once. (The whole build, its end and
// its warm-up are seen through the game's frame.)
TEST_F(StdShaderStartup, TenStepsBuild180Of372Keys) {
    WriteStdShader();
    Shader_Init();
    for (int32_t step = 1; step <= 10; ++step) EXPECT_EQ(StdShader_BuildStep(), 0) << step;
    StdShaderProgress progress{};
    StdShader_GetProgress(&progress);
    EXPECT_EQ(progress.done, 0);
    EXPECT_FLOAT_EQ(progress.fraction, 180.0f / 372.0f);
    const QvShaderKey* table = StdShader_VariantTable();
    for (int32_t i = 0; i < kStdShaderVariantCount; ++i) {
        EXPECT_EQ(qvShaderFindVariant(table[i]) != nullptr, i < 180) << i;
    }
    EXPECT_EQ(qvShaderPendingCount(), 0);
    // A restart counts from 0 again.
    StdShader_StartBuild();
    EXPECT_EQ(StdShader_GetBuiltCount(), 0);
}

// With the budget a step stops after the piece of work that used it up (a
// key's build, a variant's warm-up triangle) and the next goes on from there;
// a step whose time stands still does its 18 keys.
TEST_F(StdShaderStartup, ABudgetedStepStopsWhenItsTimeIsUsedAndTheNextGoesOn) {
    EXPECT_EQ(StdShader_GetStepBudget(), 0);
    StdShader_SetStepBudget(kStdShaderStepBudgetUsec);
    EXPECT_EQ(kStdShaderStepBudgetUsec, 5561);
    WriteStdShader();
    Shader_Init();
    PlFakeClock clock;
    const QvShaderKey* table = StdShader_VariantTable();

    // Each key takes the step's whole budget: one a step, built at once.
    clock.SetStep(kStdShaderStepBudgetUsec);
    for (int32_t step = 1; step <= 3; ++step) {
        EXPECT_EQ(StdShader_BuildStep(), 0);
        EXPECT_EQ(StdShader_GetBuiltCount(), step);
        EXPECT_NE(qvShaderFindVariant(table[step - 1]), nullptr) << step;
        EXPECT_EQ(qvShaderPendingCount(), 0);
    }
    // Time standing still: the step's 18 keys, no more.
    clock.SetStep(0);
    EXPECT_EQ(StdShader_BuildStep(), 0);
    EXPECT_EQ(StdShader_GetBuiltCount(), 21);
    while (StdShader_GetBuiltCount() + 18 < kStdShaderVariantCount) StdShader_BuildStep();
    clock.SetStep(kStdShaderStepBudgetUsec);
    while (StdShader_GetBuiltCount() < kStdShaderVariantCount - 1) {
        EXPECT_EQ(StdShader_BuildStep(), 0);
    }
    // The last key, then the warm-up waits for the next step.
    PrimitiveCounter primitives;
    ASSERT_TRUE(primitives.Ok());
    EXPECT_EQ(primitives.Count([] { EXPECT_EQ(StdShader_BuildStep(), 0); }), 0u);
    EXPECT_EQ(StdShader_GetBuiltCount(), kStdShaderVariantCount);
    EXPECT_EQ(StdShader_GetWarmedCount(), 0);
    // One variant's triangle a step, in the generator's order.
    uint32_t drawn = 0;
    for (int32_t step = 1; step <= 3; ++step) {
        const uint32_t n = primitives.Count([] { EXPECT_EQ(StdShader_BuildStep(), 0); });
        EXPECT_LE(n, 1u) << step;
        drawn += n;
        EXPECT_EQ(StdShader_GetWarmedCount(), step);
        EXPECT_EQ(StdShader_IsBuilt(), 0);
    }
    EXPECT_GE(drawn, 1u);
    StdShaderProgress progress{};
    StdShader_GetProgress(&progress);
    EXPECT_EQ(progress.done, 0);
    EXPECT_FLOAT_EQ(progress.fraction, 1.0f);
    // (The whole warm-up and the end of the build are seen through the
    // game's frame: each variant's code takes the driver a long while.)
    // A restart builds and warms up again from the start; the budget stays.
    StdShader_StartBuild();
    EXPECT_EQ(StdShader_GetWarmedCount(), 0);
    EXPECT_EQ(StdShader_IsBuilt(), 0);
    EXPECT_EQ(StdShader_GetStepBudget(), kStdShaderStepBudgetUsec);
}

TEST_F(StdShaderStartup, BuildNextBuildsOnePendingVariantACall) {
    WriteStdShader();
    Shader_Init();
    const QvShaderKey* table = StdShader_VariantTable();
    for (int32_t i = 20; i < 23; ++i) ASSERT_GE(qvShaderRegisterKey(table[i]), 0);
    for (int32_t pending = 3; pending > 0; --pending) {
        ASSERT_EQ(qvShaderPendingCount(), pending);
        EXPECT_NE(StdShader_BuildNext(), 0);
    }
    EXPECT_EQ(qvShaderPendingCount(), 0);
    EXPECT_EQ(StdShader_BuildNext(), 0);
    for (int32_t i = 20; i < 23; ++i) EXPECT_NE(qvShaderFindVariant(table[i]), nullptr);
}

TEST_F(StdShaderStartup, ShutdownReleasesProgramsSourcesAndTheDeferredWord) {
    WriteStdShader();
    Shader_Init();
    StdShader_BuildStep();
    ASSERT_GT(qvShaderBuiltCount(), 0);
    int word = 0;
    HySetShaderBuildDeferred(&word);
    Shader_Shutdown();
    EXPECT_EQ(qvShaderBuiltCount(), 0);
    EXPECT_EQ(qvShaderRegisteredCount(), 0);
    EXPECT_EQ(qvShaderHasSources(), 0);
    EXPECT_EQ(HyGetShaderBuildDeferred(), nullptr);
}

// Without the shader files the start-up goes on with empty sources.
TEST_F(StdShaderStartup, MissingSourcesGiveEmptyTexts) {
    DebugCapture capture(3);
    Shader_Init();
    EXPECT_TRUE(capture.Contains("STDSHADER SIZE 0"));
    EXPECT_EQ(StdShader_BuildStep(), 0);
    EXPECT_EQ(StdShader_GetBuiltCount(), 18);
}

}  // namespace
