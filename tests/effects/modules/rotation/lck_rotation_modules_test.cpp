// Rotation modules on one leaf: (chain, step, frames) to the angles and the
// leaf matrix; the clear module's window; hold after the window.
#include "effects/modules/rotation/lck_rotation_modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_block_writer.h"

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own runtime
// and the same random seed. The rigs are locals of the test bodies and go away before the fixture
// and its runtime do.
class LckRotationTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no rig is built on a runtime
    // that did not start.
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        std::srand(5);
    }
    LckRuntimeScope m_runtime;
};

// The leaf matrix expected for a set of angles under an identity parent. Angles are whole units,
// 65536 to a full turn, so 90 degrees is 16384.
LckMatrix Turned(const LckAngles& angles) {
    LckMatrix m;
    LckMtxIdentity(&m);
    LckMtxRotateVec(&m, &angles, nullptr);
    return m;
}

// Compares all 16 elements, the position row included, so an unwanted shift fails as well as a
// wrong turn.
void ExpectMatrixNear(const LckMatrix& a, const LckMatrix& b, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << what << " element " << i;
}

// A module of kind 20 with a fixed turn in degrees. With the default end of -1 the window does not
// close, so only tests that pass an end see the module leave it.
EffectModuleDesc Mrno(float x, float y, float z, float start = 0.0f, float end = -1.0f, uint32_t flags = 0) {
    return EffectBlockModule(20, LckTripleBlock{{x, y, z}}, start, end, flags);
}

// Degrees become units by a factor of 182.04445 with the fraction cut off, and the rate laws add
// up the cut value. One degree a unit is therefore 182, and 360 steps give 65520, not 65536. MRAX
// at 1 degree follows half T squared: 0.5 degrees (91) at T 1 and 2 degrees (364) at T 2, so the
// second step adds 273.
TEST_F(LckRotationTest, LawsTurnTheLeafByTheirTruncatedAngles) {
    struct Case {
        const char* name;
        EffectModuleDesc module;
        float step;
        int frames;
        LckAngles angles;
    };
    // Both ends of the range are equal, so the random draw can only give 2 degrees, which is 364
    // units a step.
    const LckRotRandomLawBlock fixedRate = {{0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, 0, 0};
    // Each axis has a pair of bounds, here 90 and 0 for y. The swing starts in the middle at 45
    // degrees (8192), and one time unit, a quarter of the period of 4, takes it to the first bound
    // (16384).
    const LckSineBlock sine = {4.0f, {0.0f, 0.0f, 90.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0};
    const LckSineBlock stillSine = {0.0f, {0.0f, 0.0f, 90.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0};
    const Case cases[] = {
        {"MRNO a quarter turn about y", Mrno(0.0f, 90.0f, 0.0f), 1.0f, 1, {0, 16384, 0, 0}},
        {"MRNO at step 2: half a turn", Mrno(0.0f, 90.0f, 0.0f), 2.0f, 1, {0, 32768, 0, 0}},
        {"MRNO at step 0.5", Mrno(10.0f, 0.0f, -90.0f), 0.5f, 1, {910, 0, -8192, 0}},
        {"MRAD adds nothing in its first update", EffectBlockModule(21, LckRateBlock{{0.0f, 1.0f, 0.0f}, 0}), 1.0f, 1,
         {0, 0, 0, 0}},
        {"MRAD 1 degree a unit, 360 updates after the first", EffectBlockModule(21, LckRateBlock{{0.0f, 1.0f, 0.0f}, 0}),
         1.0f, 361, {0, 65520, 0, 0}},
        {"MRAX time kind 0, first update", EffectBlockModule(22, LckRateBlock{{1.0f, 0.0f, 0.0f}, 0}), 1.0f, 1,
         {0, 0, 0, 0}},
        {"MRAX time kind 0, three updates", EffectBlockModule(22, LckRateBlock{{1.0f, 0.0f, 0.0f}, 0}), 1.0f, 3,
         {91 + 273, 0, 0, 0}},
        {"RRNO with one value", EffectBlockModule(23, LckRotRandomBlock{{45.0f, 0, 0}, {45.0f, 0, 0}, 0}), 1.0f, 2,
         {8192, 0, 0, 0}},
        {"RRAD with one value", EffectBlockModule(24, fixedRate), 1.0f, 3, {0, 2 * 364, 0, 0}},
        {"MRSI at its start: the middle", EffectBlockModule(26, sine), 1.0f, 1, {0, 8192, 0, 0}},
        {"MRSI a quarter period on: bound 1", EffectBlockModule(26, sine), 1.0f, 2, {0, 16384, 0, 0}},
        {"MRSI of period 0 stands at its phase", EffectBlockModule(26, stillSine), 1.0f, 3, {0, 8192, 0, 0}},
    };
    for (const Case& c : cases) {
        ModuleLeafRig rig({c.module});
        LckMatrix m;
        // Each frame overwrites m, so only the matrix of the last frame is compared. The first
        // frame runs at T 0, which is why a rate needs N + 1 frames to add N steps.
        for (int i = 0; i < c.frames; ++i) m = rig.Frame(c.step);
        auto* module = dynamic_cast<LckRotationModule*>(rig.Module());
        ASSERT_NE(module, nullptr) << c.name;
        EXPECT_EQ(module->Angles().x, c.angles.x) << c.name;
        EXPECT_EQ(module->Angles().y, c.angles.y) << c.name;
        EXPECT_EQ(module->Angles().z, c.angles.z) << c.name;
        ExpectMatrixNear(m, Turned(c.angles), c.name);
    }
}

// With row vectors the first row of the matrix is where the x axis goes, so elements 0 to 2 should
// read (0, 0, -1). The parent's offset in elements 12 to 14 must come through unchanged, as the
// leaf turns about its own origin.
TEST_F(LckRotationTest, AQuarterTurnAboutYTurnsXOntoMinusZAndKeepsThePosition) {
    ModuleLeafRig rig({Mrno(0.0f, 90.0f, 0.0f)});
    LckMtxTranslateXyz(&rig.parent, 1.0f, 2.0f, 3.0f, nullptr);
    const LckMatrix m = rig.Frame();
    EXPECT_NEAR(m.m[0], 0.0f, 1e-5f);
    EXPECT_NEAR(m.m[2], -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m.m[12], 1.0f);
    EXPECT_FLOAT_EQ(m.m[13], 2.0f);
    EXPECT_FLOAT_EQ(m.m[14], 3.0f);
}

TEST_F(LckRotationTest, AZeroAngleSkipsItsFactor) {
    // Only the x factor of (30, 0, 0), exactly; (0, 0, 0) leaves the parent.
    LckMatrix parent;
    LckMtxIdentity(&parent);
    // The parent is turned about all three axes so that a needless extra multiplication would be
    // likely to show in the last bits. The comparison below is exact for the same reason.
    LckMtxRotateYxz(&parent, 1000, 2000, 3000, nullptr);
    LckMtxTranslateXyz(&parent, 4.0f, 5.0f, 6.0f, nullptr);
    LckMatrix expected;
    LckMtxRotateX(&expected, LckModDegToAngle(30.0f), &parent);
    for (const auto& [module, want] : {std::pair{Mrno(30.0f, 0.0f, 0.0f), expected}, std::pair{Mrno(0, 0, 0), parent}}) {
        ModuleLeafRig rig({module});
        // The parent has to be in place before the first frame, which builds the leaf matrix from
        // it.
        rig.parent = parent;
        const LckMatrix m = rig.Frame();
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], want.m[i]) << i;
    }
}

TEST_F(LckRotationTest, TheClearModuleCancelsEarlierTurnsInsideItsWindowOnly) {
    // The clear module stands after the turn in the chain, so it has something to cancel.
    ModuleLeafRig rig({Mrno(0.0f, 90.0f, 0.0f), EffectBlockModule(31, uint32_t(0), 2.0f, 3.0f)});
    const LckMatrix turned = Turned({0, 16384, 0, 0});
    LckMatrix identity;
    LckMtxIdentity(&identity);
    // One entry a frame, T 0 to 5. The window from 2 to 3 includes both of its ends, and the turn
    // is back at T 4.
    const bool cleared[] = {false, false, true, true, false, false};
    for (bool c : cleared) ExpectMatrixNear(rig.Frame(), c ? identity : turned, c ? "inside" : "outside");
}

TEST_F(LckRotationTest, AnglesStayAfterTheWindowOnlyWithHoldAndFlag2) {
    struct Case {
        const char* name;
        uint32_t flags;
        bool turnedAfter;
    };
    const Case cases[] = {
        {"no hold", 0, false},
        {"hold alone", LCK_MODULE_HOLD, false},
        {"hold and flag 2", LCK_MODULE_HOLD | LCK_MODULE_DATA_FLAG2, true},
    };
    LckMatrix identity;
    LckMtxIdentity(&identity);
    for (const Case& c : cases) {
        // The window runs from 0 to 1, so the first two frames (T 0 and 1) are inside it and the
        // third (T 2) is the first one after it.
        ModuleLeafRig rig({Mrno(0.0f, 90.0f, 0.0f, 0.0f, 1.0f, c.flags)});
        rig.Frame();
        rig.Frame();
        ExpectMatrixNear(rig.Frame(), c.turnedAfter ? Turned({0, 16384, 0, 0}) : identity, c.name);
    }
}

// A key that gives a goal or rate about y and the time to spend on it. With continues at 1 the
// walk goes on to the next key; with 0 it stays on this one.
LckMtagKey RotKey(float y, float duration, int32_t continues) {
    return {{0.0f, y, 0.0f}, 0, duration, 0.0f, 0, continues, 0};
}

TEST_F(LckRotationTest, KeyedAnglesWalkTheirKeys) {
    struct Case {
        const char* name;
        EffectModuleDesc module;
        std::vector<int32_t> y;  // angle about y after each frame
    };
    const LckMtgoBlock keyed = {{0}, 0};
    // Each range has equal ends, so the random walk is fixed: 90 degrees over 4 time units, or
    // 4096 units a frame.
    const LckRandomTripleKey fixed = {{{0.0f, 0.0f}, {90.0f, 90.0f}, {0.0f, 0.0f}}, 0, {4.0f, 4.0f}, {1.0f, 1.0f}, 0, 0, 0};
    // The goal walk goes straight from 63715 to 1820 in ten steps of -6189.5 and does not look for
    // the shorter way across 0. The rate walk already adds its 16384 in the first update, unlike
    // MRAD, and runs on to 65536 without wrapping at a full turn.
    const Case cases[] = {
        // 350 to 10 degrees over 10 frames: back through 180.
        {"MRGO 350 to 10", EffectKeyedModule(28, keyed, std::vector{RotKey(350.0f, 0.0f, 1), RotKey(10.0f, 10.0f, 0)}),
         {63715, 57525, 51336, 45146, 38957, 32767, 26578, 20388, 14198, 8009, 1820, 1820}},
        {"MSAG 90 a unit, at once, held", EffectKeyedModule(30, keyed, std::vector{RotKey(90.0f, 0.0f, 0)}),
         {16384, 32768, 49152, 65536}},
        {"MRGO 29 with fixed ranges", EffectKeyedModule(29, LckRotRandomKeyedBlock{{0}, 0, 0}, std::vector{fixed}),
         {0, 4096, 8192, 12288, 16384, 16384}},
    };
    for (const Case& c : cases) {
        ModuleLeafRig rig({c.module});
        for (size_t i = 0; i < c.y.size(); ++i) {
            const LckMatrix m = rig.Frame();
            auto* module = dynamic_cast<LckRotationModule*>(rig.Module());
            ASSERT_NE(module, nullptr) << c.name;
            // A tolerance of one unit covers the fractions that are cut off along the walk.
            EXPECT_NEAR(module->Angles().y, c.y[i], 1) << c.name << " frame " << i;
            // The expected matrix is built from the module's own angles, so that one unit does not
            // count against the matrix.
            ExpectMatrixNear(m, Turned(module->Angles()), c.name);
        }
    }
}

// No key here continues, so the walk reaches 90 degrees at T 4 and waits there. Only an event with
// the module's event key 7, kind 1 and an existing key index moves it on.
TEST_F(LckRotationTest, AnEventJumpsTheGoalWalkFromWhereItStands) {
    const std::vector<LckMtagKey> keys = {RotKey(90.0f, 4.0f, 0), RotKey(180.0f, 4.0f, 0), RotKey(270.0f, 4.0f, 0)};
    ModuleLeafRig rig({EffectKeyedModule(28, LckMtgoBlock{{0}, 0}, keys, 0.0f, -1.0f, 0, 7)});
    for (int i = 0; i < 6; ++i) rig.Frame();
    auto* module = dynamic_cast<LckRotationModule*>(rig.Module());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Angles().y, 16384);
    rig.Leaf()->DispatchEvent(7, 2, 1);  // another kind: ignored
    rig.Leaf()->DispatchEvent(7, 1, 5);  // no key 5: ignored
    rig.Leaf()->DispatchEvent(8, 1, 2);  // another event key
    rig.Frame();
    EXPECT_EQ(module->Angles().y, 16384);
    rig.Leaf()->DispatchEvent(7, 1, 2);
    rig.Frame();
    // The jump to key 2 skips key 1 and starts from the angle the walk stands at: 49152 - 16384 =
    // 32768 over 4 time units, so 8192 in the first frame after the event.
    EXPECT_NEAR(module->Angles().y, 16384 + 32768 / 4, 1);
    // Three more frames reach the goal of 49152; the fourth shows that the walk stays there.
    for (int i = 0; i < 4; ++i) rig.Frame();
    EXPECT_EQ(module->Angles().y, 49152);
}

TEST_F(LckRotationTest, AStoppedGoalWalkKeepsItsAnglesButAStoppedRateWalkAppliesNothing) {
    // One key without time that continues: the walk stops in its first update.
    const LckMtgoBlock keyed = {{0}, 0};
    LckMatrix identity;
    LckMtxIdentity(&identity);
    ModuleLeafRig goal({EffectKeyedModule(28, keyed, std::vector{RotKey(90.0f, 0.0f, 1)})});
    ExpectMatrixNear(goal.Frame(), Turned({0, 16384, 0, 0}), "MRGO 28");
    ExpectMatrixNear(goal.Frame(), Turned({0, 16384, 0, 0}), "MRGO 28 later");
    ModuleLeafRig rate({EffectKeyedModule(30, keyed, std::vector{RotKey(90.0f, 0.0f, 1)})});
    ExpectMatrixNear(rate.Frame(), identity, "MSAG 30");
    // The stop state is read through LckModFrame, so the cast goes to that type and not to the
    // rotation module.
    auto* module = dynamic_cast<LckModFrame*>(rate.Module());
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->IsStopped());
    // An empty key list stops the module at once.
    ModuleLeafRig empty({EffectKeyedModule(28, keyed, std::vector<LckMtagKey>{})});
    ExpectMatrixNear(empty.Frame(), identity, "no keys");
}

}  // namespace
