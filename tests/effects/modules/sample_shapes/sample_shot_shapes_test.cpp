// The sample shot streak and spark through the module chain: each leaf's
// quad lands where the streak task and the hit placement expect it, the
// same at any frame step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/sample_effect_scenes.h"

namespace {

struct Extent {
    float low[3] = {1e9f, 1e9f, 1e9f};
    float high[3] = {-1e9f, -1e9f, -1e9f};
};

// The corners of the leaf's quad through its world matrix after a frame of
// the step (row vectors: p' = p M).
Extent QuadExtent(const EffectDesc& effect, size_t leaf, float step) {
    EffectDesc one = effect;
    one.emitters[0].leaves = {effect.emitters[0].leaves.at(leaf)};
    ModuleLeafRig rig(one);
    EXPECT_NE(rig.Leaf(), nullptr);
    const LckMatrix m = rig.Frame(step);
    const LckLeafRecord& r = one.emitters[0].leaves[0].record;
    Extent e;
    for (float x : {-r.kind8Param1, r.kind8Param1})
        for (float y : {-r.kind8Param2, r.kind8Param2})
            for (int i = 0; i < 3; ++i) {
                const float v = x * m.m[i] + y * m.m[4 + i] + m.m[12 + i];
                e.low[i] = std::min(e.low[i], v);
                e.high[i] = std::max(e.high[i], v);
            }
    return e;
}

class SampleShotShapes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.Ok()); }
    LckRuntimeScope m_runtime;
};

TEST_F(SampleShotShapes, TheStreaksRibbonsRunDownZFromTheOriginOneFlatAcrossEachAxis) {
    const EffectDesc streak = SampleStreakEffect();
    ASSERT_EQ(streak.emitters.at(0).leaves.size(), 2u);
    const float w = SAMPLE_STREAK_HALF_WIDTH;
    for (float step : {1.0f, 0.5f, 0.0f}) {
        for (size_t leaf = 0; leaf < 2; ++leaf) {
            const Extent e = QuadExtent(streak, leaf, step);
            EXPECT_NEAR(e.low[2], -SAMPLE_STREAK_LENGTH, 1e-3f) << leaf << " at step " << step;
            EXPECT_NEAR(e.high[2], 0.0f, 1e-3f) << leaf << " at step " << step;
            // The first is flat across x (w wide, no height), the second across y.
            const int across = leaf == 0 ? 0 : 1, flat = leaf == 0 ? 1 : 0;
            EXPECT_NEAR(e.high[across] - e.low[across], 2 * w, 1e-3f) << leaf << " at step " << step;
            EXPECT_NEAR(e.high[flat] - e.low[flat], 0.0f, 1e-3f) << leaf << " at step " << step;
        }
    }
}

TEST_F(SampleShotShapes, TheSparkFacesAlongZLiftedTowardTheShooter) {
    const EffectDesc spark = SampleSparkEffect();
    ASSERT_EQ(spark.emitters.at(0).leaves.size(), 1u);
    for (float step : {1.0f, 0.5f}) {
        const Extent e = QuadExtent(spark, 0, step);
        EXPECT_NEAR(e.low[2], -SAMPLE_SPARK_LIFT, 1e-3f) << step;
        EXPECT_NEAR(e.high[2], -SAMPLE_SPARK_LIFT, 1e-3f) << step;
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(e.low[i], -SAMPLE_SPARK_HALF_SIZE, 1e-3f) << step;
            EXPECT_NEAR(e.high[i], SAMPLE_SPARK_HALF_SIZE, 1e-3f) << step;
        }
    }
    EXPECT_EQ(spark.emitters[0].leaves[0].resourceLists[0], std::vector<uint32_t>{1}) << "the second colour";
}

}  // namespace
