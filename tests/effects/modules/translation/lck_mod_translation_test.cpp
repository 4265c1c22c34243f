// Translation modules on a leaf: a chain of writer-made modules, a step and a
// clock give the leaf's matrix. Offsets by step, space kinds under a turned
// parent, the laws of time, random draws by batch index and clock, sine
// swings, the camera box, and the value kept or dropped after the window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "effects/base/maths/lck_number.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/common/lck_module_wave.h"
#include "effects/modules/translation/lck_translation_blocks.h"
#include "effects/runtime/curve/lck_rand_table.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_block_writer.h"

namespace {

// Compares the leaf positions that translation modules produce with values worked from their
// blocks. A test builds a block, wraps it into a module on a ModuleLeafRig, sets the parent
// matrix, emitter clock or camera, and then calls Position(), which runs one update and returns
// where the leaf stands. Clocks advance with those calls while the parent matrix stays as set, so
// each result is an offset from the parent and not from the previous position. Random cases rely
// on reseeding the C library's generator or on the fixed table behind LckRandByte().
void ExpectAt(const LckVec3& p, float x, float y, float z, const char* name, float tolerance = 1e-4f) {
    EXPECT_NEAR(p.x, x, tolerance) << name;
    EXPECT_NEAR(p.y, y, tolerance) << name;
    EXPECT_NEAR(p.z, z, tolerance) << name;
}

// All three axes get the same bounds, so equal `lo` and `hi` make a known offset whatever the
// random kind would draw.
LckTrnoBlock Spread(float lo, float hi, int32_t randomKind, int32_t space = 1) {
    return {{lo, lo, lo}, {hi, hi, hi}, randomKind, space, 0};
}

// Equal bounds take the chance out of the law: with 2 and 2 the rate or acceleration is exactly 2
// on each axis.
LckTradBlock RandomLaw(float lo, float hi, int32_t randomKind, int32_t timeKind) {
    return {{lo, lo, lo}, {hi, hi, hi}, randomKind, timeKind, 1, 0};
}

class LckModTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        std::srand(11);
    }
    LckRuntimeScope m_runtime;
};

TEST_F(LckModTranslationTest, ConstantOffsetScalesWithTheStepAlongTheLeafsAxes) {
    const struct {
        float step;
        float expected;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {2.0f, 2.0f}};
    for (const auto& c : cases) {
        // Space kind 1 is not acted on: the offset goes along the leaf's axes.
        ModuleLeafRig rig({EffectBlockModule(0, LckMtnoBlock{{2.0f, 4.0f, -6.0f}, 1, 0})});
        // 0x4000 is a quarter of the 65536 units in a turn, so 90 degrees. It carries (2, 4, -6)
        // to (-4, 2, -6), which the step then scales; a step of 0 gives no offset at all.
        LckMtxRotateZ(&rig.parent, 0x4000, nullptr);
        ExpectAt(rig.Position(c.step), -4.0f * c.expected, 2.0f * c.expected, -6.0f * c.expected, "MTNO");
    }
}

TEST_F(LckModTranslationTest, SpaceKindsUnderATurnedAndMovedParent) {
    const struct {
        const char* name;
        int32_t space;
        float x, y, z;
        bool draws;
    } cases[] = {
        {"0: along the parent's turned axes", 0, 9.0f, 21.0f, 31.0f, false},
        {"1: along the world's axes", 1, 11.0f, 21.0f, 31.0f, false},
        {"2: the position replaced", 2, 1.0f, 1.0f, 1.0f, false},
        {"5: draw phase, unmoved", 5, 10.0f, 20.0f, 30.0f, true},
        {"6: draw phase, unmoved", 6, 10.0f, 20.0f, 30.0f, true},
        {"9: unknown, unmoved", 9, 10.0f, 20.0f, 30.0f, false},
    };
    for (const auto& c : cases) {
        // The offset is (1, 1, 1). Along the parent's turned axes it becomes (-1, 1, 1) and gives
        // (9, 21, 31); along the world's axes it gives (11, 21, 31).
        ModuleLeafRig rig({EffectBlockModule(3, Spread(1.0f, 1.0f, 0, c.space))});
        ASSERT_NE(rig.Module(), nullptr) << c.name;
        LckMtxTranslateXyz(&rig.parent, 10.0f, 20.0f, 30.0f, nullptr);
        LckMtxRotateZ(&rig.parent, 0x4000, nullptr);
        ExpectAt(rig.Position(), c.x, c.y, c.z, c.name);
        EXPECT_EQ((rig.Module()->State() & LCK_MODULE_DRAWS) != 0, c.draws) << c.name;
        rig.Leaf()->Draw();  // the draw phase's hook moves nothing
    }
    // Space 2 with a zero value puts the leaf at the origin.
    ModuleLeafRig rig({EffectBlockModule(3, Spread(0.0f, 0.0f, 0, 2))});
    LckMtxTranslateXyz(&rig.parent, 10.0f, 20.0f, 30.0f, nullptr);
    ExpectAt(rig.Position(), 0.0f, 0.0f, 0.0f, "space 2, zero");
}

TEST_F(LckModTranslationTest, RatesAndAccelerationsFollowTheClock) {
    // Local time runs 0, 1, 2, 3 (step 1); the emitter clock from 4.
    const struct {
        const char* name;
        EffectModuleDesc module;
        // The rates give 2T and the accelerations T^2 for a value of 2. On the emitter clock T
        // starts at 4, so the first frame already stands at 2 x 4 = 8, or at 4^2 = 16.
        std::vector<float> x;
    } cases[] = {
        {"MTAD local", EffectBlockModule(1, LckMtadBlock{{2.0f, 0.0f, 0.0f}, 0, 1, 0}), {0.0f, 2.0f, 4.0f, 6.0f}},
        {"MTAD emitter", EffectBlockModule(1, LckMtadBlock{{2.0f, 0.0f, 0.0f}, 1, 1, 0}), {8.0f, 10.0f, 12.0f, 14.0f}},
        {"MTAX local", EffectBlockModule(2, LckMtadBlock{{2.0f, 0.0f, 0.0f}, 0, 1, 0}), {0.0f, 1.0f, 4.0f, 9.0f}},
        {"TRAD local", EffectBlockModule(4, RandomLaw(2.0f, 2.0f, 0, 0)), {0.0f, 2.0f, 4.0f, 6.0f}},
        {"TRAD emitter", EffectBlockModule(4, RandomLaw(2.0f, 2.0f, 0, 1)), {8.0f, 10.0f, 12.0f, 14.0f}},
        // The exact displacement, one update late: a (T^2 - T0^2) / 2.
        {"TRAX local", EffectBlockModule(5, RandomLaw(2.0f, 2.0f, 0, 0)), {0.0f, 1.0f, 4.0f, 9.0f}},
        {"TRAX emitter", EffectBlockModule(5, RandomLaw(2.0f, 2.0f, 0, 1)), {16.0f, 25.0f, 36.0f, 49.0f}},
    };
    for (const auto& c : cases) {
        ModuleLeafRig rig({c.module});
        // Set once only: each Position() call moves this clock on by its step, giving 4, 5, 6 and
        // 7 over the four frames.
        rig.emitter.time = 4.0f;
        for (size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_NEAR(rig.Position().x, c.x[i], 1e-4f) << c.name << " frame " << i;
        }
    }
}

TEST_F(LckModTranslationTest, TableDrawsRepeatPerBatchIndexAndWholeClock) {
    // [0, 256]: a component is its table entry exactly.
    const struct {
        const char* name;
        int32_t kind;
        uint16_t batchIndex;
        float emitterTime;
        // The table index at which the three components start; -1 marks the case that must give
        // zero. Kind 0 uses the batch index alone, while kind 1 adds the clock cut to a whole
        // number: 3 + 7 = 10 at both 7.0 and 7.9, and 11 at 8.0.
        int32_t seed;
    } cases[] = {
        {"kind 0, index 3", 0, 3, 7.9f, 3},
        {"kind 0, index 4", 0, 4, 7.9f, 4},
        {"kind 1, index 3, clock 7.9", 1, 3, 7.9f, 10},
        {"kind 1, index 3, clock 7.0", 1, 3, 7.0f, 10},
        {"kind 1, index 3, clock 8.0", 1, 3, 8.0f, 11},
        {"kind 7: zero", 7, 3, 7.9f, -1},
    };
    for (const auto& c : cases) {
        ModuleLeafRig rig({EffectBlockModule(3, Spread(0.0f, 256.0f, c.kind))}, c.batchIndex);
        rig.emitter.time = c.emitterTime;
        const LckVec3 p = rig.Position();
        if (c.seed < 0) {
            ExpectAt(p, 0.0f, 0.0f, 0.0f, c.name);
        } else {
            // The components take three neighbouring entries, so leaves with neighbouring batch
            // indices share values: y at index 3 is x at index 4.
            ExpectAt(p, LckRandByte(c.seed), LckRandByte(c.seed + 1), LckRandByte(c.seed + 2), c.name);
        }
    }
}

TEST_F(LckModTranslationTest, KindThreeDrawsAgainInLaterUpdatesButNotOnAZeroStep) {
    auto expected = [] {
        std::vector<float> v;
        for (int i = 0; i < 6; ++i) v.push_back(LckRandSpread(100.0f));
        return v;
    };
    std::srand(5);
    // Six values are enough for two draws of x, y and z. The generator is then seeded again so
    // that the module meets the same sequence.
    const std::vector<float> draws = expected();
    std::srand(5);
    ModuleLeafRig rig({EffectBlockModule(3, Spread(0.0f, 100.0f, 3))});
    ExpectAt(rig.Position(1.0f), draws[0], draws[1], draws[2], "first update keeps the first draw");
    ExpectAt(rig.Position(0.0f), 0.0f, 0.0f, 0.0f, "step 0");
    ExpectAt(rig.Position(0.0f), 0.0f, 0.0f, 0.0f, "step 0 again");
    // Getting values 3 to 5 here shows that the two updates with step 0 took nothing from the
    // generator.
    ExpectAt(rig.Position(1.0f), draws[3], draws[4], draws[5], "drawn again");
    // Kind 2 draws once.
    ModuleLeafRig once({EffectBlockModule(3, Spread(0.0f, 100.0f, 2))});
    // By now the generator stands at no recorded place, so the kind 2 module is compared with its
    // own first position.
    const LckVec3 first = once.Position();
    const LckVec3 later = once.Position();
    ExpectAt(later, first.x, first.y, first.z, "kind 2");
}

TEST_F(LckModTranslationTest, SineSwingsBetweenItsBounds) {
    const struct {
        const char* name;
        LckMtsiBlock block;
        // The swing is 5 + 5 sin(360 T / 60 + phase) in degrees, so T = 15 is a quarter turn and
        // reaches 10. Swapped bounds are put in order first; used as given they would turn the
        // curve over to 5, 0, 5, 10. A period of 0 has no rate to divide by, so the wave stays at
        // its phase.
        std::vector<float> y;  // at T = 0, 15, 30, 45
    } cases[] = {
        {"bounds 0 and 10, period 60", {60.0f, 0, 0, 0.0f, 10.0f, 0, 0, 0.0f, 0, 1, 0}, {5.0f, 10.0f, 5.0f, 0.0f}},
        {"bounds swapped", {60.0f, 0, 0, 10.0f, 0.0f, 0, 0, 0.0f, 0, 1, 0}, {5.0f, 10.0f, 5.0f, 0.0f}},
        {"phase 90", {60.0f, 0, 0, 0.0f, 10.0f, 0, 0, 90.0f, 0, 1, 0}, {10.0f, 5.0f, 0.0f, 5.0f}},
        {"period 0 stands at its phase", {0.0f, 0, 0, 0.0f, 10.0f, 0, 0, 90.0f, 0, 1, 0}, {10.0f, 10.0f, 10.0f, 10.0f}},
    };
    for (const auto& c : cases) {
        ModuleLeafRig rig({EffectBlockModule(6, c.block)});
        // Local time starts at 0 and gains 15 with each call, which gives the four times listed
        // with the expected values.
        for (size_t i = 0; i < c.y.size(); ++i) EXPECT_NEAR(rig.Position(15.0f).y, c.y[i], 2e-3f) << c.name << " " << i;
    }
    // The random wave with equal ends swings the same way.
    const LckTrsiBlock random = {{60.0f, 60.0f}, {0, 0}, {0, 0}, {0, 0}, {10.0f, 10.0f}, {0, 0}, {0, 0},
                                 {0.0f, 0.0f}, 2, 0, 1, 0};
    ModuleLeafRig rig({EffectBlockModule(7, random)});
    for (float y : {5.0f, 10.0f, 5.0f, 0.0f}) EXPECT_NEAR(rig.Position(15.0f).y, y, 2e-3f) << "TRSI";
}

TEST_F(LckModTranslationTest, AnglesReduceModuloATurnBeforeTruncating) {
    EXPECT_EQ(LckModDegToAngle(90.0f), 16384);
    EXPECT_EQ(LckModDegToAngle(-90.0f), -16384);
    // 450 degrees is one turn and 90 degrees. The mask compares the angle within a turn, so the
    // result may carry whole turns or a sign.
    EXPECT_EQ(LckModDegToAngle(450.0f) & 0xFFFF, 16384);
    // 3.0e9 degrees is about 5.5e11 angle units, far beyond a 32-bit integer, so the remainder has
    // to be taken while the value is still a float.
    EXPECT_EQ(LckModDegToAngle(3.0e9f) & 0xFFFF, int32_t(std::fmod(3.0e9f * LCK_DEG_TO_ANGLE, 65536.0f)) & 0xFFFF);
    EXPECT_LT(std::abs(LckModDegToAngle(1.0e30f)), 65536);
    // NaN compares false with any bound and has no defined conversion to an integer, so it needs a
    // result of its own.
    EXPECT_EQ(LckModDegToAngle(std::nanf("")), 0);
}

TEST_F(LckModTranslationTest, TheValueStaysAfterTheWindowOnlyUnderFlagTwo) {
    const struct {
        const char* name;
        uint32_t flags;
        float after;
    } cases[] = {
        {"held, flag 2", LCK_MODULE_HOLD | LCK_MODULE_DATA_FLAG2, 3.0f},
        {"held", LCK_MODULE_HOLD, 0.0f},
        {"not held", 0, 0.0f},
    };
    for (const auto& c : cases) {
        ModuleLeafRig rig({EffectBlockModule(0, LckMtnoBlock{{3.0f, 0.0f, 0.0f}, 0, 0}, 0.0f, 1.0f, c.flags)});
        EXPECT_NEAR(rig.Position().x, 3.0f, 1e-5f) << c.name;
        // The window runs from 0 to 1 with its end included: the first two updates, at times 0 and
        // 1, are inside, and the third, at time 2, is the first one after it.
        EXPECT_NEAR(rig.Position().x, 3.0f, 1e-5f) << c.name;
        EXPECT_NEAR(rig.Position().x, c.after, 1e-5f) << c.name;
    }
}

TEST_F(LckModTranslationTest, CameraBoxWrapsTheLeafAroundThePointInFrontOfTheEye) {
    LckCamera* camera = LckCurrentCamera();
    // The fixture's runtime supplies the camera. Eye and target differ only in z, so the view runs
    // along -z and the box lines up with the world's axes.
    ASSERT_NE(camera, nullptr);
    camera->SetEye(1.0f, 2.0f, 3.0f);
    camera->SetTarget(1.0f, 2.0f, -7.0f);
    const struct {
        const char* name;
        LckTrsrBlock block;
        // On each axis the offset from the box's centre gains half the size and is wrapped into
        // (-5, 5] for a size of 10: 3 becomes 8 and then -2, giving x = 1 - 2 = -1, while 0
        // becomes 5. A size of 0 or less leaves its axis alone. With distance 10 the centre lies
        // at z = 3 - 10 = -7, so a leaf at -9 has offset -2, which becomes 3 and gives -4.
        float x, y, z;  // the leaf's position
        float wx, wy, wz;
    } cases[] = {
        {"3 right of the eye", {{10, 10, 10}, 0}, 4.0f, 2.0f, 3.0f, -1.0f, 7.0f, 8.0f},
        {"at the eye", {{10, 10, 10}, 0}, 1.0f, 2.0f, 3.0f, 6.0f, 7.0f, 8.0f},
        {"3.5 left, size 0 on y and z", {{10, 0, -1}, 0}, -2.5f, 9.0f, -40.0f, 2.5f, 9.0f, -40.0f},
        {"12 ahead, distance 10", {{0, 0, 10}, 10}, 1.0f, 2.0f, -9.0f, 1.0f, 2.0f, -4.0f},
    };
    for (const auto& c : cases) {
        ModuleLeafRig rig({EffectBlockModule(810001, c.block)});
        LckMtxTranslateXyz(&rig.parent, c.x, c.y, c.z, nullptr);
        ExpectAt(rig.Position(), c.wx, c.wy, c.wz, c.name);
    }
}

}  // namespace
