// The generated factory stage with its moving background: the rings, the
// eight belt sections and the lift board stand with the hide positions
// leaning on them, the control's gates go live, player 0's shots turn a
// ring step by step, and player 0 in cover at the lift board's hiding place
// moves with the lift.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/gimmick/bg_gate/gim_bg_gate.h"
#include "game/gimmick/factory_ring/gim_factory_belt.h"
#include "game/gimmick/factory_ring/gim_factory_ring.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/lift_board/gim_lift_board.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_factory_bank.h"

namespace {

class FactoryStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    FactoryStageTest() { m_unshaded = true; }
};

TEST_F(FactoryStageTest, TheMachinesStandAndMoveWithTheBackground) {
    GimmickStage stage;
    // Versus play on the factory (stage 6) places its stage file.
    ASSERT_TRUE(stage.StartVersusOn(6));
    stage.Frames(3);
    const std::vector<CGimFactoryRing*> rings = GimRegistered<CGimFactoryRing>();
    const std::vector<CGimFactoryBelt*> belts = GimRegistered<CGimFactoryBelt>();
    const std::vector<CGimLiftBoard*> lifts = GimRegistered<CGimLiftBoard>();
    ASSERT_EQ(rings.size(), 2u);
    ASSERT_EQ(belts.size(), 8u);
    ASSERT_EQ(lifts.size(), 1u);
    for (CGimBase* holder : {static_cast<CGimBase*>(rings[0]), static_cast<CGimBase*>(rings[1]),
                             static_cast<CGimBase*>(lifts[0])})
        EXPECT_NE(dynamic_cast<CGimHidePosition*>(holder->GetAttachedHide()), nullptr) << "a hide position on it";
    for (const CGimFactoryBelt* belt : belts) EXPECT_NE(belt->GetDrawObject(), nullptr);

    // The control's gates are live.
    TBGCtrl* background = TBGCtrl::GetInstance();
    ASSERT_NE(background, nullptr);
    int gates = 0;
    for (MlTask* t = background->GetFirstChild(); t != nullptr; t = t->GetNext()) {
        if (auto* gate = dynamic_cast<CGimBgGate*>(t)) {
            ++gates;
            EXPECT_EQ(gate->GetGateState(), 2);
            EXPECT_NE(gate->GetHitColl(), nullptr);
        }
    }
    EXPECT_EQ(gates, 8);

    // Player 0's shots turn the ring of the other area a step at a time.
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    CGimFactoryRing* ring = rings[0]->GetAreaNo() != player->GetAreaNo() ? rings[0] : rings[1];
    const int32_t base = ring->GetBaseYaw();
    // A point of the ring's top in one quarter, half way to its corner.
    const float q = SAMPLE_FACTORY_RING_HALF / 2.0f;
    const QvVector4 corner = GimWorldPoint(ring->GetMatrix(), {q, 20.0f, q, 1.0f});
    const QvVector4 eye{corner.x, corner.y + 120.0f, corner.z + 120.0f, 1.0f};
    ASSERT_TRUE(stage.LookAt(eye, corner));
    stage.Frame();
    int32_t turns = 0;
    for (int shot = 0; shot < 3; ++shot) {
        const QvVector4 at = GimWorldPoint(ring->GetMatrix(), {q, 20.0f, q, 1.0f});
        if (stage.Shoot(at) != nullptr) ++turns;
        stage.Frames(8);
        EXPECT_EQ(ring->GetTargetYaw(), base + turns * CGimFactoryRing::kStep) << "shot " << shot;
        EXPECT_EQ(ring->GetRotY(), ring->GetTargetYaw()) << "turned within 8 frames";
    }
    EXPECT_GT(turns, 0);

    // Player 0 in cover at the lift board's hiding place rides with it.
    CGimLiftBoard* lift = lifts[0];
    auto* hide = dynamic_cast<CGimHidePosition*>(lift->GetAttachedHide());
    ASSERT_NE(hide, nullptr);
    player->SetBaseFlag(1);
    player->SetBase(hide->GetHideSeq());
    ASSERT_EQ(player->GetBaseId(), hide->GetHideSeq());
    const QvVector4 coverBefore = GimCoverPoint(player);
    const QvVector4 liftBefore = {lift->GetMatrix()->m[12], lift->GetMatrix()->m[13], lift->GetMatrix()->m[14], 1};
    background->StartSound();
    stage.Frames(60);
    background->StopRunning();
    const QvVector4 liftAfter = {lift->GetMatrix()->m[12], lift->GetMatrix()->m[13], lift->GetMatrix()->m[14], 1};
    ASSERT_GT(std::fabs(liftAfter.z - liftBefore.z), 10.0f) << "the lift moved";
    const QvVector4 coverAfter = GimCoverPoint(player);
    EXPECT_NEAR(coverAfter.x - coverBefore.x, liftAfter.x - liftBefore.x, 1e-2f);
    EXPECT_NEAR(coverAfter.z - coverBefore.z, liftAfter.z - liftBefore.z, 1e-2f);
}

}  // namespace
