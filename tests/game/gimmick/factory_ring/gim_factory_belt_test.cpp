// The factory's conveyor belt sections over the sample factory bank: the
// shift that follows the background control's counts every frame, the
// texture that scrolls only while the conveyor runs, and the sections
// outside 0..7 (no shift; a model while the bank has the object).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/factory_ring/gim_factory_belt.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/gimmick/factory_ring/factory_fixture.h"

namespace {

class FactoryBeltTest : public FactoryTest {
protected:
    // Sections 0, 1, 2 and 8 in area 1, section 3 in area 2.
    std::vector<CGimFactoryBelt*> PlaceBelts() {
        std::vector<CGimFactoryBelt*> out;
        for (CGimBase* g : Place({Belt(0), Belt(1), Belt(2), Belt(8), Belt(3, 2)}, 3))
            out.push_back(dynamic_cast<CGimFactoryBelt*>(g));
        return out;
    }
    static float V(const CGimFactoryBelt* belt) {
        float u = 0.0f, v = 0.0f;
        belt->GetDrawObject()->GetTexOffset0(&u, &v);
        return v;
    }
};

TEST_F(FactoryBeltTest, TheScrollOfASpeed) {
    // speed / 3600 x 100000 / 10 / 60 / 40 in floats.
    EXPECT_FLOAT_EQ(CGimFactoryBelt::ScrollFor(20.0f), 20.0f / 3600.0f * 100000.0f / 10.0f / 60.0f / 40.0f);
    EXPECT_NEAR(CGimFactoryBelt::ScrollFor(20.0f), 0.0231481f, 1e-6f);
    EXPECT_EQ(CGimFactoryBelt::ScrollFor(0.0f), 0.0f);
}

TEST_F(FactoryBeltTest, ScrollsOnlyWhileTheConveyorRunsTheShiftFollowingTheControl) {
    Factory();
    ASSERT_EQ(TBGCtrl::GetPartCount(), 4);
    const std::vector<CGimFactoryBelt*> belts = PlaceBelts();
    ASSERT_EQ(belts.size(), 5u);
    for (const CGimFactoryBelt* b : belts) {
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->GetBeltState(), 2);
    }
    EXPECT_NE(belts[0]->GetDrawObject(), DataBank_GetObject(469, 4)) << "an owned copy";
    EXPECT_NE(belts[3]->GetDrawObject(), nullptr) << "section 8 draws the bank's object 12";

    // Standing: no scroll, no shift.
    FrameBoth();
    for (const CGimFactoryBelt* b : belts) EXPECT_EQ(b->GetOffset().z, 0.0f);
    EXPECT_EQ(V(belts[0]), 0.0f);

    // Running: each frame scrolls by the speed's step, the other way in area 2.
    TBGCtrl::GetInstance()->StartSound();
    FrameBoth();
    // The speed of the frame (the control's schedule may have changed it).
    const float speed = TBGCtrl::GetScrollSpeed();
    ASSERT_GT(speed, 0.0f);
    EXPECT_FLOAT_EQ(V(belts[0]), CGimFactoryBelt::ScrollFor(speed));
    EXPECT_FLOAT_EQ(V(belts[3]), CGimFactoryBelt::ScrollFor(speed)) << "section 8 scrolls";
    EXPECT_FLOAT_EQ(V(belts[4]), -CGimFactoryBelt::ScrollFor(speed));

    // The first loop of part 0 shifts sections 0 and 1 the frame it comes.
    ASSERT_TRUE(RunBackgroundToNextLoop(0));
    Frame();
    const float shift = -float(4 * 500 * TBGCtrl::GetSectionCount(0));
    EXPECT_EQ(shift, -2000.0f);
    EXPECT_EQ(belts[0]->GetOffset().z, shift);
    EXPECT_EQ(belts[1]->GetOffset().z, shift);
    EXPECT_EQ(belts[2]->GetOffset().z, -float(4 * 500 * TBGCtrl::GetSectionCount(1)));
    EXPECT_EQ(belts[3]->GetOffset().z, 0.0f) << "section 8 gets no shift";
    EXPECT_EQ(belts[3]->GetOffset().w, 1.0f);

    // Stopped: the texture stays, the shift still follows the control.
    TBGCtrl::GetInstance()->StopRunning();
    const float stopped = V(belts[0]);
    Frames(3);
    EXPECT_EQ(V(belts[0]), stopped);
    EXPECT_EQ(belts[0]->GetOffset().z, shift);
}

TEST_F(FactoryBeltTest, WithoutAControlNothingShiftsOrScrolls) {
    const std::vector<CGimFactoryBelt*> belts = PlaceBelts();
    ASSERT_EQ(belts.size(), 5u);
    Frames(3);
    EXPECT_EQ(belts[0]->GetOffset().z, 0.0f);
    EXPECT_EQ(V(belts[0]), 0.0f);
    EXPECT_EQ(belts[0]->GetIndex(), 0);
    EXPECT_EQ(belts[2]->GetIndex(), 2);
    EXPECT_FALSE(belts[0]->IsDamageable());
    EXPECT_EQ(belts[0]->GetHitColl(), nullptr);
}

}  // namespace
