// Damage: one table of hit sets (deciding hit, frame damage, life, request),
// the recording filters, stagger levels, flinch, wounds, combo and the
// statistics counters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/stage/zoom/zoom_ctrl.h"
#include "tests/support/zoom_ctrl_scope.h"
#include "tests/game/fighter/damage/zp_damage_fixture.h"

namespace {

using namespace DamageFixture;
using namespace ZpAction;

// One recorded hit of a table row, as DamageZp::Hit takes it. When the last field is false the
// attacker handle passed is 0, so no attacking character takes part in the decision.
struct HitSpec {
    int32_t type;
    float value;
    int32_t part;
    bool zoomedAttacker;  // by a character whose situation is 2
};

// The first state queued for a numbered request. A request without a queue gives -1 and not 0,
// since 0 in the table means that no state is asked for.
int32_t FirstOf(int32_t request) { return QueuedStates(request) != nullptr ? QueuedStates(request)[0] : -1; }

// Each row runs one frame by hand: record the hits, let DamageUpdate pick the deciding hit and
// charge the life, then let InterruptCheck ask for a state. Frame damage is the sum of the hit
// values times the scale of the winning reaction. With hits of 2 and 3 won by reaction 5, whose
// scale is 2, that is 5 x 2 / 1 = 10; with two plain shots of the same values it is 5.
TEST_F(DamageTest, HitSetsDecideReactionDamageAndRequest) {
    struct Case {
        const char* what;
        int32_t state;  // entered after the reset; 0: BaseWait
        int32_t life;
        bool fallOnHit;
        int32_t damageRequest;
        std::vector<HitSpec> hits;
        // The deciding field is an index into hits, while damage is the total for the frame. In
        // the first stagger row the sixth hit of 2 takes the sum to 12, past the limit of 10, so
        // index 5 decides and the damage is 12.
        int32_t reaction, deciding, damage, requested;  // requested: the state asked for, 0 none
    } const cases[] = {
        {"two shots tie: the earlier decides, a flinch", 0, 100, false, 0, {{1, 2.0f, 3, false}, {1, 3.0f, 4, false}},
         1, 0, 5, 0},
        {"the higher code decides; sum x its scale / word 4", 0, 100, false, 0, {{1, 2.0f, 3, false}, {8, 3.0f, 4, false}},
         5, 1, 10, FirstOf(20)},
        {"0.2 still costs 1", 0, 100, false, 0, {{1, 0.2f, 3, false}}, 1, 0, 1, 0},
        {"fall on hit, head shots: 1000 a hit, LoseFall", 0, 100, true, 0, {{1, 1.0f, 2, true}, {1, 1.0f, 2, true}},
         6, 0, 2000, LoseFall},
        {"a head shot: HeadShot", 0, 100, false, 0, {{1, 1.0f, 2, true}}, 6, 0, 1, HeadShot},
        {"a lethal head shot", 0, 1, false, 0, {{1, 1.0f, 2, true}}, 6, 0, 1, HeadShot},
        {"a lethal code 0 hit: LoseNormal, no flinch", JumpAttack, 1, false, 0, {{1, 1.0f, 3, false}}, 0, 0, 1,
         LoseNormal},
        {"on a crane any hit makes the damage request", CraneDefense, 100, false, 38, {{8, 1.0f, 3, false}}, 5, 0, 2,
         CraneDamage},
        {"a heavy hit blows off", 0, 100, false, 0, {{3, 4.0f, 3, false}}, 8, 0, 4, FirstOf(18)},
        {"a lethal heavy hit", 0, 4, false, 0, {{3, 4.0f, 3, false}}, 8, 0, 4, GoOffStart},
        {"the stagger gauge fills: reaction 4 in BaseWait", 0, 100, false, 0,
         {{1, 2.0f, 3, false}, {1, 2.0f, 3, false}, {1, 2.0f, 3, false}, {1, 2.0f, 3, false}, {1, 2.0f, 3, false},
          {1, 2.0f, 3, false}},
         4, 5, 12, MoveDamage},
        {"reaction 4 in BaseAppear", BaseAppear, 100, false, 0,
         {{1, 6.0f, 3, false}, {1, 6.0f, 3, false}}, 4, 1, 12, BaseDamage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The helper also runs the block's exchange, so the row's life is in force before
        // DamageUpdate subtracts from it.
        SetLife(1, c.life);
        DamageZp* zp = MakeAt();
        if (c.state != 0) zp->Enter(c.state);
        zp->SetFallOnHit(c.fallOnHit ? 1 : 0);
        zp->SetRequestNumbers(12, c.damageRequest);
        // The attacker stands in slot 2 with its situation forced to 2. It must exist before the
        // hits are recorded, because AddHit is given its handle, and only rows with the zoomed
        // flag pass it.
        DamageZp* attacker = MakeAt(2, 2);
        attacker->situation = 2;
        for (const HitSpec& h : c.hits) zp->Hit(h.type, h.value, h.part, h.zoomedAttacker ? attacker->GetHandle() : 0);
        zp->DamageUpdate();
        const CZpDamageResult& r = *zp->GetDamageArray();
        EXPECT_EQ(r.reaction, c.reaction);
        // The result keeps the deciding hit's own value and part here, apart from the scaled sum
        // in frameDamage. In the second row these are 3 and 10.
        EXPECT_FLOAT_EQ(r.damage, c.hits[static_cast<size_t>(c.deciding)].value);
        EXPECT_EQ(r.part, c.hits[static_cast<size_t>(c.deciding)].part);
        EXPECT_EQ(r.frameDamage, c.damage);
        // Life stops at 0 and does not go negative: the fall row takes 2000 from 100.
        EXPECT_EQ(LifeBullet::GetSentLife(1), c.fallOnHit ? 0 : std::max(c.life - c.damage, 0));
        const int ended = zp->InterruptCheck();
        EXPECT_EQ(ended, c.requested != 0 ? 1 : 0);
        EXPECT_EQ(zp->Requested(), c.requested);
        // A row that asks for no state must show the flinch instead, which starts its timer at 10.
        if (c.requested == 0) {
            EXPECT_FLOAT_EQ(zp->GetFlinchTimer(), 10.0f) << "not targetable";
        }
        // Both characters are removed before the next row makes new ones in slots 1 and 2.
        zp->Kill();
        attacker->Kill();
        m_system->DeleteKilled();
    }
}

// The filters act while a hit is being recorded, so the count can be read without running
// DamageUpdate. What is refused depends on the state the character is in at that moment.
TEST_F(DamageTest, FiltersKeepSomeHitsOut) {
    DamageZp* zp = MakeAt();
    zp->Enter(GoOffStart);
    zp->Hit(16, 1.0f);
    EXPECT_EQ(zp->GetHitCount(), 0) << "type 16 in GoOffStart";
    zp->Enter(GoOffDown);  // blown off
    for (int32_t type : {3, 16, 5, 8}) zp->Hit(type, 1.0f);
    EXPECT_EQ(zp->GetHitCount(), 0) << "heavy and light hits when blown off";
    zp->Hit(1, 1.0f);
    EXPECT_EQ(zp->GetHitCount(), 1) << "a shot still counts";
    // One hit is already held, so 41 are offered in all. The record keeps 32 and drops the rest.
    for (int i = 0; i < 40; ++i) zp->Hit(1, 1.0f);
    EXPECT_EQ(zp->GetHitCount(), 32);
    zp->ClearHits();
    EXPECT_EQ(zp->GetHitCount(), 0);
}

TEST_F(DamageTest, RecordHoldsZoneDirectionAndAttacker) {
    DamageZp* zp = MakeAt();
    DamageZp* attacker = MakeAt(2, 2);
    attacker->situation = 3;
    const QvVector4 origin{3.0f, 0, 4.0f, 1.0f}, at{0, 0, 0, 1.0f};
    // AddHit is called directly because Hit has a fixed origin straight ahead. From the hit point
    // to the origin is (3, 0, 4), of length 5, so the stored unit direction is (0.6, 0, 0.8).
    zp->AddHit(2, 7, 1.5f, attacker->GetHandle(), &origin, &at);
    const CZpHitRecord& r = *zp->GetHitRecord(0);
    EXPECT_EQ(r.zone, 7);
    EXPECT_FLOAT_EQ(r.direction[0], 0.6f);
    EXPECT_FLOAT_EQ(r.direction[2], 0.8f);
    EXPECT_FLOAT_EQ(r.origin[2], 4.0f);
    EXPECT_EQ(r.attackerSituation, 3);
    EXPECT_EQ(r.attackerHandle, attacker->GetHandle());
}

// Record 1 differs from record 0 only in its divisor of 0. The frame damage must end at 32767, the
// largest signed 16-bit value, and the life at 0.
TEST_F(DamageTest, DamageBeyondTheLifeRangeIsClamped) {
    DamageZp* zp = MakeAt(1, 1, 12, 1);  // word 4 = 0
    zp->Hit(1, 1.0f, 3);
    zp->DamageUpdate();
    EXPECT_EQ(zp->GetDamageArray()->frameDamage, 32767);
    EXPECT_EQ(LifeBullet::GetSentLife(1), 0);
}

TEST_F(DamageTest, HitsRecordedAfterTheDamageStepWaitForTheNextFrame) {
    DamageZp* zp = MakeAt();
    zp->Hit(1, 2.0f, 3);
    zp->DamageUpdate();
    zp->Hit(1, 5.0f, 4);  // a gimmick's hit later in the frame
    // Finishing drops the hits that DamageUpdate has already used and moves later ones to the
    // front, so the hit of 5 becomes record 0. The frame's result is cleared as well, and the next
    // update charges 5 and not 7.
    zp->FinishHits();
    ASSERT_EQ(zp->GetHitCount(), 1);
    EXPECT_FLOAT_EQ(zp->GetHitRecord(0)->damage, 5.0f);
    EXPECT_EQ(zp->GetDamageArray()->hitType, 0);
    zp->DamageUpdate();
    EXPECT_EQ(zp->GetDamageArray()->frameDamage, 5);
    zp->FinishHits();
    EXPECT_EQ(zp->GetHitCount(), 0);
}

TEST_F(DamageTest, StaggerLevelsChangeAtTenFortyAndSeventyPercent) {
    DamageZp* zp = MakeAt();
    // The limit is 10 and 0.5 decays in the frame.
    const struct {
        float gauge;
        int32_t level;
    } cases[] = {{1.5f, 0}, {1.6f, 1}, {4.5f, 1}, {4.6f, 2}, {7.5f, 2}, {7.6f, 3}, {0.2f, 0}};
    // One character serves for all rows, so the last one also shows the level dropping from 3 to 0
    // in a single update. Its gauge of 0.2 is less than the decay and stops at 0.
    for (const auto& c : cases) {
        zp->SetStagger(c.gauge);
        zp->DamageUpdate();
        EXPECT_EQ(zp->GetStaggerLevel(), c.level) << c.gauge;
        EXPECT_NEAR(zp->GetStagger(), std::fmax(c.gauge - 0.5f, 0.0f), 1e-5f);
    }
    zp->Enter(GoOffDown);
    zp->SetStagger(5.0f);
    zp->DamageUpdate();
    EXPECT_EQ(zp->GetStagger(), 0.0f) << "nothing while blown off";
}

// Each update takes 1 from the timer of 10. The weight is full after five updates, and after ten
// it has lost a single step of 0.05.
TEST_F(DamageTest, FlinchWeightGrowsThenFades) {
    DamageZp* zp = MakeAt();
    zp->Hit(1, 1.0f, 3);
    zp->DamageUpdate();
    EXPECT_EQ(zp->InterruptCheck(), 0);
    EXPECT_FLOAT_EQ(zp->GetFlinchTimer(), 10.0f);
    for (int i = 0; i < 5; ++i) zp->DamageUpdate();
    EXPECT_FLOAT_EQ(zp->GetFlinchTimer(), 5.0f);
    EXPECT_NEAR(zp->GetFlinchWeight(), 1.0f, 1e-5f);
    for (int i = 0; i < 5; ++i) zp->DamageUpdate();
    EXPECT_EQ(zp->GetFlinchTimer(), 0.0f);
    EXPECT_NEAR(zp->GetFlinchWeight(), 0.95f, 1e-5f) << "the timer ran out in the last frame";
    zp->SetStartOver(0);  // cannot flinch: the overlay stops at once
    zp->DamageUpdate();
    EXPECT_EQ(zp->GetFlinchWeight(), 0.0f);
}

TEST_F(DamageTest, WoundsComboAndFace) {
    DamageZp* zp = MakeAt(0, 0);
    // Damage to a zone adds up over frames: 20 + 15 + 20 = 55 in zone 5, which is wound level 2.
    // Finishing after each update makes these three separate frames.
    for (float value : {20.0f, 15.0f, 20.0f}) {
        zp->Hit(1, value, 5);
        zp->DamageUpdate();
        zp->FinishHits();
    }
    EXPECT_EQ(zp->GetZoneDamage(5), 55);
    EXPECT_EQ(zp->GetWoundLevel(5), 2);
    EXPECT_EQ(zp->GetFaceMotionNo(), 1);
    EXPECT_EQ(zp->GetComboCount(), 3);
    EXPECT_EQ(ScoreGetCount(0), 3) << "the side's maximum combo";
    // After 31 ticks without a hit the running combo is back to 0, but the side's maximum of 3
    // stays.
    for (int i = 0; i < 31; ++i) zp->TickTimer();
    EXPECT_EQ(zp->GetComboCount(), 0);
    EXPECT_EQ(ScoreGetCount(0), 3);
}

TEST_F(DamageTest, StatisticsCountBySideAndSlot) {
    DamageZp* side0 = MakeAt(0, 0);
    DamageZp* side1 = MakeAt(1, 1);
    for (int32_t type : {3, 14, 6, 16, 8, 9}) side0->Hit(type, 1.0f);
    for (int32_t type : {14, 8, 9, 6}) side1->Hit(type, 1.0f);
    const struct {
        int32_t counter, count;
    } expected[] = {{3, 4}, {4, 2}, {5, 0}, {6, 1}, {7, 1}, {8, 0}, {9, 1}, {10, 2}, {11, 1}};
    // These counters move as soon as a hit is recorded; no DamageUpdate has run yet.
    for (const auto& e : expected) EXPECT_EQ(ScoreGetCount(e.counter), e.count) << e.counter;

    // Lethal frames by the hit character's slot.
    DamageZp* zoomed = MakeAt(2, 2);
    zoomed->situation = 2;
    // With a life of 1, the next hit of 1 is lethal, which the following counters need.
    SetLife(1, 1);
    // The four earlier hits are dropped so that the head shot alone decides the lethal frame.
    side1->ClearHits();
    side1->Hit(1, 1.0f, 2, zoomed->GetHandle());
    side1->DamageUpdate();
    EXPECT_EQ(ScoreGetCount(18), 1) << "head shot";
    EXPECT_EQ(ScoreGetCount(14), 1) << "an aiming attacker";
    SetLife(2, 1);
    zoomed->Hit(12, 1.0f, 3);
    zoomed->DamageUpdate();
    EXPECT_EQ(ScoreGetCount(13), 1) << "type 12 on slot 2";
    EXPECT_EQ(ScoreGetCount(19), 0);
}

TEST_F(DamageTest, SituationsAndScales) {
    DamageZp* zp = MakeAt(1, 1);
    const struct {
        int32_t state, situation;
    } cases[] = {{0, 0}, {CounterAttack, 4}, {JumpAttack, 1}, {SlideLoop, 1}};
    for (const auto& c : cases) {
        if (c.state != 0) zp->Enter(c.state);
        EXPECT_EQ(zp->GetSituation(), c.situation) << c.state;
    }
    ZoomCtrlScope zoom;
    // The character is still in SlideLoop, which gave 1 above, so an active zoom controller takes
    // precedence over the state.
    zoom.SetZoomActive(1, true);
    EXPECT_EQ(zp->GetSituation(), 5);
    zp->Enter(BaseWait);
    EXPECT_EQ(zp->GetReactionKind(1, 3, 0), 7) << "the zoom controller of the slot is active";
    // Switched off before the remaining checks, as the active controller alone turned the plain
    // shot into kind 7.
    zoom.SetZoomActive(1, false);
    EXPECT_EQ(zp->GetReactionScale(9), 0.0f);
    EXPECT_EQ(zp->GetReactionScale(5), 2.0f);
    EXPECT_EQ(zp->GetReactionScale(12), 1.0f);
    EXPECT_EQ(zp->GetReactionKind(16, 3, 0), 8);
    EXPECT_EQ(zp->GetReactionKind(5, 3, 0), 4) << "type 5, not targetable";
    EXPECT_EQ(zp->GetReactionKind(9, 3, 0), 5) << "a light type";
    // The third argument is the attacker's situation, and 5 is what GetSituation returned above
    // under an active zoom controller.
    EXPECT_EQ(zp->GetReactionKind(1, 3, 5), 4) << "attacker zoomed in by its controller";
    // From here the state of the character being hit decides: the same shot gives 3 in
    // CounterDefense and 2 in JumpDefense.
    zp->Enter(CounterDefense);
    EXPECT_EQ(zp->GetReactionKind(1, 3, 0), 3);
    zp->Enter(JumpDefense);
    EXPECT_EQ(zp->GetReactionKind(1, 3, 0), 2);
    zp->Enter(GoOffDown);
    // The same zone and attacker situation gave reaction 6 in the table of hit sets; a blown-off
    // character gets 9, whose scale is 0.
    EXPECT_EQ(zp->GetReactionKind(1, 2, 2), 9);
    EXPECT_FALSE(zp->IsHeadZone(2)) << "blown off";
}

}  // namespace

namespace {

// Hits taken while damaged count up the damage count; the remaining count
// the zoom camera reads is 1 + that count / the damage-count unit.
TEST_F(DamageTest, TheRemainingCountFollowsTheDamageCount) {
    SetLife(1, 100);
    DamageZp* zp = MakeAt();
    zp->Enter(MoveDamage);
    ASSERT_TRUE(zp->IsDamaged());
    EXPECT_EQ(zp->GetRemainCount(), 0.0f) << "no count yet";
    const CsdRecord* csd = zp->GetCsdRecord();
    ASSERT_NE(csd, nullptr);
    // The unit is the divisor in the last check, so it must not be 0.
    ASSERT_GT(csd->damageCountUnit, 0.0f);
    zp->Hit(1, 2.0f, 3, 0);
    zp->Hit(1, 3.0f, 3, 0);
    zp->DamageUpdate();
    ASSERT_GT(zp->GetDamageCount(), 0.0f);
    // The expected value is built from the count itself, so the test does not fix how much a hit
    // adds. With the fixture's unit of 10, a count of 5 would read 1.5.
    EXPECT_FLOAT_EQ(zp->GetRemainCount(), 1.0f + zp->GetDamageCount() / csd->damageCountUnit);
}

}  // namespace
