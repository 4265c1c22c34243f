// The ship's bomb dispenser and its bouncing bomb over the sample ship bank:
// the fuse, the kick of a shot, the rocking, the floor probe and the one
// bomb on the deck.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/ship_bomb/gim_ship_bomb.h"
#include "game/gimmick/ship_bomb/gim_ship_bomb_body.h"
#include "tests/game/gimmick/gim_hit_fakes.h"
#include "tests/game/gimmick/ship_case/ship_fixture.h"

namespace {

class ShipBombTest : public ShipTest {
protected:
    CGimShipBomb* Dispenser(float x = 0.0f, int32_t hp = 30) {
        GimEntityDesc e = Placed("CGimShipBomb", hp);
        e.placement.pos[0] = x;
        return PlaceOne<CGimShipBomb>(e);
    }
};

TEST_F(ShipBombTest, ABombLeftAloneExplodesAfter1200FramesAndTheNextFollows) {
    CGimShipBomb* dispenser = Dispenser();
    ASSERT_NE(dispenser, nullptr);
    CGimShipBombBody* bomb = dispenser->GetBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetType(), GIM_TYPE_SHIP_BOMB_SECOND);
    EXPECT_EQ(dispenser->GetType(), GIM_TYPE_CHAIR);
    EXPECT_EQ(bomb->GetHp(), 30);
    int exploded = -1, next = -1;
    for (int frame = 1; frame <= 1400 && next < 0; ++frame) {
        Frame();
        EXPECT_LE(Children<CGimShipBombBody>(dispenser).size(), 1u) << "frame " << frame;
        if (exploded < 0 && bomb->IsExploded() != 0) {
            exploded = frame;
            EXPECT_EQ(LastCues(), std::vector<uint32_t>{CGimShipBombBody::kCueExplode});
            EXPECT_EQ(bomb->IsVisible(), 0);
            EXPECT_EQ(bomb->GetHitColl(), nullptr);
            // No camera: the point is not in view and no blast is made.
            EXPECT_TRUE(Children<TGimBlastTask>(bomb).empty());
            int flashes = 0;
            for (TGimEffectTask* t : Children<TGimEffectTask>(bomb)) flashes += t->GetBank() == 466 && t->GetNumber() == 19;
            EXPECT_EQ(flashes, 1);
        }
        if (exploded > 0 && dispenser->GetBomb() != bomb) next = frame;
    }
    // Frame 1 loads the bomb; its fuse runs from frame 2.
    EXPECT_EQ(exploded, 1201);
    EXPECT_NEAR(next - exploded, 100, 1);
    ASSERT_NE(dispenser->GetBomb(), nullptr);
    EXPECT_EQ(dispenser->GetBomb()->GetFuse(), CGimShipBombBody::kFuse);
    EXPECT_EQ(Children<CGimShipBombBody>(dispenser).size(), 1u);
}

// The bomb is thrown up at the dispenser's own place on the deck, not at
// its position counted twice.
TEST_F(ShipBombTest, TheBombStartsAtTheDispensersPlace) {
    for (float x : {-40.0f, 0.0f, 40.0f}) {
        CGimShipBomb* dispenser = Dispenser(x);
        ASSERT_NE(dispenser, nullptr);
        CGimShipBombBody* bomb = dispenser->GetBomb();
        ASSERT_NE(bomb, nullptr);
        const QvMatrix* place = dispenser->GetMatrix();
        EXPECT_NEAR(bomb->GetPosition()->x, place->m[12], 1.0f) << x;
        EXPECT_NEAR(bomb->GetPosition()->z, place->m[14], 1.0f) << x;
        dispenser->RequestBreak();
        Frame();
    }
}

TEST_F(ShipBombTest, EveryBombOfTheStageStartsAlike) {
    CGimShipBomb* a = Dispenser(-40.0f);
    CGimShipBomb* b = Dispenser(40.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->GetBomb(), nullptr);
    ASSERT_NE(b->GetBomb(), nullptr);
    EXPECT_EQ(a->GetBomb()->GetRotX(), b->GetBomb()->GetRotX());
    // The next bomb of a dispenser too.
    const int32_t tilt = a->GetBomb()->GetRotX();
    CGimShipBombBody* first = a->GetBomb();
    for (int i = 0; i < 1400 && a->GetBomb() == first; ++i) Frame();
    ASSERT_NE(a->GetBomb(), first);
    EXPECT_EQ(a->GetBomb()->GetRotX(), tilt);
}

TEST_F(ShipBombTest, AShotKicksTheBombAndASecondShotRestartsTheSlowing) {
    CGimShipBomb* dispenser = Dispenser();
    ASSERT_NE(dispenser, nullptr);
    CGimShipBombBody* bomb = dispenser->GetBomb();
    Frames(60);
    ASSERT_NE(bomb->GetHitColl(), nullptr);
    const float x = bomb->GetPosition()->x;
    Shoot(bomb->GetHitColl(), 1.0f);
    Frame();
    EXPECT_EQ(bomb->GetHp(), 29);
    EXPECT_EQ(bomb->GetPushSpeed(), 100.0f);
    EXPECT_EQ(bomb->GetFallSpeed(), 80.0f);
    Frames(20);
    const float slowed = bomb->GetPushSpeed();
    EXPECT_LT(slowed, 100.0f);
    Shoot(bomb->GetHitColl(), 1.0f);
    Frame();
    Frame();
    // The slowing starts again from frame 0 of the push.
    EXPECT_EQ(bomb->GetPushSpeed(), 100.0f);
    Frames(60);
    EXPECT_EQ(bomb->GetPushSpeed(), 0.0f) << "the push runs out";
    // No fighter in the shooter's slot: the direction stays, x with it.
    EXPECT_EQ(bomb->GetPushDir(), 0);
    EXPECT_EQ(bomb->GetPosition()->x, x);
    EXPECT_EQ(bomb->IsExploded(), 0);
}

// A kick sends the bomb toward the area of the character of the side that
// the bomb collider's kind names (its kind is 0: side 0), whoever shot:
// with side 0 in area 1 toward area 1 (-x), with side 0 in area 2 toward
// area 2 (+x).
TEST_F(ShipBombTest, AKickPushesTheBombTowardTheAreaOfTheCollidersKindsSide) {
    const struct {
        const char* what;
        int32_t side0Area, side1Area;
        int32_t shooterSide;
        int32_t dir;
        float sign;
    } cases[] = {{"side 0 in area 1, its own shot", 1, 2, 0, 1, -1.0f},
                 {"side 0 in area 1, side 1's shot", 1, 2, 1, 1, -1.0f},
                 {"side 0 in area 2, side 1's shot", 2, 1, 1, 2, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFighters fighters;
        CZp* side0 = fighters.Add(c.side0Area);
        CZp* side1 = fighters.Add(c.side1Area, 0, 1);
        CGimShipBomb* dispenser = Dispenser(40.0f);
        ASSERT_NE(dispenser, nullptr);
        CGimShipBombBody* bomb = dispenser->GetBomb();
        Frames(60);
        ASSERT_NE(bomb->GetHitColl(), nullptr);
        int32_t kind = -1;
        ASSERT_NE(CollQuery::GetKind(bomb->GetHitColl(), &kind), 0);
        ASSERT_EQ(kind, 0);
        const float x = bomb->GetPosition()->x;
        Shoot(bomb->GetHitColl(), 1.0f, *bomb->GetPosition(), (c.shooterSide == 0 ? side0 : side1)->GetHandle());
        Frames(10);
        EXPECT_EQ(bomb->GetPushDir(), c.dir);
        EXPECT_GT(c.sign * (bomb->GetPosition()->x - x), 5.0f);
        dispenser->RequestBreak();
        Frame();
    }
}

TEST_F(ShipBombTest, AShotToNothingExplodesTheBomb) {
    CGimShipBomb* dispenser = Dispenser(0.0f, 2);
    ASSERT_NE(dispenser, nullptr);
    CGimShipBombBody* bomb = dispenser->GetBomb();
    Frames(5);
    Shoot(bomb->GetHitColl(), 5.0f);
    Frame();
    EXPECT_EQ(bomb->IsExploded(), 1);
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{CGimShipBombBody::kCueExplode});
}

TEST_F(ShipBombTest, TheRockingStaysInsideItsAmplitudeAndStopsAfter144Frames) {
    CGimShipBomb* dispenser = Dispenser();
    ASSERT_NE(dispenser, nullptr);
    CGimShipBombBody* bomb = dispenser->GetBomb();
    // Loaded in the frame it was thrown, not yet moved.
    ASSERT_EQ(bomb->GetPhase(), 1);
    int32_t amp = bomb->GetRollAmp();
    EXPECT_EQ(amp, 36864);
    for (int i = 1; i <= 150; ++i) {
        Frame();
        // Kept inside the amplitude of its step; still once it reaches 0.
        if (amp > 0) {
            EXPECT_LE(std::abs(bomb->GetRotZ()), amp) << "frame " << i;
        }
        amp = bomb->GetRollAmp();
        EXPECT_EQ(amp > 0, i < 144) << "frame " << i;
    }
    const int32_t rest = bomb->GetRotZ();
    Frames(10);
    EXPECT_EQ(bomb->GetRotZ(), rest);
}

TEST_F(ShipBombTest, WithoutAFloorTheBombStaysButItsFuseAndShotsStillCount) {
    CGimShipBomb* dispenser = Dispenser(30000.0f);
    ASSERT_NE(dispenser, nullptr);
    CGimShipBombBody* bomb = dispenser->GetBomb();
    const QvVector4 at = *bomb->GetPosition();
    const int32_t roll = bomb->GetRotZ();
    const float fuse = bomb->GetFuse();
    Frames(10);
    EXPECT_EQ(bomb->GetPosition()->y, at.y);
    EXPECT_EQ(bomb->GetRotZ(), roll);
    EXPECT_EQ(bomb->GetRollAmp(), 36864);
    EXPECT_EQ(bomb->GetFuse(), fuse - 20.0f);
    Shoot(bomb->GetHitColl(), 1.0f);
    Frame();
    EXPECT_EQ(bomb->GetPushSpeed(), 100.0f);
    EXPECT_EQ(bomb->GetHp(), 29);
}

}  // namespace
