// The factory's arm-trap controller on its generated stage (scene 17,
// "mid_8_01_zp01.mxe", mode 0), run through the game's frame at step 1.0:
// once player 0's fighter stands in an area of the line the controller
// fills the stretch ahead with twelve loaded arms.
#include <gtest/gtest.h>

#include "game/gimmick/factory_arm/gim_factory_arm.h"
#include "game/gimmick/factory_trap_ctrl/gim_factory_arm_trap_ctrl.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_banks.h"

namespace {

constexpr int32_t kTrapScene = 17;

class TrapStageTest : public GameFrameTest {};

TEST_F(TrapStageTest, TheControllerFillsTheStretchAheadOfTheFighter) {
    // The sample data has no factory bank of its own yet: empty stand-ins.
    for (const char* name : {"stage_factory", "DDM_stage_factory"})
        ASSERT_TRUE(SampleStandInBankWrite(m_dir.File("fs/test"), name));
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kTrapScene));
    SetSceneResultArg(1);
    auto* ctrl = dynamic_cast<CGimFactoryArmTrapCtrl*>(GimMgrFindByType(GIM_TYPE_ARM_TRAP_CTRL));
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->GetTrapMode(), 0);
    stage.Frames(2);
    ASSERT_EQ(ctrl->GetTrapState(), 2) << "the first fill once the fighter stands in an area";
    const int32_t newest = ctrl->GetSectionCount() - 1;
    int32_t loaded = 0;
    for (int32_t i = 0; i < 12; ++i) {
        auto* arm = dynamic_cast<CGimFactoryArm*>(ctrl->GetSlot(newest, i));
        ASSERT_NE(arm, nullptr) << i;
        loaded += arm->GetLoad() != nullptr;
    }
    EXPECT_EQ(loaded, 12);
    EXPECT_EQ(ctrl->GetSectionOrigin().z, -1000.0f);
    // The controller and its machines are drawn and run without a fault
    // for a while.
    stage.Frames(60);
    EXPECT_EQ(ctrl->GetTrapState(), 2);
}

}  // namespace
