// The duel at a hiding place: out to shoot and back behind cover, switching
// sides, the side from aim, the moves along the chain by pedal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/collision/angle/game_angle.h"
#include "tests/game/fighter/base_states/duel_fixture.h"

namespace {

using namespace DuelFixture;
using namespace ZpAction;

TEST_F(Duel, GunOnScreenComesOutAndOffScreenHidesAgain) {
    DuelZp* zp = MakeDuel();
    Frames(2);
    EXPECT_EQ(zp->GetActionState(), BaseStart);
    zp->feed = Gun(2);
    Frames(3);  // more than two frames on the screen
    EXPECT_EQ(zp->GetActionState(), BaseAppear);
    Frames(12);  // the appear motion ends
    EXPECT_EQ(zp->GetActionState(), BaseAttack);
    zp->feed = Gun(-1);
    Frame();
    EXPECT_EQ(zp->GetActionState(), BaseHide);
    Frames(12);
    EXPECT_EQ(zp->GetActionState(), BaseWait);
    // The whole cycle in order, no other state between.
    std::vector<int32_t> seen;
    for (int32_t id : zp->states) {
        if (seen.empty() || seen.back() != id) seen.push_back(id);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{BaseStart, BaseAppear, BaseAttack, BaseHide, BaseWait}));
}

// Placed on a base away from the origin (request 7), the fighter knows that
// base as his cover and steps out beside it, on every hiding place of the
// chain; he walked toward the world origin when the placement left the
// cover unknown.
TEST_F(Duel, PlacedOnABaseHeStepsOutBesideItNotTowardTheOrigin) {
    for (int32_t base = 0; base < 3; ++base) {
        DuelZp* zp = MakeDuel(base, 0);
        const QvVector4 cover = *m_hides[size_t(base)]->GetPosition();
        EXPECT_EQ(zp->GetLook().hideType, kHideType) << "base " << base;
        EXPECT_NEAR(zp->GetLook().a.x, cover.x, 0.01f) << "base " << base;
        EXPECT_NEAR(zp->GetLook().a.z, cover.z, 0.01f) << "base " << base;
        zp->feed = Gun(0);
        float farthest = 0.0f;
        for (int i = 0; i < 30; ++i) {
            Frame();
            QvVector4 at;
            zp->GetWorldPosition(&at);
            farthest = std::max(farthest, std::hypot(at.x - cover.x, at.z - cover.z));
        }
        EXPECT_EQ(zp->GetActionState(), BaseAttack) << "base " << base;
        EXPECT_LT(farthest, 30.0f) << "base " << base << ": stays beside his cover";
        zp->Kill();
    }
}

TEST_F(Duel, TheSideToComeOutAt) {
    struct Case {
        const char* what;
        int32_t third;
        int32_t side;
    } cases[] = {{"left third", 1, 1}, {"right third", 0, 0}};
    for (const Case& c : cases) {
        DuelZp* zp = MakeDuel();
        zp->feed = Gun(c.third);
        Frames(4);
        EXPECT_EQ(zp->GetActionState(), BaseAppear) << c.what;
        EXPECT_EQ(zp->GetCoverSide(), c.side) << c.what;
        zp->Kill();
    }
    // The centre third: the aim point's side of the base seen from the
    // character (the default aim point).
    DuelZp* zp = MakeDuel();
    zp->feed = Gun(2);
    Frames(4);
    ASSERT_EQ(zp->GetActionState(), BaseAppear);
    QvVector4 position, aim;
    zp->GetWorldPosition(&position);
    zp->GetAimPointInFrame(&aim);
    const int32_t d = (Math::YawTo(&position, &aim) - Math::YawTo(&position, m_hides[1]->GetPosition())) & 0xFFFF;
    EXPECT_EQ(zp->GetCoverSide(), (d & 0x8000) == 0 ? 1 : 0);
}

TEST_F(Duel, AimingAtTheOtherThirdWhileHidingSwitchesSides) {
    DuelZp* zp = MakeDuel(1, 0);
    zp->feed = Gun(0);
    Frames(16);
    ASSERT_EQ(zp->GetActionState(), BaseAttack);
    zp->feed = Gun(-1);
    Frame();
    ASSERT_EQ(zp->GetActionState(), BaseHide);
    zp->feed = Gun(1);  // the left third: side 1
    Frames(3);
    EXPECT_EQ(zp->GetCoverSide(), 1);
    EXPECT_EQ(zp->GetSideSwitch(), 1);
    EXPECT_EQ(zp->GetActionState(), BaseAppear);
}

TEST_F(Duel, AFullMagazineHidesUntilTheHideMotionEnds) {
    DuelZp* zp = MakeDuel();
    zp->feed = Gun(0);
    Frames(16);
    zp->feed = Gun(-1);
    Frame();
    ASSERT_EQ(zp->GetActionState(), BaseHide);
    for (int i = 0; i < 8; ++i) {
        Frame();
        EXPECT_EQ(zp->GetActionState(), BaseHide) << "frame " << i;
    }
    Frames(4);
    EXPECT_EQ(zp->GetActionState(), BaseWait);
}

TEST_F(Duel, APedalMovesToTheNeighbourAndArrivesHiding) {
    DuelZp* zp = MakeDuel(1, 0);
    Frames(2);
    zp->feed.pedalAPressed = zp->feed.pedalAHeld = 1;  // side 0: the next hiding place
    Frame();
    EXPECT_EQ(zp->GetActionState(), MoveNext);
    EXPECT_EQ(zp->GetBaseId(), 2);
    EXPECT_EQ(zp->GetCoverSide(), 0);
    zp->feed = InputFrame{};
    std::vector<int32_t> seen;
    for (int i = 0; i < 400 && zp->GetActionState() != BaseWait; ++i) {
        Frame();
        if (seen.empty() || seen.back() != zp->GetActionState()) seen.push_back(zp->GetActionState());
    }
    EXPECT_EQ(zp->GetActionState(), BaseWait);
    EXPECT_LT(zp->DistanceToBase(), 10.0f);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), BaseWait);
}

// A pedal held toward the side the fighter stands on of his own base (B: he
// stands on its side 1) walks back to the base point first (request 1)
// when the base point lies more than 20 from the cover's hide point, its
// second point; else it moves on to the neighbour on that side.
TEST_F(Duel, APedalAtACoverWhoseHidePointLiesFarFromTheBasePointWalksBackFirst) {
    const struct {
        float hideDistance;
        int32_t state;
    } cases[] = {{0.0f, MoveNext}, {15.0f, MoveNext}, {25.0f, MoveCurrent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hideDistance);
        const QvVector4 cover = *m_hides[1]->GetPosition();
        m_hides[1]->SetSecondPoint({cover.x, cover.y, cover.z - c.hideDistance, 1.0f});
        DuelZp* zp = MakeDuel(1, 0);
        Frames(2);
        zp->feed.pedalBPressed = zp->feed.pedalBHeld = 1;
        Frame();
        EXPECT_EQ(zp->GetActionState(), c.state);
        zp->Kill();
        m_hides[1]->SetSecondPoint(cover);
    }
}

TEST_F(Duel, RunTurnSpeedByDistance) {
    DuelZp* zp = MakeDuel();
    // Sample record: a = 6, b = 2 degrees, c = 100.
    const int32_t a = int32_t(6.0f * 182.04445f), b = int32_t(2.0f * 182.04445f);
    EXPECT_EQ(zp->RunTurnSpeed(100.0f), a);
    EXPECT_EQ(zp->RunTurnSpeed(500.0f), a);
    EXPECT_NEAR(zp->RunTurnSpeed(99.99f), b, 2);
    EXPECT_EQ(zp->RunTurnSpeed(0.0f), a);
    EXPECT_NEAR(zp->RunTurnSpeed(50.0f), (a + b) / 2, 1);
}

// HideTable turns to the base's facing over the table motion's frames; a
// frame count not above 0 turns at once (mode 7) rather than dividing by it.
class TableZp : public DuelZp {
public:
    using DuelZp::DuelZp;
    using CZp::InitHideTable;
    ZpTimedMotion table{DuelZp::kOnce, 0.0f, 0};
    const ZpTimedMotion* GetTableMotion() const override { return &table; }
};

TEST_F(Duel, HideTableTurnsAtOnceWithoutTableFrames) {
    struct Case {
        float frames;
        int32_t turnMode;
    };
    const Case cases[] = {{0.0f, 7}, {-1.0f, 7}, {10.0f, 1}};
    int32_t yaw = -1;
    for (const Case& c : cases) {
        auto* zp = new TableZp(m_root, {0, 0, 0, 0, 1, 0, 0}, MotionFixture::BodySetup(), &kTypeTable);
        zp->OnCreate();
        zp->Reset({7, 1, 0, 0, 0});
        zp->table.frames = c.frames;
        zp->InitHideTable();
        EXPECT_EQ(zp->GetMover()->GetTurnMode(), c.turnMode) << c.frames << " frames";
        if (yaw < 0) yaw = zp->GetMover()->GetTargetYaw();
        EXPECT_EQ(zp->GetMover()->GetTargetYaw(), yaw) << "the same goal at " << c.frames;
        zp->Kill();
    }
}

}  // namespace
