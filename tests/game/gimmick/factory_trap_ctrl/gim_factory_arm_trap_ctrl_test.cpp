// The factory's arm-trap controller on the factory stage's background
// control (versus play: areas 1, 2, 3, 0 at z 500, 0, -500, -1000): the
// first fill, the shift distance, the fills by mode and the warning of the
// first burner.
#include <gtest/gtest.h>

#include "game/gimmick/factory_arm/gim_arm_charge.h"
#include "game/gimmick/factory_arm/gim_arm_drum.h"
#include "game/gimmick/factory_arm/gim_factory_arm.h"
#include "game/gimmick/factory_arm/gim_factory_slide_arm.h"
#include "game/gimmick/factory_burner/gim_factory_burner_arm.h"
#include "game/gimmick/factory_trap_ctrl/gim_factory_arm_trap_ctrl.h"
#include "tests/game/gimmick/factory_arm/factory_fixture.h"
#include "tests/support/bg_ctrl_rig.h"

namespace {

class TrapCtrlTest : public FactoryTrapTest {
protected:
    void SetUp() override {
        FactoryTrapTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        Linked();
        m_rig.Build(6);
        ASSERT_EQ(m_rig.control->IsReady(), 1);
    }
    void TearDown() override {
        m_rig.Remove();
        FactoryTrapTest::TearDown();
    }
    CGimFactoryArmTrapCtrl* Ctrl(int32_t mode) {
        GimEntityDesc e = Entity("CGimFactoryArmTrapCtrl", {}, false);
        e.parameter = GimWriteArmTrapCtrlParam(mode);
        return PlaceOne<CGimFactoryArmTrapCtrl>(e, 1);
    }
    static int32_t Filled(const CGimFactoryArmTrapCtrl* c, int32_t k) {
        int32_t n = 0;
        for (int32_t i = 0; i < CGimFactoryArmTrapCtrl::kSlots; ++i) n += c->GetSlot(k, i) != nullptr;
        return n;
    }
    static QvVector4 At(float x, float z) { return {x, 0.0f, z, 1.0f}; }

    BGCtrlRig m_rig;
};

TEST_F(TrapCtrlTest, StretchesFillAndShiftByAreaAndDistance) {
    struct Step {
        QvVector4 at;
        int32_t shifts;   // shifts so far
        int32_t newest;   // machines in the newest stretch
        float originZ;
    };
    struct Case {
        int32_t mode;
        std::vector<Step> steps;
    } cases[] = {
        // Mode 0 in area 1: 12 loaded arms; a new area exactly 250 from the
        // last shift point (the origin at first) does not shift, above does.
        {0, {{At(0.0f, 500.0f), 0, 12, -1000.0f}, {At(150.0f, -200.0f), 0, 12, -1000.0f},
             {At(151.0f, -200.0f), 1, 12, -1500.0f}}},
        // Modes 2 and 3 fill only areas 2 and 3; the origin moves anyway.
        {2, {{At(0.0f, 500.0f), 0, 0, -1000.0f}, {At(0.0f, -261.0f), 1, 8, -1500.0f}}},
        {3, {{At(0.0f, 500.0f), 0, 0, -1000.0f}, {At(0.0f, -501.0f), 1, 8, -1500.0f},
             {At(0.0f, -1000.0f), 2, 0, -2000.0f}}},
        // Mode 1: three sliding arms in area 2.
        {1, {{At(0.0f, 10.0f), 0, 3, -1000.0f}}},
    };
    for (const Case& c : cases) {
        CGimFactoryArmTrapCtrl* ctrl = Ctrl(c.mode);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->GetType(), GIM_TYPE_ARM_TRAP_CTRL);
        EXPECT_EQ(ctrl->GetTrapMode(), c.mode);
        EXPECT_EQ(ctrl->GetSectionCount(), c.mode == 3 ? 4 : 2);
        EXPECT_EQ(ctrl->GetTrapState(), 1) << "waits for player 0's fighter";
        for (const Step& s : c.steps) {
            Player(s.at);
            Frame();
            const int32_t last = ctrl->GetSectionCount() - 1;
            EXPECT_EQ(ctrl->GetTrapState(), 2);
            EXPECT_EQ(ctrl->GetShiftCount(), s.shifts) << c.mode << " z " << s.at.z;
            EXPECT_EQ(Filled(ctrl, last), s.newest) << c.mode << " z " << s.at.z;
            EXPECT_EQ(ctrl->GetSectionOrigin().z, s.originZ) << c.mode << " z " << s.at.z;
        }
        if (c.mode == 0) {
            // The shift dropped the empty stretch; the first fill's arms are
            // now the oldest, loaded by slot, and slots at (0, 0, 0) stand
            // at the stretch's origin.
            EXPECT_EQ(Filled(ctrl, 0), 12);
            for (int32_t i = 0; i < 12; ++i) {
                auto* arm = dynamic_cast<CGimFactoryArm*>(ctrl->GetSlot(0, i));
                ASSERT_NE(arm, nullptr) << i;
                const bool charge = i == 3 || i == 7 || i == 10;
                EXPECT_EQ(arm->GetLoadKind(), charge ? GIM_ARM_LOAD_CHARGE : GIM_ARM_LOAD_DRUM) << i;
                EXPECT_EQ(Children<CGimArmCharge>(arm).size(), charge ? 1u : 0u) << i;
                if (i >= 9) {
                    EXPECT_EQ(arm->GetArmPos().z, -500.0f) << i;
                }
                EXPECT_EQ(arm->GetArmModel(), 52);
            }
            // Area 2's slots all stand at the new stretch's origin.
            for (int32_t i = 0; i < 12; ++i) {
                auto* arm = dynamic_cast<CGimFactoryArm*>(ctrl->GetSlot(1, i));
                ASSERT_NE(arm, nullptr);
                EXPECT_EQ(arm->GetArmPos().z, -1000.0f);
            }
        }
        if (c.mode == 1) {
            for (int32_t i = 0; i < 3; ++i) {
                auto* arm = dynamic_cast<CGimFactorySlideArm*>(ctrl->GetSlot(1, i));
                ASSERT_NE(arm, nullptr);
                const float x = arm->GetSlideTarget().x;
                EXPECT_TRUE(x == 35.0f || x == 55.0f) << x;
            }
        }
        ctrl->RequestBreak();
        Frame();
        NoPlayer();
    }
}

TEST_F(TrapCtrlTest, OnlyTheFirstFlamingBurnerWarns) {
    CGimFactoryArmTrapCtrl* ctrl = Ctrl(2);
    ASSERT_NE(ctrl, nullptr);
    Player(At(0.0f, 10.0f));  // area 2
    Frame();
    Player(At(0.0f, -501.0f));  // area 3
    Frame();
    ASSERT_EQ(ctrl->GetShiftCount(), 1);
    EXPECT_EQ(ctrl->GetBurnerCount(), 16);
    int32_t warned = 0;
    for (int32_t k = 0; k < 2; ++k) {
        for (int32_t i = 0; i < 8; ++i) {
            auto* b = dynamic_cast<CGimFactoryBurnerArm*>(ctrl->GetSlot(k, i));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->GetFlameItem(), 0);
            if (b->GetWarnDelay() >= 0.0f) ++warned;
            if (k == 0 && i == 0) {
                EXPECT_GE(b->GetWarnDelay(), 0.0f);
            }
            EXPECT_EQ(b->GetYaw(), i < 4 ? 0 : 32768);
        }
    }
    EXPECT_EQ(warned, 1);
}

}  // namespace
