// The factory's burner: the flame from its start frame, the flame's body
// samples, play without colliders, and the warning's course.
#include <gtest/gtest.h>

#include "game/collision/body/body_collider.h"
#include "game/gimmick/factory_burner/gim_factory_burner_arm.h"
#include "tests/game/gimmick/factory_arm/factory_fixture.h"

namespace {

class FactoryBurnerTest : public FactoryTrapTest {
protected:
    // By default there is no warning, as a negative delay turns it off. The closing 40 is the
    // power a body struck by the flame receives.
    static GimBurnerRecord Burner(float warnDelay = -1.0f, float warnTime = 0.0f, int32_t flame = 0) {
        return GimBurnerRecord{{133.08f, 4.28f, 60.31f, 1.0f}, 0, 469, 48, 58, 0, flame, 0.0f, 150.0f,
                               warnDelay, warnTime, 40};
    }
    // The point of the flame's sample i (no model: node 7 is the burner's
    // matrix, the flame runs up its y axis).
    static QvVector4 Sample(const CGimFactoryBurnerArm* b, int32_t i) {
        // Samples lie 2 apart, so sample 10 is 20 above the burner and is the eleventh to be
        // tried.
        const QvVector4& p = b->GetBurnPos();
        return {p.x, p.y + 2.0f * float(i), p.z, 1.0f};
    }
};

TEST_F(FactoryBurnerTest, TheFlameStartsInTheFirstRunningFrameAndHurtsOncePerFrame) {
    for (bool linked : {false, true}) {
        if (linked) Linked();
        // Without a fighter the burner must stay in state 0 with no flame object, so the one left
        // from the previous pass has to go first.
        NoPlayer();
        CGimFactoryBurnerArm* burner = new CGimFactoryBurnerArm(m_root, Burner());
        EXPECT_EQ(burner->GetNozzleColl() != nullptr, !linked);
        EXPECT_EQ(burner->GetArmBodyColl() != nullptr, !linked);
        // A body at the first sample point, one far along the flame.
        CBodySphere* first = CBodySphere::Create(0.5f, nullptr, 1);
        CBodySphere* far = CBodySphere::Create(0.5f, nullptr, 1);
        const QvVector4 a = Sample(burner, 0), b = Sample(burner, 10);
        first->SetPosition(&a);
        far->SetPosition(&b);
        ASSERT_TRUE(CBodyMgr::Add(first));
        ASSERT_TRUE(CBodyMgr::Add(far));
        Frames(2);
        EXPECT_EQ(burner->GetBurnState(), 0);
        EXPECT_EQ(burner->GetFlame(), nullptr);
        Player({burner->GetBurnPos().x + 100.0f, 0.0f, burner->GetBurnPos().z, 1.0f});
        Frame();
        EXPECT_EQ(burner->GetBurnState(), 1);
        EXPECT_EQ(burner->IsFlameOn(), 1) << "start frame 0";
        ASSERT_NE(burner->GetFlame(), nullptr);
        EXPECT_EQ(burner->GetFlame()->GetBank(), 469);
        EXPECT_FALSE(burner->GetFlame()->HasEffect()) << "no effect scene: an inert flame";
        // The flame tests bodies in the prepare phase, from the nozzle outwards, and ends at the
        // first one struck. The hits are read before CBodyMgr::Update runs further down.
        m_system.RunPrepare();
        EXPECT_EQ(burner->GetLastSamples(), 1) << "stops at the first body hit";
        float power = 0.0f;
        int32_t kind = 0;
        EXPECT_TRUE(first->IsHit());
        EXPECT_TRUE(first->GetHitPower(&power));
        EXPECT_TRUE(first->GetHitKind(&kind));
        EXPECT_EQ(power, 40.0f);
        EXPECT_EQ(kind, 9);
        EXPECT_FALSE(far->IsHit());
        m_system.RunMain();
        m_system.RunDraw();
        m_system.RunFinish();
        m_system.DeleteKilled();
        CBodyMgr::Update();
        // Without the first body the flame reaches the far one.
        CBodyMgr::Remove(first);
        first->OnUnregister();
        m_system.RunPrepare();
        EXPECT_EQ(burner->GetLastSamples(), 11);
        EXPECT_TRUE(far->IsHit());
        m_system.RunMain();
        m_system.RunDraw();
        m_system.RunFinish();
        CBodyMgr::Update();
        CBodyMgr::Remove(far);
        far->OnUnregister();
        // A burner left alive would flame over the same points as the next pass's burner and
        // strike its bodies too.
        burner->Kill();
        Frame();
    }
}

// No fighter is placed, so this also shows that the nozzle answers shots while the burner is still
// waiting. Its hit points stay at -1.
TEST_F(FactoryBurnerTest, AShotStrikesSparksWithoutDamage) {
    CGimFactoryBurnerArm* burner = new CGimFactoryBurnerArm(m_root, Burner(-1.0f, 0.0f, -1));
    Frame();
    Shoot(burner->GetNozzleColl(), 10.0f, burner->GetBurnPos());
    Frame();
    EXPECT_EQ(SceneFx(burner, 13, 466), 1);
    EXPECT_TRUE(HasCue(LastCues(), 0, 10109));
    EXPECT_EQ(burner->GetHp(), -1);
}

// State 0 waits, 1 warns and 2 is over. The burner runs from frame 2, which counts as the first
// frame of the delay: a delay of 2 is reached in frame 3, and a time of 3 then ends the warning in
// frame 6. A delay of 0 starts it in frame 2 itself, and a negative one gives state 2 from the
// first frame.
TEST_F(FactoryBurnerTest, TheWarningRunsOnlyOnceTheBurnerRunsAndOnlyWithADelay) {
    struct Case {
        float delay, time;
        int32_t states[6];  // warning state after frames 1..6 (running from frame 2)
    } cases[] = {
        {2.0f, 3.0f, {0, 0, 1, 1, 1, 2}},
        {0.0f, 1.0f, {0, 1, 2, 2, 2, 2}},
        {-1.0f, 0.0f, {2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        // A fighter left at the burner by the previous case would start it in frame 1 and shift
        // every expected state one frame earlier.
        NoPlayer();
        CGimFactoryBurnerArm* burner = new CGimFactoryBurnerArm(m_root, Burner(c.delay, c.time, -1));
        Frame();
        EXPECT_EQ(burner->GetWarnState(), c.states[0]) << c.delay;
        Player(burner->GetBurnPos());
        // Frame 1 was checked above without a fighter, so f starts at 1 and states[f] belongs to
        // frame f + 1.
        for (int f = 1; f < 6; ++f) {
            Frame();
            EXPECT_EQ(burner->GetWarnState(), c.states[f]) << c.delay << " frame " << f + 1;
        }
        burner->Kill();
        Frame();
    }
}

}  // namespace
