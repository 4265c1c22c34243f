// The factory's arm-trap controller on its generated stages, run through the
// game's frame at step 1.0: on scene 17 ("mid_8_01_zp01.mxe", mode 0) the
// controller fills the stretch ahead with twelve loaded arms once player 0's
// fighter stands in an area of the line, and a load explodes as he walks up
// to it, its blast lowering his life; on the versus stage (mode 2) the
// moving line carries him into new areas, each shift filling a new stretch,
// and the burners' flames sweep the line beside his base as he passes,
// taking the life of a fighter who steps into one.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gimmick/factory_arm/gim_arm_load.h"
#include "game/gimmick/factory_arm/gim_factory_arm.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"
#include "game/gimmick/factory_burner/gim_factory_burner_arm.h"
#include "game/gimmick/factory_trap_ctrl/gim_factory_arm_trap_ctrl.h"
#include "graphics/lib/math/qv_matrix.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_banks.h"

namespace {

constexpr int32_t kTrapScene = 17;
constexpr int32_t kMorphBank = 476;  // resident from the power-on
constexpr int32_t kTrapVersusStage = 6;

class TrapStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    TrapStageTest() { m_unshaded = true; }
    static CGimFactoryArmTrapCtrl* Controller() {
        return dynamic_cast<CGimFactoryArmTrapCtrl*>(GimMgrFindByType(GIM_TYPE_ARM_TRAP_CTRL));
    }
    static QvVector4 PlayerAt() {
        QvVector4 p{};
        if (CZp* player = SceneRunner::Fighter(0)) player->GetWorldPosition(&p);
        return p;
    }
    static float FlatDistanceSq(const QvVector4& a, const QvVector4& b) {
        return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
    }
};

TEST_F(TrapStageTest, TheControllerFillsTheStretchAheadOfTheFighter) {
    // Empty stand-ins where the sample data has no bank of its own.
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

namespace {

TEST_F(TrapStageTest, ALoadExplodesAsTheFighterWalksUpToItAndItsBlastHurtsHim) {
    GimResidentBank morphs(kMorphBank);
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kTrapScene));
    SetSceneResultArg(1);
    CGimFactoryArmTrapCtrl* ctrl = Controller();
    ASSERT_NE(ctrl, nullptr);
    stage.Frames(3);
    ASSERT_EQ(ctrl->GetTrapState(), 2);
    // The first loaded arm of the newest stretch, its load live on the
    // morph bank's drum and gun-hit mesh.
    auto* arm = dynamic_cast<CGimFactoryArm*>(ctrl->GetSlot(ctrl->GetSectionCount() - 1, 0));
    ASSERT_NE(arm, nullptr);
    EXPECT_NE(arm->GetModelObj().GetObject(), nullptr) << "the arm's model";
    EXPECT_GT(arm->GetModelObj().GetFrameCount(), 0.0f) << "the arm's motion";
    auto* load = dynamic_cast<CGimArmLoad*>(arm->GetLoad());
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(load->GetLoadState(), 1) << "the load's model and collider";
    const uint32_t loadId = load->MlTask::GetId();  // the task's, not the gimmick's
    const int32_t damage = load->GetLoadBlastDamage();
    ASSERT_GT(damage, 0);

    // Player 0's fighter 20 off the load along +z walks towards it a unit a
    // frame: the load goes in the first frame he stands within 6.5.
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const QvVector4 target = *load->GetPosition();
    const int32_t life = LifeBullet::GetLife(0);
    ASSERT_GT(life, 0);
    int exploded = -1;
    for (int step = 0; step <= 20 && exploded < 0; ++step) {
        player->SetLocalPosition({target.x, 0.0f, target.z + 20.0f - float(step), 1.0f});
        const bool near = FlatDistanceSq(PlayerAt(), target) < CGimArmLoad::kNearSq;
        stage.Frame();
        const bool gone = ctrl->FindLiveTask(loadId, arm) == nullptr;
        EXPECT_EQ(gone, near) << "step " << step;
        if (gone) exploded = step;
    }
    ASSERT_EQ(exploded, 14) << "6 from the load, the first step within 6.5";
    EXPECT_TRUE(std::find(stage.Trace().back().cues.begin(), stage.Trace().back().cues.end(),
                          GimFactory::Cue(2, 30005)) != stage.Trace().back().cues.end());
    // The blast reaches him within its life.
    stage.Frames(30);
    const int32_t after = LifeBullet::GetLife(0);
    EXPECT_LT(after, life);
    EXPECT_GE(after, life - damage) << "by the blast damage at most";
}

// The burner whose flame burns, if any.
CGimFactoryBurnerArm* BurningBurner(CGimFactoryArmTrapCtrl* ctrl) {
    for (int32_t k = 0; k < ctrl->GetSectionCount(); ++k)
        for (int32_t i = 0; i < CGimFactoryArmTrapCtrl::kSlots; ++i)
            if (auto* b = dynamic_cast<CGimFactoryBurnerArm*>(ctrl->GetSlot(k, i)); b != nullptr && b->GetFlame() != nullptr)
                return b;
    return nullptr;
}

TEST_F(TrapStageTest, OnTheMovingLineNewStretchesComeAndABurnersFlameTakesTheLifeOfAFighterInItsPath) {
    GimmickStage stage;
    // Versus play on the factory places its stage file's controller (mode 2).
    ASSERT_TRUE(stage.StartVersusOn(kTrapVersusStage));
    SetSceneResultArg(1);
    CGimFactoryArmTrapCtrl* ctrl = Controller();
    ASSERT_NE(ctrl, nullptr);
    ASSERT_EQ(ctrl->GetTrapMode(), 2);
    ASSERT_TRUE(stage.StartLine());
    stage.Frames(2);
    const QvVector4 start = PlayerAt();
    const int32_t life = LifeBullet::GetLife(0);
    ASSERT_GT(life, 0);
    // He stands at his base on the lift board, which the line carries past
    // the burners for the whole run: their flames come on as he nears them
    // and sweep the line beside him, never over his base (the sample flames
    // met over the board and took 40 of his life from each pair).
    int32_t shifts = 0, burnerStretches = 0, flames = 0;
    for (int f = 0; f < 1600; ++f) {
        stage.Frame();
        if (ctrl->GetShiftCount() != shifts) {
            shifts = ctrl->GetShiftCount();
            // The stretch ahead: eight burners in areas 2 and 3, else empty.
            int32_t burners = 0;
            for (int32_t i = 0; i < CGimFactoryArmTrapCtrl::kSlots; ++i)
                burners += dynamic_cast<CGimFactoryBurnerArm*>(ctrl->GetSlot(ctrl->GetSectionCount() - 1, i)) != nullptr;
            EXPECT_TRUE(burners == 0 || burners == 8) << burners;
            burnerStretches += burners == 8;
        }
        const bool burning = BurningBurner(ctrl) != nullptr;
        flames += burning;
        ASSERT_EQ(LifeBullet::GetLife(0), life) << "a flame struck him at his base, frame " << f;
    }
    EXPECT_GE(shifts, 2) << "new stretches as the line carries him on";
    EXPECT_GE(burnerStretches, 1);
    EXPECT_LT(PlayerAt().z, start.z - 500.0f) << "the line carried him";
    ASSERT_GT(flames, 0) << "burner frames with the flame on";

    // Where a flame burns, a fighter stepping into its path loses life to
    // it: he stands at the flame's middle sample, on the floor, each frame.
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    CGimFactoryBurnerArm* burner = nullptr;
    for (int f = 0; f < 1600 && (burner = BurningBurner(ctrl)) == nullptr; ++f) stage.Frame();
    ASSERT_NE(burner, nullptr) << "a flame burning again";
    const uint32_t burnerId = burner->MlTask::GetId();
    int32_t hurt = -1, stopped = -1;
    for (int f = 0; f < 30 && hurt < 0; ++f) {
        if (ctrl->FindLiveTask(burnerId, burner) == nullptr || burner->GetFlame() == nullptr) break;
        QvMatrix node;
        burner->GetModelObj().GetNodeMatrix(&node, CGimFactoryBurnerArm::kFlameNode);
        const QvVector4 local{0.0f, CGimFactoryBurnerArm::kFlameSampleStep * CGimFactoryBurnerArm::kFlameSamples / 2,
                              0.0f, 1.0f};
        QvVector4 middle;
        qvMtxTransformPoint(&middle, &node, &local);
        // In the frame of the platform that carries him.
        QvMatrix toFrame;
        qvMtxInverse(&toFrame, CCharaMgr::GetCharaMatrix(player->GetFrameIndex()));
        const QvVector4 world{middle.x, PlayerAt().y, middle.z, 1.0f};
        QvVector4 at;
        qvMtxTransformPoint(&at, &toFrame, &world);
        player->SetLocalPosition(at);
        const int32_t before = LifeBullet::GetLife(0);
        stage.Frame();
        if (stopped < 0 && burner->GetLastSamples() < CGimFactoryBurnerArm::kFlameSamples) stopped = f;
        if (LifeBullet::GetLife(0) < before) hurt = f;
    }
    ASSERT_GE(hurt, 0) << "the flame took none of his life";
    EXPECT_GE(stopped, 0) << "the flame's samples stopped at a body";
    EXPECT_LE(stopped, hurt) << "in that frame or before";
}

}  // namespace
