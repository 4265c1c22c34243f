// The Japan stage's bottles, dishes and chairs over the sample Japan bank:
// tableware laid by a table, shattering by shots and contacts with their
// sounds and effects, the broken dish, the fall with the table and the
// bottle statistic.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/tableware/gim_chair.h"
#include "graphics/objects/model/hy_model.h"
#include "tests/game/gimmick/gim_hit_fakes.h"
#include "tests/game/gimmick/tableware/japan_fixture.h"

namespace {

// A shattering bottle may sound either of these two cues, so the tests accept both and never
// expect a particular one.
constexpr uint32_t kGlass0 = GimCue(3, 30102), kGlass1 = GimCue(3, 30103);

class TablewareTest : public JapanTest {
protected:
    CGimTable* Table(int32_t setup) { return PlaceAt<CGimTable>("CGimTable", {10, setup}); }
    // Matches the variant a dish has now, not the one it was laid with: a shot turns variant 1
    // into the broken dish, so a test must fetch its dish before shooting it. Null when the table
    // has no such dish.
    static CGimDish* DishOf(const CGimTable* t, int32_t variant) {
        for (CGimDish* d : Laid<CGimDish>(t))
            if (d->GetVariant() == variant) return d;
        return nullptr;
    }
    // Knocks the table over through a hiding place of hide type 0.
    void Topple(CGimTable* table) {
        // The hide only has to be attached; the table reacts to it as the frames run. Callers
        // therefore run a Frame() after Topple() before they look at the table's dishes and
        // bottles.
        FakeHide* hide = new FakeHide(m_root, 0);
        table->SetAttachedHide(hide);
    }
};

TEST_F(TablewareTest, TablewareLaidByATableHasOneHitPointAndAnyShotShattersIt) {
    CGimTable* table = Table(0);
    ASSERT_NE(table, nullptr);
    Frame();  // the tableware loads and takes its colliders
    const std::vector<CGimBottle*> bottles = Laid<CGimBottle>(table);
    const std::vector<CGimDish*> dishes = Laid<CGimDish>(table);
    ASSERT_EQ(bottles.size(), 2u);
    ASSERT_EQ(dishes.size(), 2u);
    // Four pieces lie on the table by now, yet the manager counts one gimmick, the table itself.
    // Laid tableware has to be reached through its table.
    EXPECT_EQ(GimMgrGetCount(), 1) << "laid tableware is not registered";
    // The casts to the common base let bottles and dishes share one list, since a braced list
    // needs a single element type.
    for (CGimTableware* t : {static_cast<CGimTableware*>(bottles[0]), static_cast<CGimTableware*>(bottles[1]),
                             static_cast<CGimTableware*>(dishes[0]), static_cast<CGimTableware*>(dishes[1])}) {
        EXPECT_EQ(t->GetHp(), 1);
        EXPECT_EQ(t->GetMaxHp(), 1);
        EXPECT_EQ(t->GetAreaNo(), 0);
        EXPECT_EQ(t->GetOwner(), table);
    }
    CGimBottle* bottle = bottles[0];
    // Phase 2 is the loaded state in which the colliders exist; tableware that was refused its
    // set-up stays at phase 0. The shot below needs the hit collider, so both are asserted first.
    ASSERT_EQ(bottle->GetPhase(), 2);
    ASSERT_NE(bottle->GetHitColl(), nullptr);
    Shoot(bottle->GetHitColl(), 1.0f);
    Frame();
    EXPECT_EQ(bottle->IsVisible(), 0);
    EXPECT_EQ(bottle->GetState(), 2);
    // All three colliders go in the same frame as the model, so a shattered bottle can neither be
    // hit again nor block anything.
    EXPECT_EQ(bottle->GetHitColl(), nullptr);
    EXPECT_EQ(bottle->GetBodyColl(), nullptr);
    EXPECT_EQ(bottle->GetSightColl(), nullptr);
    ASSERT_EQ(LastCues().size(), 1u);
    EXPECT_TRUE(LastCues()[0] == kGlass0 || LastCues()[0] == kGlass1);
    EXPECT_EQ(Effects(bottle, 472, GimBottleRow(bottle->GetVariant()).effect), 1);
}

TEST_F(TablewareTest, ABottleShattersWithAGlassSoundUnlessAContactBrokeIt) {
    struct Case {
        const char* what;
        bool contact;
        int32_t hp;
        bool shattered;
    };
    // The damage is 3 in each case: 3 - 3 = 0 shatters the bottle, 10 - 3 = 7 leaves it standing
    // in state 1. The first two differ only in how the damage arrives, which decides the sound but
    // not the effect.
    const Case cases[] = {
        {"a shot that leaves no hit points", false, 3, true},
        {"a contact that leaves no hit points", true, 3, true},
        {"a shot that leaves some", false, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimBottle* bottle = PlaceAt<CGimBottle>("CGimBottle", {c.hp, 7});
        ASSERT_NE(bottle, nullptr);
        ASSERT_NE(bottle->GetBodyColl(), nullptr);
        if (c.contact)
            Touch(*bottle->GetPosition(), 5.0f, 3.0f);
        else
            Shoot(bottle->GetHitColl(), 3.0f);
        Frame();
        EXPECT_EQ(bottle->IsVisible(), c.shattered ? 0 : 1);
        EXPECT_EQ(bottle->GetState(), c.shattered ? 2 : 1);
        int glass = 0;
        // Each comparison pair yields 0 or 1, so this counts the glass cues and passes over other
        // sounds of the frame.
        for (uint32_t cue : LastCues()) glass += cue == kGlass0 || cue == kGlass1;
        EXPECT_EQ(glass, c.shattered && !c.contact ? 1 : 0);
        EXPECT_EQ(Effects(bottle, 472, 10), c.shattered ? 1 : 0) << "variant 7's effect, also after a contact";
        // The case's bottle is told to go and given a frame to do so, before the next case places
        // its own.
        bottle->RequestBreak();
        Frame();
    }
}

// Falling belongs to tableware that a table has laid. Without an owner the bottle gets neither
// falling model nor falling motion, and so it is still standing, with no debris under it, after
// several frames.
TEST_F(TablewareTest, APlacedBottleNeverFalls) {
    CGimBottle* bottle = PlaceAt<CGimBottle>("CGimBottle", {1, 1});
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(bottle->GetOwner(), nullptr);
    EXPECT_EQ(bottle->GetFallModel(), nullptr);
    EXPECT_EQ(bottle->GetFallMotion(), nullptr);
    Frames(3);
    EXPECT_EQ(bottle->IsVisible(), 1);
    EXPECT_TRUE(Children<TGimDebrisTask>(bottle).empty());
}

TEST_F(TablewareTest, DishesTwoAndThreeCannotBeShotAndLeaveOnlyWithTheTable) {
    CGimDish* placed = PlaceAt<CGimDish>("CGimDish", {1, 2});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetHitColl(), nullptr);
    EXPECT_EQ(placed->GetBodyColl(), nullptr);
    EXPECT_NE(placed->GetFallModel(), nullptr) << "a dish loads its falling model with or without a table";
    CGimTable* table = Table(1);
    ASSERT_NE(table, nullptr);
    Frame();
    // Table set-up 1 lays a dish of variant 3 at the table's own x and y. Having no hit collider,
    // it can only be made to leave by toppling the table.
    CGimDish* centre = DishOf(table, 3);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->GetHitColl(), nullptr);
    EXPECT_EQ(centre->GetPosition()->x, table->GetPosition()->x);
    EXPECT_EQ(centre->GetPosition()->y, table->GetPosition()->y);
    Topple(table);
    Frame();
    EXPECT_EQ(centre->IsVisible(), 0);
    // The debris is a child of the dish, so the dish object outlives its disappearance and is
    // merely hidden.
    EXPECT_EQ(Children<TGimDebrisTask>(centre).size(), 1u);
    for (CGimDish* d : Laid<CGimDish>(table)) EXPECT_EQ(d->IsVisible(), 0);
    EXPECT_NE(std::find(LastCues().begin(), LastCues().end(), GimCue(3, 30107)), LastCues().end());
}

TEST_F(TablewareTest, AShotDishOfVariantOneLeavesTheBrokenDishWhichStillFalls) {
    CGimTable* table = Table(0);
    ASSERT_NE(table, nullptr);
    Frame();
    CGimDish* dish = DishOf(table, 1);
    ASSERT_NE(dish, nullptr);
    ASSERT_NE(dish->GetHitColl(), nullptr);
    Shoot(dish->GetHitColl(), 1.0f);
    Frame();
    // The same object carries on as the broken dish: its variant changes and it stays visible, but
    // it loses its hit collider, so a second shot cannot reach it. State 2 therefore does not
    // imply a hidden dish, as it does for a bottle.
    EXPECT_EQ(dish->GetVariant(), GIM_DISH_BROKEN);
    EXPECT_EQ(dish->IsVisible(), 1);
    EXPECT_EQ(dish->GetState(), 2);
    EXPECT_EQ(dish->GetHitColl(), nullptr);
    EXPECT_NE(dish->GetModel(), nullptr);
    // The falling model is exchanged along with the variant, so that a later fall of the table
    // drops the broken dish and not the whole one.
    EXPECT_EQ(dish->GetFallModel(), DataBank_GetObject(472, 11));
    EXPECT_EQ(Effects(dish, 472, 0), 1);
    EXPECT_TRUE(Children<TGimDebrisTask>(dish).empty()) << "only variant 0 drops debris when shot";
    EXPECT_TRUE(LastCues().empty());
    Topple(table);
    Frame();
    // The shot did not detach the dish from its table: it still leaves with it, and only now drops
    // its one piece of debris.
    EXPECT_EQ(dish->IsVisible(), 0);
    EXPECT_EQ(Children<TGimDebrisTask>(dish).size(), 1u);
}

TEST_F(TablewareTest, LaidBottlesFallSilentlyWithTheirOwnMotions) {
    CGimTable* table = Table(3);
    ASSERT_NE(table, nullptr);
    Frame();
    const std::vector<CGimBottle*> bottles = Laid<CGimBottle>(table);
    ASSERT_EQ(bottles.size(), 2u);
    for (CGimBottle* b : bottles) {
        const GimTablewareRow& row = GimBottleRow(b->GetVariant());
        EXPECT_EQ(b->GetFallModel(), DataBank_GetObject(472, row.fallModel));
        // Each row offers two falling motions and the bottle has already picked one. The expected
        // motion follows the bottle's own choice, so the test holds whichever was picked.
        const int32_t motion = b->GetFallChoice() == 0 ? row.motion0 : row.motion1;
        EXPECT_EQ(b->GetFallMotion(), dynamic_cast<HyMotion*>(DataBank_GetItem(472, motion)));
    }
    Topple(table);
    Frame();
    for (CGimBottle* b : bottles) {
        EXPECT_EQ(b->IsVisible(), 0);
        EXPECT_EQ(b->GetHitColl(), nullptr);
        EXPECT_EQ(Children<TGimDebrisTask>(b).size(), 1u);
    }
    for (uint32_t cue : LastCues()) EXPECT_NE(cue, kGlass0);
}

TEST_F(TablewareTest, TheBottleStatisticCountsOnlyCountedBottlesInItsMissionShotFromAreaOne) {
    FakeFighters fighters;
    CZp* home = fighters.Add(1, 0, 0);
    CZp* away = fighters.Add(2, 0, 1);
    struct Case {
        int32_t variant;
        bool kind25;
        CZp* shooter;
        int counted;
    };
    // The first two cases meet every condition and count once. The others count nothing: variant 5
    // in the right mission, variant 8 outside a kind 25 scene, then variant 8 shot by the fighter
    // of area 2 and by nobody.
    const Case cases[] = {
        {6, true, home, 1}, {10, true, home, 1}, {5, true, home, 0},
        {8, false, home, 0}, {8, true, away, 0}, {8, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " kind 25 " << c.kind25);
        // The second argument inverts the search: true asks for a scene that is not of kind 25.
        ASSERT_TRUE(UseSceneOfKind(25, !c.kind25));
        // In area 3: a fighter cannot finish off a bottle of his own area.
        GimEntityDesc e = Entity("CGimBottle", {1, c.variant}, false);
        // The fighters are in areas 1 and 2, so area 3 is foreign to both. The bottle breaks in
        // every case, and only the statistic tells the cases apart.
        e.placement.area = 3;
        CGimBottle* bottle = PlaceOne<CGimBottle>(e);
        ASSERT_NE(bottle, nullptr);
        // The test compares the count before and after the shot, so what earlier cases added does
        // not matter.
        const int32_t before = ScoreGetCount(23);
        Shoot(bottle->GetHitColl(), 1.0f, {0.0f, 0.0f, 0.0f, 1.0f},
              c.shooter != nullptr ? c.shooter->GetHandle() : kNoShooter);
        Frame();
        EXPECT_EQ(bottle->GetState(), 2);
        EXPECT_EQ(ScoreGetCount(23) - before, c.counted);
        bottle->RequestBreak();
        Frame();
    }
}

TEST_F(TablewareTest, AChairBreaksWithACrashWhenShotDownAndSilentlyWhenTouched) {
    struct Case {
        const char* what;
        bool contact;
        float damage;
        bool broken;
        std::vector<uint32_t> cues;
    };
    // The chair has 5 hit points: a shot of 5 leaves 0 and breaks it, a shot of 2 leaves 3 and
    // does not. The contact carries no damage at all and still breaks it.
    const Case cases[] = {
        {"shot down", false, 5.0f, true, {GimCue(2, 30005)}},
        {"shot, hit points left", false, 2.0f, false, {}},
        {"touched, with hit points left", true, 0.0f, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimChair* chair = PlaceAt<CGimChair>("CGimChair", {5, 1});
        ASSERT_NE(chair, nullptr);
        ASSERT_NE(chair->GetWallColl(), nullptr);
        ASSERT_EQ(chair->GetBrokenModel(), DataBank_GetObject(472, 8));
        if (c.contact)
            Touch(*chair->GetPosition(), 5.0f, c.damage);
        else
            Shoot(chair->GetHitColl(), c.damage);
        Frame();
        EXPECT_EQ(chair->IsVisible(), c.broken ? 0 : 1);
        EXPECT_EQ(Children<TGimDebrisTask>(chair).size(), c.broken ? 1u : 0u);
        // Checks both directions: the wall collider is gone when the chair broke and still there
        // when it did not.
        EXPECT_EQ(chair->GetWallColl() == nullptr, c.broken);
        if (c.contact) {
            // A contact empties the hit points outright instead of subtracting its damage, which
            // is 0 here.
            EXPECT_EQ(chair->GetHp(), 0);
        }
        // The whole list is compared, so an empty one demands silence and the crash must be the
        // only cue.
        EXPECT_EQ(LastCues(), c.cues);
        chair->RequestBreak();
        Frame();
    }
}

// Tableware without parameters is still created, but it stays in phase 0, hidden and without a hit
// collider. Code that finds such an object must not expect a collider on it.
TEST_F(TablewareTest, PlacedTablewareWithoutItsParameterBlockStaysInert) {
    for (const char* name : {"CGimBottle", "CGimDish", "CGimChair"}) {
        SCOPED_TRACE(name);
        CGimTableware* t = PlaceAt<CGimTableware>(name, {});
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetPhase(), 0);
        EXPECT_EQ(t->IsVisible(), 0);
        EXPECT_EQ(t->GetHitColl(), nullptr);
        t->RequestBreak();
        Frame();
    }
    // This bottle does have its parameters, so only the variant can be the reason for the refusal.
    // Variant 10 is still accepted in the statistic test; 11 is not.
    CGimBottle* wrong = PlaceAt<CGimBottle>("CGimBottle", {1, 11});
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->GetHitColl(), nullptr) << "a variant outside the rows is refused";
}

}  // namespace
