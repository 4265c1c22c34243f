// The aim step's look ray and side lock, the contact rules and gravity of
// the ground probe, and the fade.
#include <gtest/gtest.h>

#include <cmath>

#include "game/fighter/zp/zp.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace {

using namespace ZpFixture;
using namespace ZpAction;

// Opens protected steps of the character so that a test can run one of them alone, without a whole
// frame that would also move the aim, the velocity or the fade.
class AimZp : public LoggingZp {
public:
    using LoggingZp::LoggingZp;
    using CZp::AcceptsContact;
    using CZp::IsSteepContact;

    int picks = 0;
    int fades = 0;
    // Replaces the ray cast with a counted fixed hit. The object number 77 lets a test see that
    // the answer reached the aim state.
    int PickGunAt(float, float, QvVector4* point, int32_t* object) override {
        ++picks;
        *point = {1.0f, 2.0f, 3.0f, 1.0f};
        *object = 77;
        return 1;
    }
    int UsesFade() const override { return fades; }

    void Aim() { AimStep(); }
    // Sets the yaw difference by hand and runs the side tracking once, so one call stands for one
    // frame.
    void Side(int32_t yawDiff) {
        m_aim.yawDiff = yawDiff;
        TrackAimSide();
    }
    // Gravity comes first, so the speed gained in a step already moves the character in that step.
    void Fall() {
        Gravity();
        ApplyVelocity();
    }
    void Fade() { FadeStep(); }
    void SetFlags(int32_t wall, int32_t floor) {
        m_wallCollision = wall;
        m_floorCollision = floor;
    }
    void SetFadeValue(float value) { m_fade = value; }
    float GetFadeValue() const { return m_fade; }
    void SetOnGround(int32_t on) { m_onGround = on; }
};

class ZpAim : public ZpTest {
protected:
    // The area decides in which frames the look ray may run. The default request 9 starts the
    // character in BaseAttack, an action in which it looks.
    AimZp* MakeAim(int32_t area, int32_t request = 9) {
        auto* zp = new AimZp(m_root, {0, 0, 0, 0, area, 0, 0}, MotionFixture::BodySetup(), &kTypeTable);
        zp->OnCreate();
        zp->Reset(Start(request));
        zp->SetActive(1);
        return zp;
    }
};

// Without a character manager the frame counter stays 0: only area 1 casts.
TEST_F(ZpAim, TheLookRayRunsOnlyInItsAreasFrame) {
    struct Case {
        int32_t area;
        int picks;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 3}, Case{2, 0}, Case{3, 0}}) {
        AimZp* zp = MakeAim(c.area);
        ASSERT_EQ(zp->GetActionState(), BaseAttack);
        // The frame counter does not advance between the calls, so area 1 casts in all three of
        // them and the other areas in none.
        for (int i = 0; i < 3; ++i) zp->Aim();
        EXPECT_EQ(zp->picks, c.picks) << "area " << c.area;
        EXPECT_EQ(zp->GetAimState().lookValid, c.picks > 0 ? 1 : 0);
        if (c.picks > 0) {
            EXPECT_EQ(zp->GetAimState().lookObject, 77);
        }
    }
}

// Uses area 1, the one that casts in the test above, so the missing cast comes from the action and
// not from the frame.
TEST_F(ZpAim, NotExposedCastsNothing) {
    AimZp* zp = MakeAim(1, 12);  // BaseWait
    zp->Aim();
    EXPECT_EQ(zp->picks, 0);
}

// The side is 2 while unlocked, 1 when locked at a positive yaw and 0 at a negative one. Past the
// limit the yaw that caused the lock is still stored, then 0x7F00 and -0x7C00 leave it alone.
// Without the freeze the stored yaw would jump almost a full turn as the target crosses directly
// behind.
TEST_F(ZpAim, AimingBehindFreezesTheStoredYawAndComingBackBlendsOverSixFrames) {
    AimZp* zp = MakeAim(0);
    zp->Side(0x1000);
    EXPECT_EQ(zp->GetAimState().storedYaw, float(0x1000));
    zp->Side(0x7C00);  // beyond: locks on side 1
    EXPECT_EQ(zp->GetAimState().side, 1);
    EXPECT_EQ(zp->GetAimState().storedYaw, float(0x7C00));
    zp->Side(0x7F00);
    zp->Side(-0x7C00);  // behind, on the other side
    EXPECT_EQ(zp->GetAimState().storedYaw, float(0x7C00));
    EXPECT_EQ(zp->GetAimState().side, 1);
    // This call starts the blend but does not move the stored yaw yet; the six calls in the loop
    // do.
    zp->Side(-0x7000);  // back in front on the other side: the blend starts
    EXPECT_EQ(zp->GetAimState().blending, 1);
    EXPECT_EQ(zp->GetAimState().storedYaw, float(0x7C00));
    for (int frame = 1; frame <= 6; ++frame) {
        zp->Side(-0x7000);
        // A straight line from 31744 to -28672, about -10069 a frame, so the first frame gives
        // about 21675. The path runs through 0, round the front, and not across the back.
        const float expected = float(0x7C00) + (float(-0x7000) - float(0x7C00)) * float(frame) / 6.0f;
        EXPECT_NEAR(zp->GetAimState().storedYaw, expected, 0.5f) << "frame " << frame;
    }
    EXPECT_EQ(zp->GetAimState().blending, 0);
    EXPECT_EQ(zp->GetAimState().side, 2);
}

// Coming back on the same side needs no blend, because the stored and the new yaw are close. The
// unlocking call keeps the old value and the one after it takes the new one.
TEST_F(ZpAim, LockedOnItsSideUnlocksWhenBackInFront) {
    AimZp* zp = MakeAim(0);
    zp->Side(-0x7D00);
    EXPECT_EQ(zp->GetAimState().side, 0);
    zp->Side(-0x7000);
    EXPECT_EQ(zp->GetAimState().side, 2);
    EXPECT_EQ(zp->GetAimState().blending, 0);
    EXPECT_EQ(zp->GetAimState().storedYaw, float(-0x7D00));  // taken next frame
    zp->Side(-0x7000);
    EXPECT_EQ(zp->GetAimState().storedYaw, float(-0x7000));
}

TEST_F(ZpAim, ContactsPassByTheirNormalAndTheCollisionFlags) {
    struct Case {
        float ny;
        int32_t wall, floor;
        bool accepted;
    };
    const Case cases[] = {
        {0.5f, 1, 1, true},  {0.5f, 1, 0, false}, {0.5f, 0, 1, false},  // exactly 0.5: flags only
        {0.9f, 0, 1, true},  {0.9f, 1, 0, false},                      // a floor
        {0.2f, 1, 0, true},  {0.2f, 0, 1, false},                      // a wall
    };
    AimZp* zp = MakeAim(0);
    // Above 0.5 the floor flag decides and below it the wall flag. At exactly 0.5 neither kind
    // applies, and the contact passes with both flags set.
    for (const Case& c : cases) {
        zp->SetFlags(c.wall, c.floor);
        // Fills x so that the normal has length 1: for ny = 0.5 it is about 0.866.
        const float side = std::sqrt(1.0f - c.ny * c.ny);
        const QvVector4 normal{side, c.ny, 0.0f, 0.0f};
        EXPECT_EQ(zp->AcceptsContact(&normal), c.accepted) << c.ny << " " << c.wall << c.floor;
    }
    // Steep: more than 0x3000 from vertical (cos 0x3000 = 0.3827).
    const QvVector4 steep{0.93f, 0.3676f, 0.0f, 0.0f};
    // The two normals sit on either side of the limit: 0.3676 is below 0.3827 and counts as steep,
    // 0.4359 is above it and does not.
    const QvVector4 slope{0.9f, 0.4359f, 0.0f, 0.0f};
    EXPECT_TRUE(AimZp::IsSteepContact(&steep));
    EXPECT_FALSE(AimZp::IsSteepContact(&slope));
}

TEST_F(ZpAim, GravityPullsOnlyOffTheGround) {
    AimZp* zp = MakeAim(0);
    zp->Fall();
    zp->Fall();
    EXPECT_NEAR(zp->GetVelocity()->y, -2 * 0.027222222f, 1e-6f);
    QvVector4 position;
    zp->GetWorldPosition(&position);
    // The first step moves by one unit of gravity and the second by two, so the sum is three
    // although the speed is two.
    EXPECT_NEAR(position.y, -3 * 0.027222222f, 1e-5f);
    zp->SetOnGround(1);
    zp->Fall();
    // On the ground the falling speed is cleared and not merely kept, so a later fall starts from
    // 0.
    EXPECT_EQ(zp->GetVelocity()->y, 0.0f);
}

// Each part uses a new character, so one fade cannot leak into the next. A moving one loses 0.02 a
// step, a still one gains 0.01.
TEST_F(ZpAim, FadeRunsOnlyForFadingTypesAndStopsAtItsMinimum) {
    AimZp* plain = MakeAim(0, 4);  // MoveLoop
    ASSERT_TRUE(plain->IsMoving());
    plain->Fade();
    EXPECT_EQ(plain->GetFadeValue(), 1.0f);

    AimZp* fading = MakeAim(0, 4);
    fading->fades = 1;
    for (int i = 0; i < 10; ++i) fading->Fade();
    EXPECT_NEAR(fading->GetFadeValue(), 1.0f - 10 * 0.02f, 1e-5f);
    EXPECT_EQ(fading->GetMotionPlayer()->IsTranslucent(), 1);
    // One step would give 0.19, below the minimum, so the result is set to exactly 0.2; hence the
    // exact comparison below.
    fading->SetFadeValue(0.21f);
    fading->Fade();
    EXPECT_EQ(fading->GetFadeValue(), 0.2f);  // word 103

    AimZp* still = MakeAim(0, 12);  // BaseWait: the fade comes back
    still->fades = 1;
    still->SetFadeValue(0.5f);
    still->Fade();
    EXPECT_NEAR(still->GetFadeValue(), 0.51f, 1e-5f);
}

}  // namespace
