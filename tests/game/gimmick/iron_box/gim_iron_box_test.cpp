// The iron box over the sample ship bank: the slide only while the deck
// runs, at most 20 units, the hiding place it carries, shots that only
// mark it and linked play.
#include <gtest/gtest.h>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/iron_box/gim_iron_box.h"
#include "tests/game/gimmick/wooden_box/ship_deck_fixture.h"
#include "tools/formats/sample_ship_deck.h"

namespace {

// Places the sample stage's iron box together with its hide position and checks what moves the
// pair, what a shot does and how linked play shows it. BoxAndHide copies two neighbouring entity
// descriptions, rewrites the box's parameter words and returns both objects, or two nulls if the
// placement did not make exactly two. The tests then steer the fixture's background, through its
// running state and the deck matrix, and step frames before reading the results. The slide offset
// and the deck's own motion are checked apart, because the box can be carried without sliding.
class IronBoxTest : public ShipDeckTest {
protected:
    // The iron box and the hide position beside it of the sample ship stage.
    std::pair<CGimIronBox*, CGimHidePosition*> BoxAndHide(int32_t bias = 0) {
        std::vector<GimEntityDesc> entities = SampleShipDeckEntities();
        std::vector<GimEntityDesc> pair = {entities[4], entities[5]};
        pair[0].parameter = GimWriteParameterWords({100, bias});
        const std::vector<CGimBase*> made = Place(pair, 3);
        if (made.size() != 2) return {nullptr, nullptr};
        return {dynamic_cast<CGimIronBox*>(made[0]), dynamic_cast<CGimHidePosition*>(made[1])};
    }
};

// Each case places a fresh pair, since the bias is written into the parameter words before
// placement. Positive bias holds the box back: roll 260 slides it at bias 0 but not at 100, while
// -40 moves it even on a level deck.
TEST_F(IronBoxTest, SlidesOnlyWhileTheDeckRunsAndAtMostTwentyUnits) {
    enum Expect { Stays, Forward, AtPlus20, AtMinus20 };
    struct Case {
        const char* what;
        bool running;
        QvAngle roll;
        int32_t bias;
        Expect expect;
    } cases[] = {
        {"event state 0: stays whatever the roll", false, 8000, 0, Stays},
        {"a level deck, bias 0", true, 0, 0, Stays},
        {"about 1.4 degrees, bias 0", true, 260, 0, Forward},
        {"about 1.4 degrees, bias 100", true, 260, 100, Stays},
        {"a negative bias slides on a level deck", true, 0, -40, Forward},
        {"a steep roll: +20", true, 8000, 0, AtPlus20},
        {"a steep roll the other way: -20", true, -8000, 0, AtMinus20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [box, hide] = BoxAndHide(c.bias);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(hide, nullptr);
        ASSERT_EQ(box->GetPhase(), 2);
        if (c.running) m_bg->StartSound();
        SetDeck(c.roll);
        // Twenty frames are enough for roll 8000 to reach the 20 unit stop, yet leave the gentle
        // cases strictly between 0 and 20, so Forward can tell a slow slide from a clamped one.
        Frames(20);
        const float z = box->GetOffset().z;
        switch (c.expect) {
        case Stays: EXPECT_EQ(z, 0.0f); break;
        case Forward: EXPECT_GT(z, 0.0f); EXPECT_LT(z, 20.0f); break;
        case AtPlus20: EXPECT_EQ(z, 20.0f); break;
        case AtMinus20: EXPECT_EQ(z, -20.0f); break;
        }
        EXPECT_EQ(hide->GetHideOffset().z, z) << "the hiding place beside it moves as far";
        // The background outlives the case, so its running state and roll are put back before the
        // pair is removed; otherwise the next case would start on a moving or tilted deck.
        m_bg->StopRunning();
        SetDeck(0);
        Remove({box, hide});
    }
}

// Standing still at event state 0, the box still rides background matrix 1;
// the anchor is the world matrix's translation.
TEST_F(IronBoxTest, AtEventStateZeroTheDeckStillCarriesIt) {
    auto [box, hide] = BoxAndHide();
    ASSERT_NE(box, nullptr);
    // Copied by value, because GetHidePos returns a pointer and the position behind it is expected
    // to change once the deck moves.
    const QvVector4 before = *hide->GetHidePos();
    const std::vector<GimEntityDesc> deck = SampleShipDeckEntities();
    const float* at = deck[4].placement.pos;
    const QvVector4 placed = {at[0], at[1], at[2], 1.0f};
    SetDeck(0, {7.0f, 3.0f, -11.0f});
    Frame();
    EXPECT_EQ(box->GetOffset().z, 0.0f);
    const QvMatrix* m = box->GetMatrix();
    EXPECT_EQ(m->m[12], placed.x + 7.0f);
    EXPECT_EQ(m->m[13], placed.y + 3.0f);
    EXPECT_EQ(m->m[14], placed.z - 11.0f);
    // The anchor is read from the placement record by byte offset: 8 skips the x and y floats and
    // lands on z.
    EXPECT_EQ(GimRecordFloat(box->GetPlacement(), GIM_PLACEMENT_ANCHOR + 8), placed.z - 11.0f);
    EXPECT_EQ(hide->GetHidePos()->x, before.x + 7.0f);
    EXPECT_EQ(hide->GetHidePos()->z, before.z - 11.0f);
}

TEST_F(IronBoxTest, AShotOnlyMarksIt) {
    auto [box, hide] = BoxAndHide();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetHitColl(), nullptr);
    EXPECT_NE(box->GetWallColl(), nullptr);
    EXPECT_NE(box->GetSightColl(), nullptr);
    EXPECT_EQ(box->GetBodyColl(), nullptr);
    EXPECT_EQ(box->GetDrawObject(), DataBank_GetObject(474, CGimIronBox::kObject));
    // Even 500 damage in one hit must leave the hit collider and the drawn model in place; only
    // the state goes to 1.
    Shoot(box->GetHitColl(), 500.0f);
    Frame();
    EXPECT_EQ(box->GetState(), 1);
    EXPECT_NE(box->GetHitColl(), nullptr);
    EXPECT_EQ(box->IsVisible(), 1);
    Frames(3);
    EXPECT_EQ(box->GetState(), 1) << "the mark stays";
}

TEST_F(IronBoxTest, HiddenInLinkedPlayYetCarriesItsHidingPlace) {
    ASSERT_EQ(PlayerSync::Create(), 1);
    const uint8_t linked = 1;
    PlayerSync::WriteStatus(&linked, 2, 1, 0);
    auto [box, hide] = BoxAndHide();
    // The sync object is needed only while the box is placed. Destroying it before the first
    // assertion on the box keeps an early return from leaving it to later tests, and the box must
    // still be hidden afterwards.
    PlayerSync::Destroy();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsVisible(), 0);
    EXPECT_NE(box->GetHitColl(), nullptr);
    EXPECT_EQ(box->GetAttachedHide(), hide);
    m_bg->StartSound();
    SetDeck(8000);
    Frames(3);
    EXPECT_EQ(hide->GetHideOffset().z, 20.0f);
}

}  // namespace
