// Parameter drivers feeding the camera view-angle module (550) and the
// camera modules: what each frame hands on, batches, chains of drivers,
// keyed catch-up and integration; the eye, target, roll and facing.
#include "effects/modules/driver/lck_driver_modules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/camera/lck_camera_modules.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_driver_blocks.h"

namespace {

// Feeds parameter drivers into the modules that follow them on a leaf and checks the outcome on
// the current camera, on the driver's own Value or on the leaf matrix. Most driver tests put
// module 550 last, which turns the sum it was sent into camera->viewAngle. The camera belongs to
// the runtime, so the runtime must be up before SetUp fetches it, and rigs built one after another
// in a test share that camera and see what earlier ones left on it.
class LckDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        camera = LckCurrentCamera();
        ASSERT_NE(camera, nullptr);
    }
    // What 550 made of this frame's sum of degrees.
    static int32_t Angle(float degrees) { return LckTruncToInt(double(degrees) * LCK_DEG_TO_ANGLE); }

    LckRuntimeScope m_runtime;
    LckCamera* camera = nullptr;
};

// Shared by the driver tests as the receiving end. It writes the camera's angle even when no
// driver sends anything: the angle is then 0, not the value of an earlier rig.
const EffectModuleDesc kViewAngle = EffectBlockModule(550, uint32_t(0));

// Does not advance the rig. It gives module i as an LckModFrame so that a test can ask IsStopped;
// the cast yields null for a module of another type.
LckModFrame* Frame(const ModuleLeafRig& rig, uint32_t i) { return dynamic_cast<LckModFrame*>(rig.Module(i)); }

TEST_F(LckDriverTest, ARateWrapsIntoItsRange) {
    const LckDriverLawBlock block = {{}, 2.0f, 0, {2, 0.0f, 10.0f}};
    ModuleLeafRig rig({EffectDriverModule(701, block, {0}), kViewAngle});
    // The high bound itself stays; beyond it the value starts again from the low bound.
    const float passed[] = {0, 2, 4, 6, 8, 10, 2, 4, 6, 8, 0, 2};
    // The running totals are 0, 2, 4 and so on up to 22. A total of 10 is not past the high bound
    // and is passed as 10, 12 comes out as 2, and 20 comes out as 0, so the second arrival at the
    // bound differs from the first.
    for (float v : passed) {
        rig.Frame();
        EXPECT_EQ(camera->viewAngle, Angle(v));
    }
}

TEST_F(LckDriverTest, ASpreadOverTheBatchIsPassedPerStep) {
    const LckDriverSpreadBlock block = {{}, 0.0f, 1.0f};
    struct Case {
        uint16_t size, index;
        float value;
    };
    // The value is index / (size - 1) between the bounds 0 and 1, so index 1 of 5 gives 0.25. A
    // batch of one has no such fraction and gets the middle, 0.5.
    const Case cases[] = {{5, 0, 0.0f}, {5, 1, 0.25f}, {5, 2, 0.5f}, {5, 3, 0.75f}, {5, 4, 1.0f}, {1, 0, 0.5f}};
    for (const Case& c : cases) {
        ModuleLeafRig rig({EffectDriverModule(712, block, {0}), kViewAngle}, c.index);
        ASSERT_NE(rig.Leaf(), nullptr);
        rig.Leaf()->slot.batchSize = c.size;
        // A step of 2 shows that the value is multiplied by the step on its way to the module:
        // 0.25 arrives as 0.5 degrees.
        rig.Frame(2.0f);
        EXPECT_EQ(camera->viewAngle, Angle(c.value * 2.0f)) << c.size << " " << c.index;
    }
}

TEST_F(LckDriverTest, DriversInARowDriveTheModuleAfterThem) {
    ModuleLeafRig rig({EffectDriverModule(700, LckDriverConstBlock{{}, 10.0f}, {0}),
                       EffectDriverModule(700, LckDriverConstBlock{{}, 35.0f}, {0, 1}), kViewAngle});
    rig.Frame();
    // 10 and 35 degrees add up to 45, an eighth of a turn, and 8192 is an eighth of 65536. The
    // first driver skips the second and drives the view-angle module directly.
    EXPECT_EQ(camera->viewAngle, 8192);
    EXPECT_EQ(dynamic_cast<LckParamDriver*>(rig.Module(0))->Driven(), rig.Module(2));

    // With no module after them to receive a value, both drivers stop.
    ModuleLeafRig alone({EffectDriverModule(700, LckDriverConstBlock{{}, 10.0f}, {0}),
                         EffectDriverModule(700, LckDriverConstBlock{{}, 35.0f}, {0})});
    alone.Frame();
    EXPECT_TRUE(Frame(alone, 0)->IsStopped());
    EXPECT_TRUE(Frame(alone, 1)->IsStopped());

    // An empty parameter list stops the driver as soon as the rig is built, before any frame.
    ModuleLeafRig none({EffectDriverModule(700, LckDriverConstBlock{{}, 10.0f}, {}), kViewAngle});
    EXPECT_TRUE(Frame(none, 0)->IsStopped());
    none.Frame();
    EXPECT_EQ(camera->viewAngle, 0);
}

TEST_F(LckDriverTest, KeyedValuesCatchUpWithinTwoCycles) {
    const std::vector<LckChannelKey> keys = {{1.0f, 0, 10.0f, 1.0f, 0, 1, -1}, {0.0f, 0, 10.0f, 1.0f, 0, 1, -1}};
    ModuleLeafRig rig({EffectDriverModule(708, LckDriverKeyedBlock{{}, {}, 1}, {0}, keys), kViewAngle});
    // The two keys make a cycle of 20, so 75 leaves 15 after three whole cycles: 5 units into the
    // second key, half-way from 1 down to 0.
    rig.emitter.time = 75.0f;
    rig.Frame();
    auto* driver = dynamic_cast<LckParamDriver*>(rig.Module(0));
    EXPECT_NEAR(driver->Value(), 0.5f, 1e-5f);  // half-way from 1 to 0
    rig.Frame();
    EXPECT_NEAR(driver->Value(), 0.4f, 1e-5f);
    // Kind 1 jumps to key 0 from where it stands.
    rig.Module(0)->OnEvent(1, 0);
    // The move comes from the step of 1 still pending from the frame before, not from this zero
    // step: a tenth of the way from 0.4 to 1.
    rig.Frame(0.0f);
    EXPECT_NEAR(driver->Value(), 0.4f + 0.6f * 0.1f, 1e-5f);
}

TEST_F(LckDriverTest, KeyedRatesAddUpUntilTheListComesRound) {
    const std::vector<LckChannelKey> keys = {{1.0f, 0, 10.0f, 1.0f, 0, 1, -1}};
    ModuleLeafRig rig({EffectDriverModule(709, LckDriverKeyedBlock{{}, {}, 0}, {0}, keys), kViewAngle});
    auto* driver = dynamic_cast<LckParamDriver*>(rig.Module(0));
    float sum = 0.0f;
    for (int i = 0; i < 10; ++i) {
        rig.Frame();
        sum += 0.1f * float(i);  // the rate eases from 0 to 1 over the key
        EXPECT_NEAR(driver->Value(), sum, 1e-4f) << i;
    }
    // The key's time is now used up. Although the key is marked as continuing, this integrating
    // driver stops instead of looping and keeps its sum of 0 + 0.1 + ... + 0.9 = 4.5.
    rig.Frame();
    EXPECT_TRUE(driver->IsStopped());
    EXPECT_NEAR(driver->Value(), sum, 1e-4f);
}

TEST_F(LckDriverTest, ASplineRunsThroughItsKeys) {
    const std::vector<LckDriverSplineKey> keys = {{10.0f, 0.0f, 0, 0, 0, 0, 0}, {10.0f, 20.0f, 0, 0, 0, 0, 0}};
    ModuleLeafRig rig({EffectDriverModule(710, LckDriverKeyedBlock{{}, {}, 0}, {0}, keys), kViewAngle});
    auto* driver = dynamic_cast<LckParamDriver*>(rig.Module(0));
    // Eleven frames make ten elapsed steps, because the first shows time 0. That is the whole
    // first key, so the value is the second key's 20.
    for (int i = 0; i <= 10; ++i) rig.Frame();
    EXPECT_NEAR(driver->Value(), 20.0f, 1e-3f);
    ModuleLeafRig one({EffectDriverModule(710, LckDriverKeyedBlock{{}, {}, 0}, {0},
                                          std::vector<LckDriverSplineKey>{keys[0]}),
                       kViewAngle});
    // One key gives no stretch to run along, so the driver is stopped from the start.
    EXPECT_TRUE(Frame(one, 0)->IsStopped());
}

TEST_F(LckDriverTest, RandomDriversRepeatForOneSeed) {
    const LckDriverRandomBlock block = {{}, {10.0f, 20.0f}, 0};
    float first[2];
    for (uint16_t index = 0; index < 2; ++index) {
        ModuleLeafRig a({EffectDriverModule(704, block, {0}), kViewAngle}, index);
        ModuleLeafRig b({EffectDriverModule(704, block, {0}), kViewAngle}, index);
        a.Frame();
        b.Frame();
        first[index] = dynamic_cast<LckParamDriver*>(a.Module(0))->Value();
        EXPECT_EQ(first[index], dynamic_cast<LckParamDriver*>(b.Module(0))->Value());
        EXPECT_GE(first[index], 10.0f);
        EXPECT_LE(first[index], 20.0f);
    }
    EXPECT_NE(first[0], first[1]);
    // A kind outside 0..3 draws 0.
    const LckDriverRandomLawBlock odd = {{}, {1.0f, 2.0f}, 7, 0, {0, 0.0f, 0.0f}};
    // The range is 1 to 2, so a value of 0 after two frames can only mean that nothing was drawn
    // from it.
    ModuleLeafRig rig({EffectDriverModule(705, odd, {0}), kViewAngle});
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(dynamic_cast<LckParamDriver*>(rig.Module(0))->Value(), 0.0f);
}

TEST_F(LckDriverTest, ASineWithoutPeriodStandsAtItsPhase) {
    // Phase 90 is the crest, which is the first of the two values, 4; without a period the sine
    // never leaves it.
    const LckDriverSineBlock block = {{}, 0.0f, 4.0f, 2.0f, 90.0f, 0};
    ModuleLeafRig rig({EffectDriverModule(703, block, {0}), kViewAngle});
    for (int i = 0; i < 3; ++i) {
        rig.Frame();
        EXPECT_NEAR(dynamic_cast<LckParamDriver*>(rig.Module(0))->Value(), 4.0f, 1e-4f);
    }
}

// Camera modules.

TEST_F(LckDriverTest, TheRollFollowsWhatTheDriversSent) {
    ModuleLeafRig plain({EffectBlockModule(452, LckCameraModeBlock{0})});
    plain.Frame();
    LckVec3 up;
    camera->GetUp(&up);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    EXPECT_EQ(camera->GetRoll(), 0);

    // A quarter turn lays the up vector along x. The test accepts either sign, so it does not fix
    // the direction of the roll.
    ModuleLeafRig rolled({EffectDriverModule(700, LckDriverConstBlock{{}, 90.0f}, {0}),
                          EffectBlockModule(452, LckCameraModeBlock{1})});
    rolled.Frame();
    camera->GetUp(&up);
    EXPECT_NEAR(std::fabs(up.x), 1.0f, 1e-3f);
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);
}

TEST_F(LckDriverTest, TheEyeAndTargetFollowTheLeaf) {
    ModuleLeafRig eye({EffectBlockModule(450, LckCameraModeBlock{0}), EffectBlockModule(451, LckCameraModeBlock{1})});
    LckMtxTranslateXyz(&eye.parent, 5.0f, 6.0f, 7.0f, LckMtxIdentityConst());
    eye.Frame();
    LckVec3 e, t;
    camera->GetEye(&e);
    camera->GetTarget(&t);
    EXPECT_FLOAT_EQ(e.x, 5.0f);
    EXPECT_FLOAT_EQ(e.y, 6.0f);
    EXPECT_FLOAT_EQ(e.z, 7.0f);
    // The target (the origin) carried by the leaf matrix.
    EXPECT_FLOAT_EQ(t.x, 5.0f);
    EXPECT_FLOAT_EQ(t.z, 7.0f);
}

TEST_F(LckDriverTest, FacingTheCamera) {
    struct Case {
        const char* name;
        LckFaceCameraBlock block;
        float eye[3];
        float axes[3][3];
        float position[3];
    };
    // In each case the leaf's third axis ends up pointing at the eye, and the other two complete a
    // right-handed frame. Mode 2 turns about one axis only, given by the block's last number (0
    // for x, 1 for y), and that axis stays as it was. The block's middle number shifts the leaf
    // toward the eye.
    const Case cases[] = {
        {"mode 0, camera behind: half a turn about y", {0, 0.0f, 0}, {0, 0, -200},
         {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {0, 0, 0}},
        {"mode 0, camera in front: unchanged", {0, 0.0f, 0}, {0, 0, 200}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         {0, 0, 0}},
        {"mode 1 from +x", {1, 0.0f, 0}, {200, 0, 0}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {0, 0, 0}},
        {"mode 2 about y, moved 10 toward the eye", {2, 10.0f, 1}, {200, 0, 0},
         {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {10, 0, 0}},
        {"mode 2 about x", {2, 0.0f, 0}, {0, 200, 0}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        camera->SetEye(c.eye[0], c.eye[1], c.eye[2]);
        ModuleLeafRig rig({EffectBlockModule(150, c.block)});
        ASSERT_NE(rig.Leaf(), nullptr);
        // The module asks for repeated updates when the leaf is built, so the flag is already set
        // before the first frame.
        EXPECT_NE(rig.Leaf()->slot.flags & LCK_LEAF_REPEAT_UPDATE, 0) << c.name;
        const LckMatrix m = rig.Frame();
        for (int32_t a = 0; a < 3; ++a) {
            LckVec3 v;
            LckMtxGetAxis(&v, &m, a);
            EXPECT_NEAR(v.x, c.axes[a][0], 1e-3f) << c.name << " axis " << a;
            EXPECT_NEAR(v.y, c.axes[a][1], 1e-3f) << c.name << " axis " << a;
            EXPECT_NEAR(v.z, c.axes[a][2], 1e-3f) << c.name << " axis " << a;
        }
        EXPECT_NEAR(m.m[12], c.position[0], 1e-3f) << c.name;
        EXPECT_NEAR(m.m[13], c.position[1], 1e-3f) << c.name;
        EXPECT_NEAR(m.m[14], c.position[2], 1e-3f) << c.name;
    }
}

}  // namespace
