// The outdoor machines in front of player 0's fighter on the generated test
// stage, run through the game's frame: player 0's shot breaks a unit, whose
// smoke wall stands for 540 frames and then goes.
#include <gtest/gtest.h>

#include "game/collision/zone/zone_collider.h"
#include "game/gimmick/outdoor_machine/gim_outdoor_machine.h"
#include "tests/game/gimmick/cover_stage_fixture.h"
#include "tools/formats/sample_cover_layout.h"

namespace {

class OutdoorMachineStageTest : public CoverStageTest {
protected:
    // The tests follow the game's state; no picture is read.
    OutdoorMachineStageTest() { m_unshaded = true; }
};

TEST_F(OutdoorMachineStageTest, AShotBreaksAUnitWhoseSmokeWallStandsFor540Frames) {
    ASSERT_TRUE(Start());
    SetSceneNo(SceneNoLookup(0, 2));  // not a timetable scene
    const QvVector4 feet = Feet();
    // Unit 2 of a row of 1 hit point a unit, 80 in front of the fighter.
    constexpr int32_t kUnit = 2;
    float c[3];
    SampleBoxCentre(SampleMachineBox(kUnit), c);
    const QvVector4 at{feet.x - c[0], feet.y, feet.z + 80.0f, 1.0f};
    auto* m = Place<CGimOutdoorMachine>(Entity("CGimOutdoorMachine", at, RivalArea(), false, {1}));
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->IsScripted());
    ASSERT_EQ(m->GetMachineState(), 1);
    const QvVector4 front{feet.x, at.y + c[1], at.z + SampleMachineBox(kUnit).max[2], 1.0f};
    ASSERT_TRUE(m_stage->LookAt({front.x, front.y, front.z + 200.0f, 1.0f}, front));
    m_stage->Frame();
    const int32_t zones = CZoneMgr::Count();

    EXPECT_EQ(m_stage->Shoot(front), m->GetUnitHit(kUnit));
    m_stage->Frame();
    ASSERT_TRUE(m->IsUnitBroken(kUnit));
    for (int32_t unit = 0; unit < CGimOutdoorMachine::kUnits; ++unit) {
        if (unit != kUnit) {
            EXPECT_FALSE(m->IsUnitBroken(unit)) << "unit " << unit;
        }
    }
    CZoneCollider* wall = m->GetSmokeWall(kUnit);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(CZoneMgr::Count(), zones + 1);
    EXPECT_NEAR(wall->GetPose()->m_Position.x, front.x, 0.5f);
    EXPECT_NEAR(wall->GetPose()->m_Position.z, front.z + 15.0f, 0.5f) << "15 toward +z for units 0..4";
    int stood = 1;
    for (int f = 0; f < 600 && m->GetSmokeWall(kUnit) != nullptr; ++f) {
        m_stage->Frame();
        stood += m->GetSmokeWall(kUnit) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(stood, 540) << "frames that ended with the smoke wall standing, the break's counted";
    EXPECT_EQ(CZoneMgr::Count(), zones);
    EXPECT_TRUE(m->IsUnitBroken(kUnit));
    m->RequestBreak();
    m_stage->Frame();
}

}  // namespace
