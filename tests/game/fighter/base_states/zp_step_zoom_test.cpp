// Side steps ending near or far from the new base, the quick zoom from a
// pedal after aiming (not while reloading), and a zoom held until the gun
// leaves the screen.
#include <gtest/gtest.h>

#include "tests/game/fighter/base_states/duel_fixture.h"

namespace {

using namespace DuelFixture;
using namespace ZpAction;

TEST_F(Duel, ASideStepEndsByItsDistanceFromTheNewBase) {
    struct Case {
        float distance;
        int32_t next;
    } cases[] = {{4.9f, BaseWait}, {5.0f, MoveHide}, {9.9f, MoveHide}, {10.0f, MoveCurrent}};
    m_hides[2]->SetHideType(16);  // side step and move on
    for (const Case& c : cases) {
        DuelZp* zp = MakeDuel(1, 0);
        Frames(2);
        zp->feed.pedalAPressed = zp->feed.pedalAHeld = 1;
        Frame();
        zp->feed = InputFrame{};
        ASSERT_EQ(zp->GetActionState(), SideStep) << c.distance;
        ASSERT_EQ(zp->GetBaseId(), 2);
        EXPECT_EQ(zp->GetPhase(), 1);
        for (int i = 0; i < 40 && zp->GetActionState() == SideStep; ++i) {
            const QvVector4* base = zp->GetBasePoint();
            zp->SetLocalPosition({base->x + c.distance, base->y, base->z, 1.0f});
            Frame();
        }
        EXPECT_EQ(zp->GetActionState(), c.next) << c.distance;
        zp->Kill();
    }
}

TEST_F(Duel, APedalRightAfterAimingStepsOutForAQuickZoom) {
    DuelZp* zp = MakeDuel(1, 0);
    Frames(2);
    zp->feed = Gun(2);
    Frame();  // the window opens
    zp->feed.pedalBHeld = zp->feed.pedalBPressed = 1;
    Frame();
    EXPECT_EQ(zp->GetActionState(), QuickZoomStart);
    EXPECT_EQ(zp->GetCoverSide(), 1);
    EXPECT_EQ(zp->GetPoseKind(), 1);
    zp->feed.pedalBPressed = 0;
    zp->feed.pedalBHeld = 0;
    for (int i = 0; i < 80 && zp->GetActionState() == QuickZoomStart; ++i) Frame();
    EXPECT_EQ(zp->GetActionState(), QuickZoomLoop);
    Frame();
    EXPECT_EQ(zp->GetPoseKind(), 2);
    zp->feed = Gun(-1);  // the hold ends as the gun leaves
    Frames(2);
    EXPECT_EQ(zp->GetActionState(), QuickZoomEnd);
    EXPECT_EQ(zp->GetPoseKind(), 3);

    // A pedal long after aiming opens no quick zoom: the window is 10 frames.
    DuelZp* late = MakeDuel(1, 0);
    Frames(2);
    late->feed = Gun(2);
    Frames(12);
    late->feed.pedalBHeld = late->feed.pedalBPressed = 1;
    Frame();
    EXPECT_NE(late->GetActionState(), QuickZoomStart);

    // Nor while reloading: the pedal only clears the window.
    DuelZp* reloading = MakeDuel(1, 0);
    LifeBullet::SetBullets(0, 1);
    Frames(2);
    ASSERT_TRUE(reloading->IsReloading());
    reloading->feed = Gun(2);
    Frame();
    reloading->feed.pedalBHeld = reloading->feed.pedalBPressed = 1;
    Frame();
    EXPECT_NE(reloading->GetActionState(), QuickZoomStart);
}

TEST_F(Duel, AZoomWithoutItsHoldLastsUntilTheGunLeaves) {
    DuelZp* zp = MakeDuel(1, 0);
    zp->feed = Gun(0);
    Frames(16);
    ASSERT_EQ(zp->GetActionState(), BaseAttack);
    zp->StartZoom();
    Frame();
    ASSERT_EQ(zp->GetActionState(), Zoom);
    Frames(30);
    EXPECT_EQ(zp->GetActionState(), Zoom);
    zp->feed = Gun(-1);
    Frame();
    EXPECT_EQ(zp->GetActionState(), BaseHide);

    // With the hold the interrupted attack resumes.
    zp->feed = Gun(0);
    Frames(30);
    ASSERT_EQ(zp->GetActionState(), BaseAttack);
    zp->StartZoom();
    Frame();
    ASSERT_EQ(zp->GetActionState(), Zoom);
    zp->HoldZoom();
    Frames(2);
    EXPECT_EQ(zp->GetActionState(), BaseAttack);
}

}  // namespace
