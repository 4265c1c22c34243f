// The desert pump over the sample desert bank: damage stages, the smoke, the
// explosion with its wreck, blast and cues, and the hide point it fills in.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/pump/gim_pump.h"
#include "tests/game/gimmick/cover_fixture.h"

namespace {

// Wounds a pump step by step and checks the model, smoke and cues after each hit, then looks
// closely at the explosion and at how the hide point is filled in. Pump builds the entity with its
// hit points, blast damage and hide record, while Stage and Smokes turn the drawn object and the
// child effect tasks into plain numbers to compare. A hit is queued first and takes effect in the
// following Frame, so results are read only after it. The explosion replaces the model with the
// wreck, lets the smoke go and adds a blast task as a child of the pump.
constexpr uint32_t kPumpHit = CGimPump::kCueHit, kPumpBoom = CGimPump::kCueExplode;

class PumpTest : public CoverTest {
protected:
    CGimPump* Pump(int32_t hp, float hideX = 0.0f) {
        GimEntityDesc e = Entity("CGimPump", {hp});
        e.placement.blastDamage = 30;
        e.hide.hideType = 13;
        e.hide.hidePoint[0] = hideX;
        return PlaceOne<CGimPump>(e);
    }
    static int Smokes(const CGimPump* p) {
        int n = 0;
        // The comparison adds 0 or 1, so only children showing effect 5 of bank 467 are counted,
        // and the explosion's own effects are left out.
        for (TGimEffectTask* t : Children<TGimEffectTask>(p)) n += t->GetBank() == 467 && t->GetNumber() == 5;
        return n;
    }
    // Finds the stage by comparing the drawn object with the bank's: 0 intact, 1 and 2 damaged, 9
    // the wreck. Any other object gives -1, which no case expects.
    static int32_t Stage(const CGimPump* p) {
        for (int32_t object : {0, 1, 2, 9})
            if (p->GetDrawObject() == DataBank_GetObject(467, object)) return object;
        return -1;
    }
};

TEST_F(PumpTest, DamageStagesSmokeAndExplosion) {
    struct Step {
        bool contact;
        float damage;
    };
    struct Case {
        const char* what;
        int32_t hp;
        std::vector<Step> steps;
        std::vector<int32_t> stages;  // the model after each step
        int smokes;
        bool exploded;
        std::vector<std::vector<uint32_t>> cues;
    };
    // A stage changes when one hit carries the life from above a limit to it or below, and one hit
    // moves at most one stage. From 10, a hit of 8 leaves 2: both limits are passed but only stage
    // 1 shows, and the next hit starts below 30 % and so never crosses it. Going 10, 5, 2 crosses
    // the limits in separate hits and reaches stage 2.
    const Case cases[] = {
        {"1 hit point: explodes at once", 1, {{false, 1}}, {9}, 0, true, {{kPumpBoom}}},
        {"above 70 % to below 30 % in one hit: stage 1", 10, {{false, 8}}, {1}, 1, false, {{kPumpHit}}},
        {"a later hit across 30 %: stage 2", 10, {{false, 5}, {false, 3}}, {1, 2}, 1, false, {{kPumpHit}, {kPumpHit}}},
        {"below 30 % without crossing it: no stage 2", 10, {{false, 8}, {false, 1}}, {1, 1}, 1, false,
         {{kPumpHit}, {kPumpHit}}},
        {"a hit down to exactly 70 %: stage 1", 10, {{false, 3}}, {1}, 0, false, {{kPumpHit}}},
        {"then down to exactly 30 %: stage 2", 10, {{false, 3}, {false, 4}}, {1, 2}, 1, false,
         {{kPumpHit}, {kPumpHit}}},
        {"smoke at 2 of 5, once", 5, {{false, 1}, {false, 1}, {false, 1}, {false, 1}}, {0, 1, 1, 2}, 1, false,
         {{kPumpHit}, {kPumpHit}, {kPumpHit}, {kPumpHit}}},
        {"a contact wounds silently", 10, {{true, 4}}, {1}, 0, false, {{}}},
        {"after the explosion a hit only sounds", 2, {{false, 5}, {false, 1}}, {9, 9}, 0, true, {{kPumpBoom}, {kPumpHit}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimPump* pump = Pump(c.hp);
        ASSERT_NE(pump, nullptr);
        ASSERT_EQ(pump->GetPumpState(), 2);
        ASSERT_NE(pump->GetHitColl(), nullptr);
        EXPECT_EQ(Stage(pump), 0);
        // Model and cues are checked after each step, while the smoke count and the explosion are
        // checked once at the end. An explosion therefore expects no smoke, even if earlier hits
        // had started it.
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (c.steps[i].contact)
                Touch(*pump->GetPosition(), 30.0f, c.steps[i].damage);
            else
                Shoot(pump->GetHitColl(), c.steps[i].damage);
            Frame();
            EXPECT_EQ(Stage(pump), c.stages[i]) << "step " << i;
            EXPECT_EQ(LastCues(), c.cues[i]) << "step " << i;
        }
        EXPECT_EQ(Smokes(pump), c.smokes);
        EXPECT_EQ(pump->HasExploded(), c.exploded);
        pump->RequestBreak();
        Frame();
    }
}

TEST_F(PumpTest, TheExplosionLeavesAWreckThatStillGivesCover) {
    CGimPump* pump = Pump(6);
    ASSERT_NE(pump, nullptr);
    const QvVector4 at{4.0f, 12.0f, 95.0f, 1.0f};
    // A hit of 3 out of 6 leaves half the life, which already starts the smoke, so the explosion
    // below has some to stop.
    Shoot(pump->GetHitColl(), 3.0f);
    Frame();
    ASSERT_NE(pump->GetSmoke(), nullptr);
    CHitCollider* intact = pump->GetHitColl();
    Shoot(intact, 9.0f, at);
    Frame();
    ASSERT_TRUE(pump->HasExploded());
    EXPECT_EQ(pump->GetSmoke(), nullptr) << "the smoke is stopped and let go";
    EXPECT_EQ(pump->GetHideType(), 1);
    EXPECT_NE(pump->GetHitColl(), nullptr);
    EXPECT_NE(pump->GetWallColl(), nullptr);
    EXPECT_NE(pump->GetBodyColl(), nullptr);
    // The blast stands where the last bullet struck.
    const std::vector<TGimBlastTask*> blasts = Children<TGimBlastTask>(pump);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->GetCentre()->x, at.x);
    EXPECT_EQ(blasts[0]->GetCentre()->y, at.y);
    EXPECT_EQ(blasts[0]->GetCentre()->z, at.z);
    EXPECT_EQ(blasts[0]->GetRadius(), 21.0f);
    int fire = 0, blastFx = 0;
    // Two effects must come with the blast, exactly one of each: the fire, also matched by the x
    // of the bullet's point, and the blast's own effect from bank 466.
    for (TGimEffectTask* t : Children<TGimEffectTask>(pump)) {
        fire += t->GetBank() == 467 && t->GetNumber() == 0 && t->GetPos().x == at.x;
        blastFx += t->GetBank() == 466 && t->GetNumber() == 18;
    }
    EXPECT_EQ(fire, 1);
    EXPECT_EQ(blastFx, 1);
    // The wreck's motion runs once, from the explosion's frame, to its end
    // frame less one and holds.
    EXPECT_EQ(pump->GetMotionLast(), 29.0f);
    // The first entry is taken after the explosion's frame, when the motion already stands at 1.
    // Entry i is then i + 1 up to entry 28, which holds 29, and the entries after it repeat that
    // value.
    std::vector<float> frames{pump->GetMotionFrame()};
    for (int i = 0; i < 32; ++i) {
        Frame();
        frames.push_back(pump->GetMotionFrame());
    }
    EXPECT_EQ(frames[0], 1.0f);
    EXPECT_EQ(frames[27], 28.0f);
    EXPECT_EQ(frames[28], 29.0f);
    EXPECT_EQ(frames.back(), 29.0f);
    EXPECT_EQ(GimMgrGetCount(), 1) << "still registered";
}

TEST_F(PumpTest, AHidePointStoredAtTheOriginIsPutBesideThePump) {
    for (float hideX : {0.0f, 7.0f}) {
        SCOPED_TRACE(hideX);
        CGimPump* pump = Pump(10, hideX);
        ASSERT_NE(pump, nullptr);
        const QvVector4* hide = pump->GetHidePos();
        float extra = 0.0f;
        // The record is read as bytes at an offset, so the float is copied out rather than reached
        // through a cast pointer.
        std::memcpy(&extra, pump->GetHideRecord() + GIM_HIDE_EXTRA, sizeof extra);
        // A stored x of 0 is replaced by the pump's position plus 0.1 in x and z, and the extra
        // value becomes 2. A stored 7 is kept and the extra value stays 0.
        if (hideX == 0.0f) {
            EXPECT_EQ(hide->x, pump->GetPosition()->x + 0.1f);
            EXPECT_EQ(hide->z, pump->GetPosition()->z + 0.1f);
            EXPECT_EQ(extra, 2.0f);
        } else {
            EXPECT_EQ(hide->x, 7.0f);
            EXPECT_EQ(extra, 0.0f);
        }
        EXPECT_EQ(pump->GetHideType(), 13);
        EXPECT_EQ(pump->GetHp(), 10);
        EXPECT_EQ(pump->GetMaxHp(), 10);
        pump->RequestBreak();
        Frame();
    }
}

TEST_F(PumpTest, APumpWithoutItsHitPointsStaysInert) {
    // The empty parameter list leaves the pump without hit points. It is still created, but stays
    // at state 0 with no hit collider and not visible, so there is nothing to shoot.
    GimEntityDesc e = Entity("CGimPump", {});
    CGimPump* pump = PlaceOne<CGimPump>(e);
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->GetPumpState(), 0);
    EXPECT_EQ(pump->GetHitColl(), nullptr);
    EXPECT_EQ(pump->IsVisible(), 0);
}

}  // namespace
