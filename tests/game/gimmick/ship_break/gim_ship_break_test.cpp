// The ship scenery's breakable fittings over the sample ship bank: six
// pieces once the bank is ready, unregistered; the first shot hides a
// piece and its looping effect, later shots burst it again; the pieces
// ride background matrix 1.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/ship_break/gim_ship_break.h"
#include "tests/game/gimmick/wooden_box/ship_deck_fixture.h"

namespace {

// MakeSet has to run first in a test, since m_set stays null until then. The pieces are found as
// children of the set, so the tests hold plain pointers into the task tree and delete nothing.
class ShipBreakTest : public ShipDeckTest {
protected:
    // The children are read only after three frames, as the pieces appear once the bank is ready.
    // By then the set and its pieces are expected in state 2.
    std::vector<CGimShipBreakPiece*> MakeSet() {
        m_set = new CGimShipBreakSet(m_root);
        Frames(3);
        return Children<CGimShipBreakPiece>(m_set);
    }
    // Bank and number must both match, which keeps the looping effect out of the count. Only
    // effects that are still children are seen, so this counts bursts present now, not shots
    // fired.
    static int Bursts(const CGimShipBreakPiece* p) {
        int n = 0;
        for (TGimEffectTask* t : Children<TGimEffectTask>(p)) n += t->GetBank() == 474 && t->GetNumber() == 11;
        return n;
    }
    CGimShipBreakSet* m_set = nullptr;
};

TEST_F(ShipBreakTest, TheSetMakesSixUnregisteredPieces) {
    const std::vector<CGimShipBreakPiece*> pieces = MakeSet();
    EXPECT_EQ(m_set->GetType(), 36);
    EXPECT_EQ(m_set->GetSetState(), 2);
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(GimMgrGetCount(), 0) << "neither the set nor its pieces register";
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        CGimShipBreakPiece* p = pieces[size_t(i)];
        EXPECT_EQ(p->GetPieceIndex(), i);
        EXPECT_EQ(p->GetPieceState(), 2);
        EXPECT_NE(p->GetDrawObject(), nullptr);
        EXPECT_NE(p->GetDrawObject(), DataBank_GetObject(474, CGimShipBreakPiece::RowOf(i).model)) << "its own copy";
        ASSERT_NE(p->GetLoopEffect(), nullptr);
        EXPECT_EQ(p->GetLoopEffect()->GetNumber(), CGimShipBreakPiece::RowOf(i).loopEffect);
        EXPECT_EQ(p->GetLoopEffect()->GetAutoKill(), 1);
        EXPECT_NE(p->GetHitColl(), nullptr);
        EXPECT_EQ(p->GetHp(), 5);
    }
}

TEST_F(ShipBreakTest, TheFirstShotHidesThePieceLaterShotsBurstAgain) {
    const std::vector<CGimShipBreakPiece*> pieces = MakeSet();
    ASSERT_EQ(pieces.size(), 6u);
    CGimShipBreakPiece* p = pieces[2];
    TGimEffectTask* loop = p->GetLoopEffect();
    ASSERT_NE(loop, nullptr);
    const QvVector4 at{-40.0f, 5.0f, -300.0f, 1.0f};
    // Half a point of damage against 5 hit points: plain subtraction would leave 4.5, so the 0
    // expected below shows that one hit of this size takes them all.
    Shoot(p->GetHitColl(), 0.5f, at);
    Frame();
    EXPECT_EQ(p->GetHp(), 0) << "whatever the damage";
    EXPECT_EQ(p->GetState(), 2);
    EXPECT_EQ(p->IsVisible(), 0);
    EXPECT_NE(loop->GetFlags() & ML_TASK_DRAW_MARKER, 0u) << "the draw pass skips the loop";
    EXPECT_FALSE(loop->IsKilled());
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{CGimShipBreakPiece::kCueBurst});
    ASSERT_EQ(Bursts(p), 1);
    for (TGimEffectTask* t : Children<TGimEffectTask>(p)) {
        if (t->GetNumber() != 11) continue;
        EXPECT_EQ(t->GetPos().x, at.x);
        EXPECT_EQ(t->GetPos().z, at.z);
    }
    for (CGimShipBreakPiece* other : pieces) {
        if (other != p) {
            EXPECT_EQ(other->IsVisible(), 1);
        }
    }
    // The piece is hidden and at 0 hit points by now, yet its collider must still take the hit.
    // The first burst is still a child one frame later, so the count goes from 1 to 2.
    Shoot(p->GetHitColl(), 3.0f, at);
    Frame();
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{CGimShipBreakPiece::kCueBurst});
    EXPECT_EQ(Bursts(p), 2);
    EXPECT_NE(p->GetHitColl(), nullptr) << "the collider stays";
}

TEST_F(ShipBreakTest, PiecesRideBackgroundMatrixOne) {
    const std::vector<CGimShipBreakPiece*> pieces = MakeSet();
    ASSERT_EQ(pieces.size(), 6u);
    // The deck is set after the pieces exist, so a matrix copied once when they were made would
    // not pass. All 16 elements are compared exactly: a piece adds no offset of its own.
    SetDeck(1200, {0.0f, 4.0f, 0.0f});
    Frame();
    for (CGimShipBreakPiece* p : pieces) {
        const QvMatrix* deck = TBGCtrl::GetMatrix(1);
        for (int k = 0; k < 16; ++k) EXPECT_EQ(p->GetMatrix()->m[k], deck->m[k]) << k;
    }
}

}  // namespace
