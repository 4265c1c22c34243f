// The crane's aim blend and its states by the crane's defence, the car and
// the rope, and the detonator: started only by the pad's special button,
// set off by the trigger, left by a pedal.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "tests/game/fighter/base_states/react_fixture.h"
#include "tests/support/standing_crane.h"

namespace {

using namespace DuelFixture;
using namespace ZpAction;

// A hiding place's holder that notes the uses it is told of.
class NotedHolder : public TestHidePlace {
public:
    NotedHolder() : TestHidePlace(3, 0, 0, {0, 0, 0, 1.0f}, {0, 0, 1.0f, 1.0f}) {}
    void NotifyHideUse(int32_t status, int32_t slot) override { uses.emplace_back(status, slot); }
    std::vector<std::pair<int32_t, int32_t>> uses;
};

TEST_F(React, TheCraneAimBlendWeighsTracksTwoAndOne) {
    ASSERT_NE(CCharaMgr::Create(new MlTask(m_system.get())), nullptr);
    struct Case {
        int32_t angle;
        float track2, track1;
    } cases[] = {{8000, 1.0f, 0.0f}, {-4000, 0.0f, 0.5f}, {12000, 1.0f, 0.0f}, {0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        // The crane frame at (tan a, -1, 0): negated, its second angle is a.
        QvMatrix frame;
        qvMtxIdentity(&frame);
        frame.m[12] = std::tan(float(c.angle) * 6.2831853f / 65536.0f);
        frame.m[13] = -1.0f;
        CCharaMgr::SetCharaMatrix(3, frame);
        ReactZp* zp = MakeReact();
        zp->Enter(CraneAttack);
        EXPECT_NEAR(zp->TrackWeight(2), c.track2, 1e-3f) << c.angle;
        EXPECT_NEAR(zp->TrackWeight(1), c.track1, 1e-3f) << c.angle;
        zp->Kill();
    }
}

TEST_F(React, AnIdleCraneRiderTakesTheCranesSideByItsDefence) {
    ReactZp* zp = MakeReact();
    zp->RequestDefault(33);
    EXPECT_EQ(zp->GetDefaultRequest(), 35);
    zp->RequestDefault(35);
    Frame();
    EXPECT_EQ(zp->GetActionState(), CraneAttack) << "no crane: attack";
    StandingCrane crane;
    crane.SetMovingLeft(true);
    Frames(2);
    EXPECT_EQ(zp->GetActionState(), CraneDefense);
    // A hit plays the damage motions, then the idle machine asks request 35.
    zp->RequestDefault(38);
    Frame();
    ASSERT_EQ(zp->GetActionState(), CraneDamage);
    for (int i = 0; i < 30 && zp->GetActionState() == CraneDamage; ++i) Frame();
    Frame();
    EXPECT_EQ(zp->GetActionState(), CraneDefense);
    crane.SetMovingLeft(false);
    Frames(2);
    EXPECT_EQ(zp->GetActionState(), CraneAttack);
}

TEST_F(React, ACarRiderReturnsToItsWaitAfterDamageAndTheRopeHasItsOwnMotions) {
    ReactZp* zp = MakeReact();
    zp->SetKeepOnBase(0);  // the ride's place is not the base
    zp->RequestDefault(40);
    Frame();
    ASSERT_EQ(zp->GetActionState(), CarWait);
    EXPECT_FLOAT_EQ(zp->GetLocalPosition()->x, 0.0f) << "at the vehicle's origin";
    zp->RequestDefault(42);
    Frame();
    ASSERT_EQ(zp->GetActionState(), CarDamage);
    for (int i = 0; i < 30 && zp->GetActionState() == CarDamage; ++i) Frame();
    Frame();
    EXPECT_EQ(zp->GetActionState(), CarWait);
    zp->Kill();
    // The rope's fixed motions: bank 143, 6 waiting and 5 hurt.
    ReactZp* rope = MakeReact();
    rope->SetKeepOnBase(0);
    rope->RequestDefault(73);
    Frame();
    EXPECT_EQ(rope->TrackParam(0)->bank, 143);
    EXPECT_EQ(rope->TrackParam(0)->number, 6);
    rope->RequestDefault(75);
    Frame();
    EXPECT_EQ(rope->TrackParam(0)->number, 5);
}

TEST_F(React, OnlyThePadsSpecialButtonStartsTheDetonator) {
    struct Case {
        const char* what;
        uint8_t special;
        bool starts;
    } cases[] = {{"the gun path leaves the special bytes 0", 0, false}, {"the pad path", 1, true}};
    for (const Case& c : cases) {
        ReactZp* zp = MakeReact();
        zp->feed.specialPressed = zp->feed.specialHeld = c.special;
        Frame();
        EXPECT_EQ(zp->GetActionState() == KibakuStart, c.starts) << c.what;
        EXPECT_TRUE(zp->GetActionState() == KibakuStart || zp->IsIdlePose()) << c.what;
        zp->feed = InputFrame{};
        zp->Kill();
    }
}

TEST_F(React, TheTriggerSetsOffTheBasesHolderAndAPedalMovesOn) {
    NotedHolder holder;
    m_hides[1]->SetHolder(&holder);
    ReactZp* zp = MakeReact();
    zp->feed.specialPressed = zp->feed.specialHeld = 1;
    for (int i = 0; i < 30 && zp->GetActionState() != KibakuLoop; ++i) Frame();
    ASSERT_EQ(zp->GetActionState(), KibakuLoop);
    Frames(3);
    EXPECT_TRUE(holder.uses.empty());
    zp->feed.triggerPressed = 1;
    Frame();
    zp->feed.triggerPressed = 0;
    EXPECT_EQ(holder.uses, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
    // Without the button the sequence ends at the base.
    zp->feed = InputFrame{};
    Frame();
    Frame();
    EXPECT_EQ(zp->GetActionState(), KibakuEnd);
    for (int i = 0; i < 30 && zp->GetActionState() == KibakuEnd; ++i) Frame();
    EXPECT_EQ(zp->GetActionState(), BaseWait);

    // A pedal in the loop moves like any base state; without a holder the
    // trigger does nothing.
    zp->Kill();
    m_hides[1]->SetHolder(nullptr);
    ReactZp* mover = MakeReact();
    mover->feed.specialPressed = mover->feed.specialHeld = 1;
    for (int i = 0; i < 30 && mover->GetActionState() != KibakuLoop; ++i) Frame();
    ASSERT_EQ(mover->GetActionState(), KibakuLoop);
    mover->feed.triggerPressed = 1;
    Frame();
    mover->feed.pedalAPressed = mover->feed.pedalAHeld = 1;
    Frame();
    Frame();
    const int32_t state = mover->GetActionState();
    EXPECT_TRUE(state != KibakuStart && state != KibakuLoop && state != KibakuEnd && state != BaseWait) << state;
    EXPECT_EQ(holder.uses.size(), 1u);
}

// As a pad gives it: the special button's press comes in one frame and its
// hold after; the stance lasts while the button is held, so a trigger pulled
// later still sets the holder off, and letting go of the button ends it.
TEST_F(React, TheDetonatorStanceLastsWhileTheSpecialButtonIsHeld) {
    NotedHolder holder;
    m_hides[1]->SetHolder(&holder);
    ReactZp* zp = MakeReact();
    zp->feed.specialPressed = zp->feed.specialHeld = 1;
    Frame();
    zp->feed.specialPressed = 0;
    for (int i = 0; i < 30 && zp->GetActionState() != KibakuLoop; ++i) Frame();
    ASSERT_EQ(zp->GetActionState(), KibakuLoop);
    Frames(10);
    ASSERT_EQ(zp->GetActionState(), KibakuLoop) << "held, not pressed again";
    zp->feed.triggerPressed = 1;
    Frame();
    zp->feed.triggerPressed = 0;
    EXPECT_EQ(holder.uses, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
    zp->feed.specialHeld = 0;
    Frames(2);
    EXPECT_EQ(zp->GetActionState(), KibakuEnd);
    zp->Kill();
    m_hides[1]->SetHolder(nullptr);
}

}  // namespace
