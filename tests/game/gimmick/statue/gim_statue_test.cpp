// The boss stage's statue over the sample boss bank: shots at the other
// fighter on a hiding report, the shot's flight and single hurt, its three
// pieces (the cracked look, the silenced launcher, the core that destroys
// it and sends the others down) and hits on its body.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/statue/gim_statue.h"
#include "game/gimmick/statue/gim_statue_part.h"
#include "game/gimmick/statue/statue_shot.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "tests/game/gimmick/gim_hit_fakes.h"
#include "tests/game/gimmick/tableware/japan_fixture.h"

namespace {

// Drives a statue, its pieces and its shots by frames and reads the outcome from child tasks, hit
// points, model nodes and sound cues. A test gives an input, such as a hiding report, a shot, a
// contact or a break request, and then runs a frame before it looks at the result. Shots hang
// under the statue, while debris, effects and the blast hang under the piece that caused them, so
// the parent passed to the child queries matters. Tests that loop over cases break their statue at
// the end, before placing the next.
constexpr uint32_t kPieceBreak = GimCue(9, 30701), kLaunch = GimCue(9, 30702);

class StatueTest : public JapanTest {
protected:
    // A failed placement comes back as null without running the extra frames, so callers must
    // assert the pointer before use.
    CGimStatue* Statue(int32_t hp = 10) {
        CGimStatue* statue = PlaceAt<CGimStatue>("CGimStatue", {hp}, -60.0f);
        if (statue != nullptr) Frames(2);  // the pieces load and take their colliders
        return statue;
    }
    static bool Has(const std::vector<uint32_t>& cues, uint32_t cue) {
        return std::find(cues.begin(), cues.end(), cue) != cues.end();
    }
};

TEST_F(StatueTest, AShotHurtsNothingBeforeCrossingXZeroAndHurtsOnce) {
    // Bottles of 100 hit points on the line of flight: before x = 0, the
    // first after it, one behind that.
    CGimBottle* before = PlaceAt<CGimBottle>("CGimBottle", {100, 0}, -20.0f);
    CGimBottle* first = PlaceAt<CGimBottle>("CGimBottle", {100, 0}, 20.0f);
    CGimBottle* behind = PlaceAt<CGimBottle>("CGimBottle", {100, 0}, 40.0f);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(behind, nullptr);
    QvMatrix launch;
    qvMtxTranslateXYZ(&launch, &kQvMtxIdentity, -50.0f, 5.0f, 100.0f);
    const QvVector4 target{50.0f, 5.0f, 100.0f, 1.0f};
    auto* shot = new TStatueShot(m_root, &launch, &target, 26.0f, 5.0f);
    EXPECT_EQ(TakeCues(), std::vector<uint32_t>{kLaunch});
    // The aim lies a hundred times the distance from launch to target: 100 units along x become
    // 10000, so the aim is at x = 9950. The shot therefore flies on through its target's place
    // instead of stopping there.
    EXPECT_EQ(shot->GetAim().x, -50.0f + 100.0f * 100.0f);
    // The id is kept because the shot ends itself during the loop. The pointer may be used only
    // after the id has been found among the root's children in that frame.
    const uint32_t id = shot->GetId();
    int frames = 0;
    bool alive = true;
    // The limit of 40 frames ends the loop even if the shot never does, and the check on alive
    // below then fails.
    for (; frames < 40 && alive; ++frames) {
        Frame();
        alive = false;
        for (MlTask* t = m_root->GetFirstChild(); t != nullptr; t = t->GetNext()) alive = alive || t->GetId() == id;
        if (alive) {
            EXPECT_LE(shot->GetPos().x, 25.0f) << "the shot ends at its hit";
        }
    }
    EXPECT_FALSE(alive) << "without effects the shot ends the frame after its impact";
    EXPECT_EQ(before->GetHp(), 100);
    // The shot's damage of 26 is taken once: 100 - 26 = 74. The bottle at x = -20 was on the line
    // too but before x = 0, and the one at 40 was shielded by this hit.
    EXPECT_EQ(first->GetHp(), 74);
    EXPECT_EQ(behind->GetHp(), 100);
    // More frames show that no second hurt follows once the shot has gone.
    Frames(3);
    EXPECT_EQ(first->GetHp(), 74);
}

TEST_F(StatueTest, AHidingReportFiresAtTheOtherFighter) {
    FakeFighters fighters;
    CZp* player0 = fighters.Add(1, 0, 0);
    CZp* player1 = fighters.Add(2, 0, 1);
    player0->SetMoverPosition({-100.0f, 0.0f, 80.0f, 1.0f});
    player1->SetMoverPosition({100.0f, 0.0f, 120.0f, 1.0f});
    struct Case {
        const char* what;
        int32_t status, player;
        CZp* target;
    };
    const Case cases[] = {
        {"player 0 hides: at player 1", 2, 0, player1},
        {"player 1 hides: at player 0", 2, 1, player0},
        {"another status: nothing", 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimStatue* statue = Statue();
        ASSERT_NE(statue, nullptr);
        statue->NotifyHideUse(c.status, c.player);
        Frame();
        // The request is used up within the frame, whether or not it led to a shot.
        EXPECT_EQ(statue->GetFireRequest(), 0);
        const std::vector<TStatueShot*> shots = Children<TStatueShot>(statue);
        ASSERT_EQ(shots.size(), c.target != nullptr ? 1u : 0u);
        if (c.target != nullptr) {
            const TStatueShot* shot = shots[0];
            EXPECT_EQ(shot->GetDamage(), 26.0f);
            EXPECT_EQ(shot->GetSpeed(), 5.0f);
            QvVector4 launcher;
            const QvVector local{GIM_STATUE_LAUNCHER[0], GIM_STATUE_LAUNCHER[1], GIM_STATUE_LAUNCHER[2]};
            // The expected start is worked out from the launcher's local point and the statue's
            // own matrix, so the check does not depend on where the statue was placed.
            qvMtxTransformPoint(&launcher, statue->GetMatrix(), &local);
            EXPECT_FLOAT_EQ(shot->GetStart().x, launcher.x);
            EXPECT_FLOAT_EQ(shot->GetStart().y, launcher.y);
            QvVector4 aim;
            const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
            // The target point is the fighter's local origin taken to the world, and the aim is
            // then stretched a hundred times from the launcher, as for a shot made directly.
            c.target->LocalToWorld(&aim, &origin);
            EXPECT_FLOAT_EQ(shot->GetAim().x, launcher.x + (aim.x - launcher.x) * 100.0f);
            EXPECT_FLOAT_EQ(shot->GetAim().z, launcher.z + (aim.z - launcher.z) * 100.0f);
            EXPECT_TRUE(Has(LastCues(), kLaunch));
        }
        statue->RequestBreak();
        Frame();
    }
}

TEST_F(StatueTest, PiecesChangeTheLookAndThePieceOnNodeThreeSilencesTheLauncher) {
    FakeFighters fighters;
    fighters.Add(1, 0, 0);
    fighters.Add(2, 0, 1);
    struct Case {
        const char* what;
        int32_t piece;
        bool contact;
        int32_t node;
        bool fires;
    };
    // Piece n belongs to node n + 1, so piece 0 hides node 1 and piece 2 hides node 3. Losing node
    // 1 leaves the launcher working, however the piece came off.
    const Case cases[] = {
        {"piece 0 shot down", 0, false, 1, true},
        {"piece 0 knocked off by a body", 0, true, 1, true},
        {"piece 2 shot down", 2, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimStatue* statue = Statue();
        ASSERT_NE(statue, nullptr);
        CGimStatuePart* piece = statue->GetPiece(c.piece);
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(piece->GetHp(), 10);
        ASSERT_NE(piece->GetHitColl(), nullptr);
        // A contact is given by a world position, so a local point on the piece goes through its
        // matrix first. A shot is given to the piece's collider directly.
        if (c.contact) {
            QvVector4 at{};
            const QvVector local{-25.0f, 65.0f, 0.0f};
            qvMtxTransformPoint(&at, piece->GetMatrix(), &local);
            Touch(at, 6.0f, 10.0f);  // reaches the piece's mesh faces
        } else {
            Shoot(piece->GetHitColl(), 10.0f);
        }
        Frame();
        EXPECT_TRUE(piece->HasFallen());
        EXPECT_EQ(piece->GetState(), 2);
        EXPECT_TRUE(statue->IsCracked());
        EXPECT_TRUE(statue->IsNodeBroken(c.node));
        EXPECT_TRUE(NodeHidden(statue->GetModel(), c.node));
        EXPECT_EQ(statue->CanFire(), c.fires);
        EXPECT_EQ(statue->GetHp(), 10) << "only the core destroys the statue";
        // A piece that is shot down sounds the break cue; one knocked off by a body falls without
        // it, though the effects and debris below are the same.
        EXPECT_EQ(Has(LastCues(), kPieceBreak), !c.contact);
        EXPECT_EQ(Effects(piece, 464, 5), 1);
        EXPECT_EQ(Effects(piece, 466, 1), 1);
        EXPECT_EQ(Children<TGimDebrisTask>(piece).size(), 1u);
        // A fresh report after the loss tests the firing itself, beyond what CanFire says.
        statue->NotifyHideUse(2, 0);
        Frame();
        EXPECT_EQ(Children<TStatueShot>(statue).size(), c.fires ? 1u : 0u);
        statue->RequestBreak();
        Frame();
    }
}

TEST_F(StatueTest, TheCoreDestroysTheStatueAndTheOtherPiecesFallWhileShotsFlyOn) {
    FakeFighters fighters;
    fighters.Add(1, 0, 0);
    fighters.Add(2, 0, 1)->SetMoverPosition({200.0f, 0.0f, 100.0f, 1.0f});
    CGimStatue* statue = Statue();
    ASSERT_NE(statue, nullptr);
    statue->NotifyHideUse(2, 0);
    Frame();
    ASSERT_EQ(Children<TStatueShot>(statue).size(), 1u);
    CGimStatuePart* core = statue->GetPiece(GIM_STATUE_CORE_PIECE);
    Shoot(core->GetHitColl(), 10.0f);
    Frame();
    EXPECT_EQ(statue->GetHp(), 0);
    EXPECT_EQ(statue->IsVisible(), 0);
    EXPECT_EQ(statue->GetAliveWord(), 0);
    EXPECT_EQ(statue->GetHitColl(), nullptr);
    EXPECT_FALSE(statue->CanFire());
    const std::vector<TGimBlastTask*> blasts = Children<TGimBlastTask>(core);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->GetRadius(), 21.0f);
    // This must be read before the next frame, after which the last cues no longer hold the break.
    EXPECT_TRUE(Has(LastCues(), kPieceBreak));
    Frame();
    // These are the pieces beside the core. Unlike a piece brought down by its own hit, they show
    // no effect 464, and unlike the core they leave no blast.
    for (int32_t n : {0, 2}) {
        SCOPED_TRACE(n);
        CGimStatuePart* other = statue->GetPiece(n);
        EXPECT_TRUE(other->HasFallen());
        EXPECT_EQ(other->GetState(), 2);
        EXPECT_EQ(Children<TGimDebrisTask>(other).size(), 1u);
        EXPECT_EQ(Effects(other, 466, 1), 1);
        EXPECT_EQ(Effects(other, 464, 5), 0);
        EXPECT_TRUE(Children<TGimBlastTask>(other).empty());
    }
    EXPECT_FALSE(Has(LastCues(), kPieceBreak)) << "the others fall silently";
    EXPECT_TRUE(statue->IsBroken()) << "the core at a third of its life shows the broken model";
    EXPECT_EQ(Children<TStatueShot>(statue).size(), 1u) << "the shot in flight flies on";
}

TEST_F(StatueTest, TheBrokenModelComesWithTheCoreAtAThirdOfItsLifeAndKeepsTheCrackedOneAway) {
    CGimStatue* statue = Statue(10);
    ASSERT_NE(statue, nullptr);
    CGimStatuePart* core = statue->GetPiece(GIM_STATUE_CORE_PIECE);
    // The limit is 10 / 3 + 0.5, about 3.83. The core's 10 - 6 = 4 is still above it, and the next
    // shot's 4 - 1 = 3 is below.
    Shoot(core->GetHitColl(), 6.0f);  // 4 left: above 10 / 3 + 0.5
    Frames(2);
    EXPECT_FALSE(statue->IsBroken());
    Shoot(core->GetHitColl(), 1.0f);  // 3 left
    Frames(2);
    EXPECT_TRUE(statue->IsBroken());
    // Losing piece 0 would normally bring the cracked look. Here it still hides node 1, but the
    // model must not change back from the broken one.
    Shoot(statue->GetPiece(0)->GetHitColl(), 10.0f);
    Frame();
    EXPECT_FALSE(statue->IsCracked()) << "the broken model stays";
    EXPECT_TRUE(NodeHidden(statue->GetModel(), 1));
}

TEST_F(StatueTest, HitsOnTheStatueItselfCostItNothing) {
    CGimStatue* statue = Statue(10);
    ASSERT_NE(statue, nullptr);
    ASSERT_NE(statue->GetHitColl(), nullptr);
    // The damage is five times the statue's hit points, so any share of it taken from the body
    // would show.
    Shoot(statue->GetHitColl(), 50.0f);
    Frame();
    EXPECT_EQ(statue->GetHp(), 10);
    EXPECT_EQ(statue->GetAliveWord(), 1);
    EXPECT_EQ(statue->IsVisible(), 1);
}

TEST_F(StatueTest, AStatueWithoutItsParameterRecordStaysInert) {
    // The object is still made without its record, but it stays in state 0, has no pieces and is
    // not drawn.
    CGimStatue* statue = PlaceAt<CGimStatue>("CGimStatue", {});
    ASSERT_NE(statue, nullptr);
    EXPECT_EQ(statue->GetStatueState(), 0);
    EXPECT_EQ(statue->GetPiece(0), nullptr);
    EXPECT_EQ(statue->IsVisible(), 0);
}

}  // namespace
