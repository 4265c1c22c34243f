// The game frame under Xvfb: at power-on the standard shader's variants are
// built one step a frame from the sample data's sources; without a step
// budget the build ends after 21 frames with every key built or served by a
// simpler variant, each variant drawn once, and later steps change nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/shader_startup/std_shader_build.h"
#include "engine/shader_startup/std_shader_variants.h"
#include "framework/app/screen_mode.h"
#include "framework/file/file_server.h"
#include "game/flow/app/app_main.h"
#include "game/flow/root/system_root.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "tests/engine/shader_startup/primitive_counter.h"
#include "tests/engine/shader_startup/step_budget_scope.h"
#include "tests/support/fast_shader_code.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/sample_data_copy.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the scope in <dir>/run, so that the game's "../fs" is <dir>/fs.
class ScopedGameDir {
public:
    explicit ScopedGameDir(const std::string& dir) : m_old(std::filesystem::current_path()) {
        std::filesystem::create_directories(dir + "/run");
        std::filesystem::current_path(dir + "/run");
    }
    ~ScopedGameDir() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

// Power-on has finished once the root has been asked for the next mode.
bool PowerOnDone() {
    const TSystemRoot* root = AppGetRootTask();
    return root != nullptr && (root->GetRequestPending() != 0 || root->GetMode() != 0);
}

}  // namespace

TEST(PowerOnShaderBuild, EndsAfterTwentyOneFramesWithEveryKeyServed) {
    FastShaderCodeGeneration();
    const StepBudgetScope exactSteps(0);
    ScreenModeInit(0, nullptr, 1, 640);
    GlGraphics gl(640, 480);
    REQUIRE_GL_GRAPHICS(gl);
    TempDir dir;
    ASSERT_TRUE(SampleDataCopy(dir.File("fs")));
    ScopedGameDir inGame(dir.Path());
    ASSERT_EQ(PlFileServerCreate(), 1);
    AppSetExtraServiceCount(0);
    InitDeviceObjects(0);

    PrimitiveCounter primitives;
    ASSERT_TRUE(primitives.Ok());
    // Built counts and primitives drawn in each frame until the power-on
    // steps are through.
    std::vector<int32_t> counts;
    std::vector<uint32_t> drawn;
    for (int32_t frame = 0; frame < 40 && !PowerOnDone(); ++frame) {
        drawn.push_back(primitives.Count([] { AppFrame(); }));
        HyFrameEnd();
        counts.push_back(StdShader_GetBuiltCount());
    }
    ASSERT_TRUE(PowerOnDone());
    std::vector<int32_t> steps;
    for (size_t i = 0; i < counts.size(); ++i) {
        const int32_t previous = i == 0 ? 0 : counts[i - 1];
        if (counts[i] != previous) steps.push_back(counts[i] - previous);
    }
    ASSERT_EQ(steps.size(), 21u);
    for (size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_EQ(steps[i], 18) << i;
    EXPECT_EQ(steps.back(), 12);
    // The frame after the last step sees the build done and ends the power-on.
    const size_t last = counts.size() - 2;
    EXPECT_EQ(counts[last], kStdShaderVariantCount);
    // The last step's frame drew one warm-up triangle per built variant
    // beyond what the frame before it drew.
    EXPECT_EQ(drawn[last] - drawn[last - 1], uint32_t(qvShaderBuiltCount()));
    EXPECT_EQ(drawn[last + 1], drawn[last - 1]);

    const QvShaderKey* table = StdShader_VariantTable();
    for (int32_t i = 0; i < kStdShaderVariantCount; ++i) {
        EXPECT_NE(qvShaderFindVariant(table[i]), nullptr) << i;
    }
    EXPECT_EQ(qvShaderFailedCount(), 0);
    // A finished build ignores further steps.
    const int32_t registered = qvShaderRegisteredCount();
    const int32_t built = qvShaderBuiltCount();
    EXPECT_EQ(StdShader_BuildStep(), 1);
    EXPECT_EQ(StdShader_GetBuiltCount(), kStdShaderVariantCount);
    EXPECT_EQ(qvShaderRegisteredCount(), registered);
    EXPECT_EQ(qvShaderBuiltCount(), built);

    AppReleaseDeviceObjects();
    EXPECT_EQ(qvShaderBuiltCount(), 0);
    PlFileServerDestroy();
}
