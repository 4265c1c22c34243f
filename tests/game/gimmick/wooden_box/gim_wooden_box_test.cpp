// The wooden crate over the sample ship bank: the slide with the deck's
// roll, the break by shot or contact, with and without its debris, the
// hiding place it carries, linked play and creation by code.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data_bank/data_bank.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/wooden_box/gim_wooden_box.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/gimmick/wooden_box/ship_deck_fixture.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/sample_ship_deck.h"

namespace {

// A roll whose cosine is the value.
QvAngle RollOfCos(double c) { return QvAngle(std::lround(std::acos(c) * 32768.0 / M_PI)); }

// Crate places one crate with the given life and weight, and Model tells which of the two shapes
// it is drawing. The tests then roll the deck with SetDeck, step frames and read the slide offset,
// state, colliders and child tasks back from the crate. ShipDeckTest has already loaded bank 474,
// which Model needs for its comparison.
class WoodenBoxTest : public ShipDeckTest {
protected:
    // Life and weight go in as the entity's two values, in that order; x moves the crate across
    // the deck, at right angles to its slide.
    CGimWoodenBox* Crate(int32_t life, int32_t weight, float x = 0.0f) {
        GimEntityDesc e = Entity("CGimWoodenBox", {life, weight}, false);
        e.placement.pos[0] = x;
        return PlaceOne<CGimWoodenBox>(e);
    }
    // The shape is recognised by pointer: the crate's draw object is compared with the objects of
    // bank 474. -1 means that it draws neither of them.
    static int32_t Model(const CGimWoodenBox* c) {
        for (int32_t object : {CGimWoodenBox::kObjIntact, CGimWoodenBox::kObjBroken})
            if (c->GetDrawObject() == DataBank_GetObject(474, object)) return object;
        return -1;
    }
};

// The slide along z after frames on a deck of a fixed roll: it stays,
// moves towards the side the deck leans to, or stops at the limit.
TEST_F(WoodenBoxTest, TheSlideFollowsTheRollAndTheWeight) {
    // Forward and Back also require that the crate is still short of the limit, so a case that
    // reaches 50 within the 20 frames must use one of the At values.
    enum Expect { Stays, Forward, Back, AtPlus50, AtMinus50 };
    struct Case {
        const char* what;
        QvAngle roll;
        int32_t weight;
        Expect expect;
    } cases[] = {
        {"level deck, weight 20", 0, 20, Stays},
        {"weight 20, cos a just above 0.999", RollOfCos(0.9992), 20, Stays},
        {"weight 20, cos a just below 0.999", RollOfCos(0.9985), 20, Forward},
        {"weight 20, leaning the other way", QvAngle(-RollOfCos(0.9985)), 20, Back},
        {"weight 200, cos a 0.995", RollOfCos(0.995), 200, Stays},
        {"weight 200, cos a 0.9901", RollOfCos(0.9901), 200, Stays},
        {"weight 200, cos a 0.98", RollOfCos(0.98), 200, Forward},
        {"weight 500, cos a 0.98", RollOfCos(0.98), 500, Stays},
        {"a negative weight slides on a level deck", 0, -40, Forward},
        {"a steep roll: stops at +50", 8000, 20, AtPlus50},
        {"a steep roll the other way: stops at -50", -8000, 20, AtMinus50},
    };
    // The cases bracket the cosine at which a crate starts to move. Weight 20 holds at 0.9992 and
    // slides at 0.9985, weight 200 holds at 0.9901 and slides at 0.98, and weight 500 still holds
    // at 0.98. A heavier crate thus needs a steeper roll.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimWoodenBox* crate = Crate(10, c.weight);
        ASSERT_NE(crate, nullptr);
        // Box state 2 is the state in which the crate slides and can be broken; the roll is set
        // only after it is reached, so the 20 frames are counted from a crate at rest.
        ASSERT_EQ(crate->GetBoxState(), 2);
        SetDeck(c.roll);
        Frames(20);
        const float z = crate->GetSlideOffset().z;
        switch (c.expect) {
        case Stays: EXPECT_EQ(z, 0.0f); break;
        case Forward: EXPECT_GT(z, 0.0f); EXPECT_LT(z, 50.0f); break;
        case Back: EXPECT_LT(z, 0.0f); EXPECT_GT(z, -50.0f); break;
        case AtPlus50: EXPECT_EQ(z, 50.0f); break;
        case AtMinus50: EXPECT_EQ(z, -50.0f); break;
        }
        EXPECT_EQ(crate->GetSlideOffset().x, 0.0f);
        EXPECT_EQ(crate->GetSlideOffset().y, 0.0f);
        // The deck is levelled before the next crate is placed, so that one starts from offset 0
        // and not on the previous case's roll.
        SetDeck(0);
        Remove({crate});
    }
}

TEST_F(WoodenBoxTest, ANegativeWeightOnALevelDeckSlidesAFifthAFrame) {
    CGimWoodenBox* crate = Crate(10, -40);
    ASSERT_NE(crate, nullptr);
    Frames(10);
    // Ten frames of 0.2 make 2.0. The tolerance is there because 0.2 has no exact float value and
    // the steps add up rounding.
    EXPECT_NEAR(crate->GetSlideOffset().z, 2.0f, 1e-4f);
}

// At the limit the crate waits and comes back inward when the roll turns;
// the world matrix and the anchor carry the slide on top of the deck.
TEST_F(WoodenBoxTest, StopsAtTheLimitAndComesBackWhenTheRollTurns) {
    CGimWoodenBox* crate = Crate(10, 20, 30.0f);
    ASSERT_NE(crate, nullptr);
    // 8000 is about 44 degrees, as 32768 is half a turn. The shift of 5 in y makes the matrix
    // checks below cover the deck's translation as well as its roll.
    SetDeck(8000, {0.0f, 5.0f, 0.0f});
    Frames(10);
    EXPECT_EQ(crate->GetSlideOffset().z, 50.0f);
    SetDeck(-8000, {0.0f, 5.0f, 0.0f});
    Frame();
    // One frame must bring the crate off the limit without throwing it across to the other one.
    // The exact value is kept, as the expected position below is built from it.
    const float back = crate->GetSlideOffset().z;
    EXPECT_LT(back, 50.0f);
    EXPECT_GT(back, -50.0f);
    // The crate's origin: the deck frame applied to position + offset.
    const QvVector4 local{30.0f, 0.0f, 100.0f + back, 1.0f};
    QvVector4 world;
    qvMtxTransformPoint(&world, TBGCtrl::GetMatrix(1), &local);
    // Elements 12 to 14 of the matrix are its translation, here the crate's origin in the world.
    const QvMatrix* m = crate->GetMatrix();
    EXPECT_NEAR(m->m[12], world.x, 1e-3f);
    EXPECT_NEAR(m->m[13], world.y, 1e-3f);
    EXPECT_NEAR(m->m[14], world.z, 1e-3f);
    // Guards against a check that passes on a flat deck: the crate is 50 to 150 from the roll axis
    // along z, so a roll of 44 degrees moves it by at least 34 in y.
    EXPECT_GT(std::fabs(world.y - 5.0f), 10.0f) << "the roll lifts or lowers the crate";
    // The anchor's third float, 8 bytes in, is z in the deck's own frame, before the deck matrix
    // is applied.
    EXPECT_EQ(GimRecordFloat(crate->GetPlacement(), GIM_PLACEMENT_ANCHOR + 8), 100.0f + back);
}

TEST_F(WoodenBoxTest, BreaksByAShotOrAContactAtLifeBelowOne) {
    struct Case {
        const char* what;
        bool contact;
        float damage;
        bool breaks;
    } cases[] = {
        {"a shot leaving life", false, 4.0f, false},
        {"a shot to zero", false, 10.0f, true},
        {"a contact leaving life", true, 4.0f, false},
        {"a contact to zero", true, 10.0f, true},
    };
    // With life 10, damage 4 leaves 6 and the crate stays in state 1; damage 10 leaves 0, which is
    // already below one, and it goes to state 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimWoodenBox* crate = Crate(10, 20);
        ASSERT_NE(crate, nullptr);
        ASSERT_NE(crate->GetHitColl(), nullptr);
        ASSERT_NE(crate->GetBodyColl(), nullptr);
        ASSERT_NE(crate->GetWallColl(), nullptr);
        ASSERT_NE(crate->GetSightColl(), nullptr);
        EXPECT_EQ(Model(crate), CGimWoodenBox::kObjIntact);
        if (c.contact)
            Touch({0.0f, 10.0f, 100.0f, 1.0f}, 30.0f, c.damage);
        else
            Shoot(crate->GetHitColl(), c.damage);
        Frame();
        EXPECT_EQ(crate->GetState(), c.breaks ? 2 : 1);
        EXPECT_EQ(Model(crate), c.breaks ? CGimWoodenBox::kObjBroken : CGimWoodenBox::kObjIntact);
        EXPECT_EQ(Children<TGimDebrisTask>(crate).size(), c.breaks ? 1u : 0u);
        int breakEffects = 0;
        // Other effects may hang under the crate too, so only number 1 of bank 466 is counted as
        // the break effect.
        for (TGimEffectTask* t : Children<TGimEffectTask>(crate)) breakEffects += t->GetBank() == 466 && t->GetNumber() == 1;
        EXPECT_EQ(breakEffects, c.breaks ? 1 : 0);
        EXPECT_EQ(LastCues(), c.breaks ? std::vector<uint32_t>{CGimWoodenBox::kCueBreak} : std::vector<uint32_t>{});
        if (c.breaks) {
            // Only the broken shape's wall collider stays.
            EXPECT_EQ(crate->GetHitColl(), nullptr);
            EXPECT_EQ(crate->GetBodyColl(), nullptr);
            EXPECT_EQ(crate->GetSightColl(), nullptr);
            EXPECT_NE(crate->GetWallColl(), nullptr);
            EXPECT_EQ(crate->GetBreakTimer(), 359.0f);
        }
        EXPECT_EQ(GimMgrGetCount(), 1) << "a broken crate stays registered";
        Remove({crate});
    }
}

// A crate made by code whose debris the test takes away after loading.
class CrateWithoutDebris : public CGimWoodenBox {
public:
    CrateWithoutDebris(MlTask* parent, bool motion, bool object)
        : CGimWoodenBox(parent), m_motion(motion), m_object(object) {}
    // The debris is taken away after the base class has run its step in box state 1, so its object
    // has been set up by then and the break, which comes later, finds it changed.
    void Main() override {
        CGimWoodenBox::Main();
        if (GetBoxState() != 1) return;
        if (!m_motion && m_debrisObject != nullptr) m_debrisObject->SetMotion(nullptr);
        if (!m_object) m_debrisObject = nullptr;
    }

private:
    // True keeps the part, false takes it away.
    bool m_motion, m_object;
};

TEST_F(WoodenBoxTest, BreaksWithoutItsDebrisMotionOrObject) {
    struct Case {
        const char* what;
        bool motion, object;
        size_t debris;
        std::vector<uint32_t> cues;
        bool hitCollLeft;
    } cases[] = {
        {"without the debris motion: the debris stands still", false, true, 1, {CGimWoodenBox::kCueBreak}, false},
        {"without the debris object: only model and colliders change", true, false, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* crate = new CrateWithoutDebris(m_root, c.motion, c.object);
        Frames(2);
        ASSERT_EQ(crate->GetBoxState(), 2);
        EXPECT_EQ(crate->GetHp(), CGimWoodenBox::kCodeLife);
        // Damage 20 is more than the life of a crate made by code, so one shot is enough.
        Shoot(crate->GetHitColl(), 20.0f);
        Frame();
        EXPECT_EQ(crate->GetState(), 2);
        EXPECT_EQ(Model(crate), CGimWoodenBox::kObjBroken);
        EXPECT_EQ(Children<TGimDebrisTask>(crate).size(), c.debris);
        EXPECT_EQ(LastCues(), c.cues);
        // Without the debris object the break also leaves out the cue and keeps the hit collider,
        // while the model and state still change.
        EXPECT_EQ(crate->GetHitColl() != nullptr, c.hitCollLeft) << "the broken shape's colliders";
        EXPECT_NE(crate->GetWallColl(), nullptr);
        Remove({crate});
    }
}

// The hide position beside the crate links itself to it and is carried by
// the slide; a crate made by code takes life 10 and weight 20.
TEST_F(WoodenBoxTest, CarriesTheHidingPlaceBesideIt) {
    std::vector<GimEntityDesc> entities = SampleShipDeckEntities();
    entities.resize(2);  // the first crate and its hide position
    const std::vector<CGimBase*> made = Place(entities, 3);
    ASSERT_EQ(made.size(), 2u);
    auto* crate = dynamic_cast<CGimWoodenBox*>(made[0]);
    auto* hide = dynamic_cast<CGimHidePosition*>(made[1]);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(crate->GetAttachedHide(), hide);
    EXPECT_EQ(hide->GetHolder(), crate);
    // Copied by value, because the point behind the pointer moves with the crate.
    const QvVector4 before = *hide->GetHidePos();
    SetDeck(8000);
    Frames(5);
    ASSERT_EQ(crate->GetSlideOffset().z, 50.0f);
    EXPECT_EQ(hide->GetHideOffset().z, 50.0f);
    // The deck is levelled again before the points are compared: on a rolled deck the slide of 50
    // would show up shortened in world z, by the cosine of the roll.
    SetDeck(0);
    Frame();
    EXPECT_NEAR(hide->GetHidePos()->z, before.z + 50.0f, 1e-3f);
    EXPECT_NEAR(hide->GetHidePos()->x, before.x, 1e-3f);
}

TEST_F(WoodenBoxTest, LinkedPlaySlidesAndBreaksUnseen) {
    ASSERT_EQ(PlayerSync::Create(), 1);
    const uint8_t linked = 1;
    PlayerSync::WriteStatus(&linked, 2, 1, 0);
    CGimWoodenBox* crate = Crate(1, 20);
    // The link is needed only while the crate is created: it stays invisible after the sync is
    // gone. Destroying it before the first ASSERT also keeps a failure from leaving it behind for
    // later tests.
    PlayerSync::Destroy();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->IsVisible(), 0);
    SetDeck(8000);
    Frames(3);
    EXPECT_EQ(crate->GetSlideOffset().z, 50.0f);
    Shoot(crate->GetHitColl(), 1.0f);
    Frame();
    EXPECT_EQ(crate->GetState(), 2);
    EXPECT_EQ(crate->IsVisible(), 0);
}

TEST_F(WoodenBoxTest, MadeByTypeFiveOrWithoutItsRecords) {
    CGimBase* made = CGimmickMgr::CreateByType(5);
    auto* crate = dynamic_cast<CGimWoodenBox*>(made);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(GimMgrGetAt(0), crate);
    EXPECT_EQ(crate->GetType(), GIM_TYPE_WOODEN_BOX);
    EXPECT_EQ(crate->GetHp(), 10);
    EXPECT_EQ(crate->GetWeight(), 20);
    EXPECT_EQ(crate->GetAreaNo(), 0);
    EXPECT_EQ(crate->IsPlaced(), 0);
    EXPECT_TRUE(crate->CanHoldHide());
    Remove({crate});

    // The capture has to exist before the crate is placed, since the message comes out during the
    // placing.
    DebugCapture capture;
    CGimWoodenBox* bare = PlaceOne<CGimWoodenBox>(Entity("CGimWoodenBox", {}, false));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(capture.Contains("CGimWoodenBox: entity without its records"));
    // A crate without its records is still returned, but it stays in box state 0 and has no hit
    // collider.
    EXPECT_EQ(bare->GetBoxState(), 0);
    EXPECT_EQ(bare->GetHitColl(), nullptr);
}

}  // namespace
