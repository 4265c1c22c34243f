// The factory background's gates over the sample factory bank: the rise
// and its sound while a hiding place or fighter is near, the fall, the
// near test's bounds, the sill that stays on the ground, the show rule and
// the records refused.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/bg_gate/gim_bg_gate.h"
#include "tests/game/gimmick/factory_ring/factory_fixture.h"
#include "tests/support/test_hide_place.h"

namespace {

// Runs gates over the factory bank. Gate() goes through creation and loading, while TestHidePlace
// objects stand in for somebody near. A test that needs the moving background calls Factory()
// itself before it makes its gates.
class BgGateTest : public FactoryTest {
protected:
    // A gate of the variant on the part at (0, 0, z), loaded and live.
    CGimBgGate* Gate(int32_t variant, int32_t part = 0, int32_t flag = 0, float z = 0.0f) {
        CGimBgGate* gate = CGimBgGate::Create(m_root, {0.0f, 0.0f, z, 1.0f, variant, part}, flag);
        // Two frames take an accepted record to state 2. A refused record stays at 0 and would
        // fail the check below, so the test of refused records calls Create directly.
        Frames(2);
        EXPECT_EQ(gate->GetGateState(), 2);
        return gate;
    }
    static QvVector4 At(float z) { return {0.0f, 0.0f, z, 1.0f}; }
};

TEST_F(BgGateTest, RisesWithItsSoundOnlyFromRestAndFallsWhenNobodyIsNear) {
    CGimBgGate* gate = Gate(1);
    TestHidePlace hide(1, 1, 0, At(50.0f), At(50.0f));
    // At a step of 0.75 the rise passes 100 without landing on it: 133 steps give 99.75, still
    // below, so a 134th is taken and ends at 100.5. Multiples of 0.75 are exact in a float, which
    // is why the rises can be compared with EXPECT_EQ.
    CFrameTimer::SetPausedStep(0.75f);
    Frame();
    EXPECT_EQ(gate->IsNear(), 1);
    EXPECT_EQ(gate->GetRise(), 0.75f);
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{CGimBgGate::kCueRise});
    Frames(140);
    EXPECT_EQ(gate->GetRise(), 100.5f) << "the last step ends a fraction above 100";
    // Nobody near: down by the step, not below 0.
    hide.SetSecondPoint(At(400.0f));
    // Four steps down: 100.5 - 4 * 0.75 = 97.5. Only the second point was moved, so that is the
    // point the near test goes by.
    Frames(4);
    EXPECT_EQ(gate->IsNear(), 0);
    EXPECT_EQ(gate->GetRise(), 97.5f);
    // Near again while lowering: up again without the sound.
    hide.SetSecondPoint(At(-60.0f));
    Frame();
    EXPECT_EQ(gate->GetRise(), 98.25f);
    // The cue belongs to leaving the ground: the rise was 97.5 here, not 0, so turning upward
    // again stays silent.
    EXPECT_TRUE(LastCues().empty());
    hide.SetSecondPoint(At(400.0f));
    // From 98.25 the ground is reached after 131 steps; the remaining frames show that the rise
    // stops at 0.
    Frames(200);
    EXPECT_EQ(gate->GetRise(), 0.0f);
    hide.SetSecondPoint(At(0.0f));
    Frame();
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{CGimBgGate::kCueRise}) << "from rest again";
    EXPECT_EQ(gate->GetHp(), CGimBgGate::kHitPoints);
}

TEST_F(BgGateTest, NearMeansLessThanAHundredAlongZInAreasOneAndTwo) {
    // The limit is strict on both sides: 99.9 counts and exactly 100 does not. Distance along x
    // and y plays no part, as the place 900 aside and 300 up shows.
    struct Case {
        const char* what;
        int32_t area;
        QvVector4 hide;
        bool near;
    } cases[] = {
        {"99.9 ahead", 1, {0, 0, 99.9f, 1}, true},
        {"exactly 100 ahead", 1, {0, 0, 100.0f, 1}, false},
        {"exactly 100 behind", 2, {0, 0, -100.0f, 1}, false},
        {"far aside along x, close along z", 2, {900, 300, -20, 1}, true},
        {"area 3 is not looked at", 3, {0, 0, 0, 1}, false},
    };
    CGimBgGate* gate = Gate(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hiding place lives for one pass of the loop, so a near one from an earlier case
        // cannot answer for a later one.
        TestHidePlace hide(c.area, 1, 0, c.hide, c.hide);
        Frame();
        EXPECT_EQ(gate->IsNear(), c.near ? 1 : 0);
        // The static test is asked about z 0, where the gate stands, so both answers have to
        // agree.
        EXPECT_EQ(CGimBgGate::IsAnyoneNear(At(0.0f)), c.near);
    }
}

TEST_F(BgGateTest, ASequenceNumberNobodyHoldsIsPassedOver) {
    // Area 1 lists two hiding places numbered 1 and 3: number 2 is missing
    // and number 3 lies beyond the list's count.
    TestHidePlace far(1, 1, 0, At(500.0f), At(500.0f));
    TestHidePlace close(1, 3, 0, At(10.0f), At(10.0f));
    // The count bounds the numbers looked up. With 2 entries, numbers 1 and 2 are tried, and the
    // place numbered 3 is not found although it is only 10 away.
    ASSERT_EQ(GimMgrGetAreaCount(1), 2);
    EXPECT_FALSE(CGimBgGate::IsAnyoneNear(At(0.0f)));
    // Filling number 2 closes the gap: this place is 20 away, and the search now meets a holder
    // within reach.
    TestHidePlace second(1, 2, 0, At(20.0f), At(20.0f));
    EXPECT_TRUE(CGimBgGate::IsAnyoneNear(At(0.0f)));
}

TEST(BgGateAlone, WithoutAManagerNobodyIsNear) {
    // No fixture is used here, so no manager should exist; the assertion stops the test if one
    // does, since the result would then say nothing about the missing manager.
    ASSERT_EQ(GimMgrGet(), nullptr);
    EXPECT_FALSE(CGimBgGate::IsAnyoneNear({0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(BgGateTest, TheSillFollowsAlongTheGroundButNeverRises) {
    CGimBgGate* gate = Gate(0, 0, 0, 250.0f);
    ASSERT_NE(gate->GetSill(), nullptr);
    EXPECT_EQ(gate->GetSill()->GetIndex(), 0);
    EXPECT_EQ(Gate(1)->GetSill(), nullptr) << "variant 1 has none";
    // The hiding place is 10 from the gate along z and in area 2, so the gate rises during the
    // frames that follow while the sill should not.
    TestHidePlace hide(2, 1, 0, At(260.0f), At(260.0f));
    Frames(30);
    ASSERT_GT(gate->GetRise(), 20.0f);
    const CGimBgGateSill* sill = gate->GetSill();
    EXPECT_EQ(sill->GetSillState(), 2);
    EXPECT_NE(sill->GetDrawObject(), nullptr);
    EXPECT_EQ(sill->GetMatrix()->m[13], 0.0f);
    EXPECT_EQ(sill->GetMatrix()->m[14], 250.0f);
    // At a step of 1.0, a rise of 30 goes with a matrix height of 29. Code that places something
    // by the matrix sees the height from before the latest step.
    EXPECT_EQ(gate->GetMatrix()->m[13], gate->GetRise() - 1.0f) << "the gate's matrix is a frame behind its rise";
    EXPECT_EQ(sill->GetHp(), CGimBgGateSill::kHitPoints);
}

TEST_F(BgGateTest, TheShowRule) {
    // A gate is hidden when the part after its own follows on directly: the next part has the same
    // loop count, or, for the last part, part 0 is exactly one loop ahead. With 4 parts and loops
    // {3, 3, 3, 2}, part 3 is on loop 2 and part 0 on 3, so it is hidden; with part 0 also on 2 it
    // is shown.
    struct Case {
        const char* what;
        int32_t part, parts;
        int32_t loops[5];
        bool shown;
    } cases[] = {
        {"4 parts: the next part on the same loop", 1, 4, {0, 3, 3, 2, 0}, false},
        {"4 parts: the next part a loop ahead", 1, 4, {0, 3, 4, 2, 0}, true},
        {"4 parts, the last: part 0 one loop on", 3, 4, {3, 3, 3, 2, 0}, false},
        {"4 parts, the last: part 0 on the same loop", 3, 4, {2, 2, 2, 2, 0}, true},
        {"3 parts, the last: part 0 one loop on", 2, 3, {5, 5, 4, 0, 0}, false},
        {"3 parts, the last: part 0 two loops on", 2, 3, {6, 5, 4, 0, 0}, true},
        {"3 parts: part 0 before part 1", 0, 3, {1, 1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CGimBgGate::IsShown(c.part, c.parts, c.loops), c.shown) << c.what;

    // A flagged gate follows it on the control's parts; an unflagged one
    // is always shown, and its sill has no rule of its own.
    Factory();
    CGimBgGate* flagged = Gate(0, 1, 1);
    CGimBgGate* plain = Gate(0, 1, 0);
    // Equal counts for parts 1 and 2 are the first case of the table, so the flagged gate on part
    // 1 must be hidden. Without this precondition the visibility checks below would prove nothing.
    ASSERT_EQ(TBGCtrl::GetSectionCount(1), TBGCtrl::GetSectionCount(2));
    EXPECT_EQ(flagged->IsVisible(), 0);
    EXPECT_EQ(flagged->GetSill()->IsVisible(), 1);
    EXPECT_EQ(plain->IsVisible(), 1);
}

TEST_F(BgGateTest, MovesWithItsPartsLoopsAndForgetsWhoWasNear) {
    Factory();
    ASSERT_EQ(TBGCtrl::GetPartCount(), 4);
    CGimBgGate* gate = Gate(2, 0, 0, 300.0f);
    TestHidePlace hide(1, 1, 0, At(300.0f), At(300.0f));
    Frame();
    EXPECT_EQ(gate->IsNear(), 1);
    TBGCtrl::GetInstance()->StartSound();
    ASSERT_TRUE(RunBackgroundToNextLoop(0));
    Frame();
    EXPECT_EQ(gate->GetOffset().z, -2000.0f * float(TBGCtrl::GetSectionCount(0)));
    // One loop moves the part 2000 along -z, so the gate goes from 300 to -1700. The hiding place
    // stays at 300, far outside the reach of 100.
    EXPECT_EQ(gate->GetMatrix()->m[14], 300.0f - 2000.0f);
    EXPECT_EQ(gate->IsNear(), 0) << "the hiding place stayed behind";
    // The sill is compared a frame later, so the test does not demand that it jumps in the same
    // frame as the gate.
    Frame();
    EXPECT_EQ(gate->GetSill()->GetMatrix()->m[14], gate->GetMatrix()->m[14]);
}

TEST_F(BgGateTest, RecordsOutOfRangeAreRefused) {
    struct Case {
        int32_t variant, part;
    } cases[] = {{12, 0}, {-1, 0}, {0, 4}, {0, -1}};
    for (const Case& c : cases) {
        CGimBgGate* gate = CGimBgGate::Create(m_root, {0, 0, 0, 1, c.variant, c.part}, 0);
        // Create still returns a gate for a refused record, but it stays in state 0 with nothing
        // to draw or hit. Three frames are one more than an accepted gate needs.
        Frames(3);
        EXPECT_EQ(gate->GetGateState(), 0);
        EXPECT_EQ(gate->GetDrawObject(), nullptr);
        EXPECT_EQ(gate->GetHitColl(), nullptr);
        EXPECT_EQ(gate->IsVisible(), 0);
    }
    // Every variant's model and collider, from the bank.
    for (int32_t variant = 0; variant < CGimBgGate::kVariants; ++variant) {
        CGimBgGate* gate = Gate(variant);
        EXPECT_NE(gate->GetDrawObject(), nullptr) << variant;
        EXPECT_NE(gate->GetHitColl(), nullptr) << variant;
        EXPECT_NE(gate->GetSightColl(), nullptr) << variant;
        EXPECT_EQ(gate->GetWallColl(), nullptr) << variant;
        // The variant's record decides about the sill: a negative index means none, as for variant
        // 1 above.
        EXPECT_EQ(gate->GetSill() != nullptr, CGimBgGate::Variant(variant)->sill >= 0) << variant;
    }
}

}  // namespace
