// Scale modules on one leaf: (chain, step, frames) to the factors and the
// leaf's axes; a translation after a scale; the camera view-angle module.
#include "effects/modules/scale/lck_scale_modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/translation/lck_keyed_translation_blocks.h"
#include "effects/modules/translation/lck_translation_blocks.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_block_writer.h"

namespace {

// The scale tests share this set-up: a running runtime for each test and a fixed seed, so that the
// random factors repeat from run to run with the same C library.
class LckScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        std::srand(3);
    }
    LckRuntimeScope m_runtime;
};

// Lengths of the leaf's three axes.
LckVec3 AxisLengths(const LckMatrix& m) {
    // A scale shows in the matrix as the length of its axes, so this reads the factors back from
    // the leaf. A length has no sign: a factor of -2 would read as 2.
    LckVec3 v[3];
    for (int32_t i = 0; i < 3; ++i) LckMtxGetAxis(&v[i], &m, i);
    return {LckVecLength(&v[0]), LckVecLength(&v[1]), LckVecLength(&v[2]), 0.0f};
}

// MSNO multiplies its factors by the step, so (2, 1, 3) at step 0.5 gives (1, 0.5, 1.5) and step 0
// gives a flat leaf. MSAD starts from 1 and adds its rate over time: 1 + 0.5 x 4 = 3 after five
// frames, the first of which is T 0.
TEST_F(LckScaleTest, LawsStretchTheLeafsAxes) {
    struct Case {
        const char* name;
        EffectModuleDesc module;
        float step;
        int frames;
        LckVec3 factors;
    };
    // The ranges are wide, but only the first frame is checked, where the factor is still 1
    // whatever was drawn.
    const LckScaleRandomLawBlock srax = {{0.5f, 0.5f, 0.5f}, {2.0f, 2.0f, 2.0f}, 0, 0, 0};
    // The x bounds are 3 and 1, so the swing starts at 2 and reaches 3 after a quarter of the
    // period of 4. Equal bounds keep y and z at 1.
    const LckSineBlock sine = {4.0f, {3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0};
    const Case cases[] = {
        {"MSNO at step 1", EffectBlockModule(40, LckTripleBlock{{2.0f, 1.0f, 3.0f}}), 1.0f, 1, {2.0f, 1.0f, 3.0f, 0}},
        {"MSNO at step 0.5", EffectBlockModule(40, LckTripleBlock{{2.0f, 1.0f, 3.0f}}), 0.5f, 1, {1.0f, 0.5f, 1.5f, 0}},
        {"MSNO at step 0 flattens", EffectBlockModule(40, LckTripleBlock{{2.0f, 1.0f, 3.0f}}), 0.0f, 1, {0, 0, 0, 0}},
        {"MSAD rate 0", EffectBlockModule(41, LckRateBlock{{0.0f, 0.0f, 0.0f}, 0}), 1.0f, 5, {1.0f, 1.0f, 1.0f, 0}},
        {"MSAD rate 0.5 at T 4", EffectBlockModule(41, LckRateBlock{{0.5f, 0.0f, 0.0f}, 0}), 1.0f, 5, {3.0f, 1.0f, 1.0f, 0}},
        {"SRAX time kind 0 starts at 1", EffectBlockModule(45, srax), 1.0f, 1, {1.0f, 1.0f, 1.0f, 0}},
        {"MSSI at its start: the middle", EffectBlockModule(46, sine), 1.0f, 1, {2.0f, 1.0f, 1.0f, 0}},
        {"MSSI a quarter period on", EffectBlockModule(46, sine), 1.0f, 2, {3.0f, 1.0f, 1.0f, 0}},
    };
    for (const Case& c : cases) {
        ModuleLeafRig rig({c.module});
        LckMatrix m;
        for (int i = 0; i < c.frames; ++i) m = rig.Frame(c.step);
        auto* module = dynamic_cast<LckScaleModule*>(rig.Module());
        ASSERT_NE(module, nullptr) << c.name;
        // The module's value and the leaf's axes are checked apart, as a right value could still
        // fail to reach the matrix.
        const LckVec3 lengths = AxisLengths(m);
        EXPECT_NEAR(module->Value().x, c.factors.x, 1e-4f) << c.name;
        EXPECT_NEAR(module->Value().y, c.factors.y, 1e-4f) << c.name;
        EXPECT_NEAR(module->Value().z, c.factors.z, 1e-4f) << c.name;
        EXPECT_NEAR(lengths.x, c.factors.x, 1e-4f) << c.name;
        EXPECT_NEAR(lengths.y, c.factors.y, 1e-4f) << c.name;
        EXPECT_NEAR(lengths.z, c.factors.z, 1e-4f) << c.name;
    }
}

// The move (1, 1, 0) is made in the axes the scale has already stretched, so one unit along x
// becomes two. With the modules the other way round x would be 1.
TEST_F(LckScaleTest, ATranslationAfterAScaleMovesAlongTheStretchedAxis) {
    const LckMtnoBlock move = {{1.0f, 1.0f, 0.0f}, 0, 0};
    ModuleLeafRig rig({EffectBlockModule(40, LckTripleBlock{{2.0f, 1.0f, 1.0f}}), EffectBlockModule(0, move)});
    const LckVec3 p = rig.Position();
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
}

TEST_F(LckScaleTest, TheUniformFlagDrawsOneFactorFromTheXRange) {
    for (int32_t kind : {0, 2}) {
        // The three ranges, 1 to 3, 5 to 7 and 9 to 11, do not overlap, so a factor drawn from the
        // y or z range cannot pass for one from x.
        const LckScaleRandomBlock block = {{1.0f, 5.0f, 9.0f}, {3.0f, 7.0f, 11.0f}, kind, 1};
        ModuleLeafRig rig({EffectBlockModule(43, block)});
        rig.Frame();
        auto* module = dynamic_cast<LckScaleModule*>(rig.Module());
        ASSERT_NE(module, nullptr);
        const LckVec3 v = module->Value();
        // An exact comparison, since the three axes must share one draw and not merely lie in the
        // same range.
        EXPECT_EQ(v.x, v.y);
        EXPECT_EQ(v.x, v.z);
        EXPECT_GE(v.x, 1.0f);
        EXPECT_LE(v.x, 3.0f);
    }
    // Without it each axis has its own range.
    const LckScaleRandomBlock apart = {{1.0f, 5.0f, 9.0f}, {3.0f, 7.0f, 11.0f}, 0, 0};
    ModuleLeafRig rig({EffectBlockModule(43, apart)});
    rig.Frame();
    const LckVec3 v = dynamic_cast<LckScaleModule*>(rig.Module())->Value();
    EXPECT_GE(v.y, 5.0f);
    EXPECT_GE(v.z, 9.0f);
}

// A goal walk starts from factor 1 and a rate walk from 0. The first adds (2 - 1) / 10 = 0.1 a
// frame after its first frame and stays at 2. The second adds rate x step = 0.5 from its first
// update on, so it never shows the leaf at its plain size before growing.
TEST_F(LckScaleTest, KeyedFactorsGrowToTheirGoalOrFromNothing) {
    const LckMtgoBlock keyed = {{0}, 0};
    struct Case {
        const char* name;
        EffectModuleDesc module;
        float step;
        std::vector<float> x;  // factor after each frame
    };
    const Case cases[] = {
        {"MSGO to 2 over 10, held", EffectKeyedModule(48, keyed, std::vector<LckMtagKey>{{{2.0f, 2.0f, 2.0f}, 0, 10.0f, 0.0f, 0, 0, 0}}),
         1.0f, {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.0f, 2.0f}},
        {"MSAG rate 1 at once, held", EffectKeyedModule(50, keyed, std::vector<LckMtagKey>{{{1.0f, 1.0f, 1.0f}, 0, 0.0f, 0.0f, 0, 0, 0}}),
         0.5f, {0.5f, 1.0f, 1.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        ModuleLeafRig rig({c.module});
        for (size_t i = 0; i < c.x.size(); ++i) {
            const LckVec3 lengths = AxisLengths(rig.Frame(c.step));
            EXPECT_NEAR(lengths.x, c.x[i], 1e-4f) << c.name << " frame " << i;
            EXPECT_NEAR(lengths.z, c.x[i], 1e-4f) << c.name << " frame " << i;
        }
    }
}

TEST_F(LckScaleTest, TheViewAngleModuleWritesThisFramesDriverSum) {
    LckCamera* camera = LckCurrentCamera();
    ASSERT_NE(camera, nullptr);
    // Takes any change already marked on the camera, so that the checks in the loop see only what
    // the module marks.
    camera->TakeChanged();
    ModuleLeafRig rig({EffectBlockModule(550, uint32_t(0))});
    LckModule* module = rig.Module();
    ASSERT_NE(module, nullptr);
    struct Frame {
        std::vector<float> fed;
        int32_t angle;
    };
    // The values fed before a frame add up: 30 + 30 = 60 degrees, cut to 10922 units. The frame
    // without values must give 0, which shows that the sum does not carry over from the frame
    // before, and negative angles keep their sign.
    const Frame frames[] = {{{45.0f}, 8192}, {{30.0f, 30.0f}, 10922}, {{}, 0}, {{-90.0f}, -16384}};
    for (const Frame& f : frames) {
        // The values have to arrive before the frame runs, because the frame writes their sum to
        // the camera and starts the next sum from nothing.
        for (float v : f.fed) module->OnParam(0, v);
        module->OnParam(1, 99.0f);  // other parameters are not the angle
        rig.Frame();
        EXPECT_EQ(camera->viewAngle, f.angle);
        // The camera is marked as changed in every one of these frames, also in the one that is
        // fed nothing.
        EXPECT_EQ(camera->TakeChanged(), 1);
    }
}

}  // namespace
