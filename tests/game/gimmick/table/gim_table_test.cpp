// The table over the sample Japan bank: laying by set-up, the fall that the
// hiding place beside it sets off (never for hide type 18), the fallen
// table's colliders and loose pieces.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/table/gim_table_piece.h"
#include "tests/game/gimmick/tableware/japan_fixture.h"
#include "tools/formats/sample_japan_bank.h"

namespace {

// Places tables and follows them from laying, through the fall, to the loose pieces. An attached
// hiding place starts the fall, the row switches to the fallen model when it ends, and the pieces
// then appear as children of the table. They can be hit only after that, so tests on pieces first
// run FallToTheEnd. Tableware is fetched through Laid, pieces through the table or its children,
// and a broken piece is checked by the node it hides on the table's model.
class TableTest : public JapanTest {
protected:
    CGimTable* Table(int32_t setup = 0, float yawDegrees = 0.0f) {
        return PlaceAt<CGimTable>("CGimTable", {10, setup}, 30.0f, yawDegrees);
    }
    // Runs the fall to its end (the table lies on its side).
    void FallToTheEnd(CGimTable* table) {
        // Hide type 0 is one that topples the table. The loop stops as soon as the row shows the
        // fallen model; if that never comes, it gives up after 40 frames without failing, and the
        // caller's own checks must notice.
        table->SetAttachedHide(new FakeHide(m_root, 0));
        for (int i = 0; i < 40 && table->GetRow().model != GimTableFallenRow().model; ++i) Frame();
        Frames(2);  // the pieces load and take their colliders
    }
};

TEST_F(TableTest, ItLaysItsTablewareBySetUpAtUnturnedOffsets) {
    // The count goes one past the last set-up to cover a number without an entry, which must not
    // be looked up in the set-up table.
    for (int32_t setup = 0; setup < GIM_TABLE_SETUPS + 1; ++setup) {
        SCOPED_TRACE(setup);
        CGimTable* table = Table(setup, 90.0f);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetPhase(), 2);
        const QvVector4 at = *table->GetPosition();
        // Order matters here: the centre dish comes first, the set-up's dish second, and the
        // bottles follow points B and C.
        const std::vector<CGimDish*> dishes = Laid<CGimDish>(table);
        const std::vector<CGimBottle*> bottles = Laid<CGimBottle>(table);
        if (setup == GIM_TABLE_SETUPS) {
            ASSERT_EQ(dishes.size(), 1u) << "another set-up number lays only the centre dish";
            EXPECT_TRUE(bottles.empty());
        } else {
            ASSERT_EQ(dishes.size(), 2u);
            ASSERT_EQ(bottles.size(), 2u);
            const GimTableSetup& s = GimTableSetupOf(setup);
            EXPECT_EQ(dishes[1]->GetVariant(), s.dish);
            EXPECT_EQ(dishes[1]->GetPosition()->y, at.y + GIM_TABLE_POINT_A[1]);
            EXPECT_EQ(dishes[1]->GetRotY(), table->GetRotY());
            const float* points[2] = {GIM_TABLE_POINT_B, GIM_TABLE_POINT_C};
            const int32_t variants[2] = {s.bottleB, s.bottleC};
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(bottles[size_t(i)]->GetVariant(), variants[i]);
                EXPECT_EQ(bottles[size_t(i)]->GetFallChoice(), i);
                // The table is turned by 90 degrees, so an offset turned with it would give
                // another x and z. The bottles do share the table's yaw, but their places do not
                // follow it.
                EXPECT_EQ(bottles[size_t(i)]->GetPosition()->x, at.x + points[i][0]) << "not turned by the yaw";
                EXPECT_EQ(bottles[size_t(i)]->GetPosition()->z, at.z + points[i][2]);
                EXPECT_EQ(bottles[size_t(i)]->GetRotY(), table->GetRotY());
            }
        }
        // The centre dish is variant 3 whatever the set-up number.
        EXPECT_EQ(dishes[0]->GetVariant(), 3);
        EXPECT_EQ(dishes[0]->GetRotY(), 0) << "the centre dish is not turned";
        table->RequestBreak();
        Frame();
    }
}

TEST_F(TableTest, TheHidingPlaceBesideItTopplesItOnTheFirstLinkedFrameUnlessOfHideType18) {
    struct Case {
        const char* what;
        int32_t hideType;  // -1: no hiding place
        bool falls;
    };
    const Case cases[] = {{"hide type 18", 18, false}, {"hide type 13", 13, true}, {"hide type 0", 0, true},
                          {"no hiding place", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimTable* table = Table();
        ASSERT_NE(table, nullptr);
        if (c.hideType >= 0) table->SetAttachedHide(new FakeHide(m_root, c.hideType));
        Frame();
        EXPECT_EQ(table->HasFallen(), c.falls);
        int fall = 0;
        // Each match adds one, so a cue played twice in the frame would fail as well as a missing
        // one.
        for (uint32_t cue : LastCues()) fall += cue == GimCue(3, 30106);
        EXPECT_EQ(fall, c.falls ? 1 : 0);
        if (c.falls) {
            // Frames count from zero, so the fall ends at the number of frames less one.
            EXPECT_EQ(table->GetFallEnd(), SAMPLE_TABLE_FALL_FRAMES - 1.0f);
        }
        // This is long enough for the fall to finish. Model 13 is the fallen table and 45 the
        // standing one, which must still be there when nothing toppled it.
        Frames(30);
        EXPECT_EQ(table->GetRow().model, c.falls ? 13 : 45);
        table->RequestBreak();
        Frame();
    }
}

TEST_F(TableTest, ShotsOnlyMarkTheTableStandingOrFallen) {
    CGimTable* table = Table();
    ASSERT_NE(table, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "standing" : "fallen");
        ASSERT_NE(table->GetHitColl(), nullptr);
        Shoot(table->GetHitColl(), 50.0f);
        Frame();
        EXPECT_EQ(table->GetState(), 1);
        EXPECT_EQ(table->HasFallen(), round == 1) << "a shot does not knock it over";
        EXPECT_EQ(table->IsVisible(), 1);
        EXPECT_NE(table->GetHitColl(), nullptr) << "nor breaks it";
        // The second round repeats the same shot on the fallen table, whose colliders are new, so
        // the collider is asserted again at the top of the loop.
        if (round == 0) FallToTheEnd(table);
    }
}

TEST_F(TableTest, AtTheEndOfTheFallItLiesOnItsSideWithThreeLoosePieces) {
    CGimTable* table = Table();
    ASSERT_NE(table, nullptr);
    CHitCollider* standing = table->GetHitColl();
    ASSERT_NE(standing, nullptr);
    table->SetAttachedHide(new FakeHide(m_root, 0));
    std::vector<float> frames;
    // The fall advances one frame at a time: entry 0 is 1, entry 17 is 18 and entry 18 is 19. Two
    // further frames show that it holds at 19 and does not run on.
    for (int i = 0; i < 21; ++i) {
        Frame();
        frames.push_back(table->GetFallFrame());
    }
    EXPECT_EQ(frames[0], 1.0f);
    EXPECT_EQ(frames[17], 18.0f);
    EXPECT_EQ(frames[18], 19.0f);
    EXPECT_EQ(frames.back(), 19.0f);
    EXPECT_EQ(table->GetRow().model, 13);
    EXPECT_NE(table->GetHitColl(), nullptr);
    EXPECT_NE(table->GetWallColl(), nullptr);
    EXPECT_NE(table->GetSightColl(), nullptr);
    const std::vector<CGimTablePiece*> pieces = Children<CGimTablePiece>(table);
    ASSERT_EQ(pieces.size(), 3u);
    for (int32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(pieces[size_t(n)]->GetIndex(), n);
        EXPECT_EQ(pieces[size_t(n)]->GetHp(), GIM_TABLE_PIECE_HP);
        EXPECT_EQ(pieces[size_t(n)]->GetType(), GIM_TYPE_TABLE);
    }
    EXPECT_EQ(GimMgrGetCount(), 1) << "the pieces are not registered";
}

TEST_F(TableTest, APieceBreaksWhenShotDownOrAtOnceWhenTouchedHidingItsNode) {
    struct Case {
        const char* what;
        int32_t piece;
        bool contact;
        float damage;
        bool broken;
    };
    // A fresh table is used for every case, so the 5 damage to piece 2 does not count towards the
    // 25 after it. A contact breaks a piece whatever its damage, while a shot must use up its hit
    // points.
    const Case cases[] = {
        {"piece 0 shot down", 0, false, 20.0f, true},
        {"piece 1 touched with hit points left", 1, true, 1.0f, true},
        {"piece 2 shot, hit points left", 2, false, 5.0f, false},
        {"piece 2 shot down", 2, false, 25.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimTable* table = Table();
        ASSERT_NE(table, nullptr);
        FallToTheEnd(table);
        CGimTablePiece* piece = table->GetPiece(c.piece);
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(piece->GetPhase(), 1);
        ASSERT_NE(piece->GetBodyColl(), nullptr);
        if (c.contact) {
            QvVector4 at = *piece->GetPosition();
            // The shift is -15, 0 or 15 for pieces 0, 1 and 2; the contact case uses piece 1, so
            // it is zero there.
            at.x += float(c.piece - 1) * 15.0f;  // the leg's middle
            at.y += 2.0f;
            at.z -= 5.0f;
            Touch(at, 3.0f, c.damage);
        } else {
            Shoot(piece->GetHitColl(), c.damage);
        }
        Frame();
        // State 1 marks a hit, so it is set for the piece that stays whole too.
        EXPECT_EQ(piece->GetState(), 1);
        EXPECT_EQ(piece->IsBroken(), c.broken);
        // Piece n hides node n + 1 of the table's model, and the loop below checks that the other
        // two nodes stay visible.
        EXPECT_EQ(NodeHidden(table->GetModel(), c.piece + 1), c.broken);
        for (int32_t other = 1; other <= 3; ++other) {
            if (other != c.piece + 1) {
                EXPECT_FALSE(NodeHidden(table->GetModel(), other)) << "node " << other;
            }
        }
        EXPECT_EQ(Children<TGimDebrisTask>(piece).size(), c.broken ? 1u : 0u);
        int crack = 0;
        for (uint32_t cue : LastCues()) crack += cue == GimCue(3, 30108);
        EXPECT_EQ(crack, c.broken ? 1 : 0);
        EXPECT_EQ(piece->GetHitColl() == nullptr, c.broken);
        table->RequestBreak();
        Frame();
    }
}

TEST_F(TableTest, ATableWithoutItsParameterBlockStaysInert) {
    // With an empty parameter list the table is still made, but it stays in phase 0, lays nothing
    // and is not drawn.
    CGimTable* table = PlaceAt<CGimTable>("CGimTable", {});
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetPhase(), 0);
    EXPECT_TRUE(Laid<CGimDish>(table).empty());
    EXPECT_EQ(table->IsVisible(), 0);
}

}  // namespace
