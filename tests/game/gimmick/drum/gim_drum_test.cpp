// The drum over the test warehouse bank and the sample morph bank: the dent
// by life, contacts that never burst, the burst with its debris, fire,
// blast and linked hiding place, and in the rolling-drum scenes the
// dispenser and its rolling drums.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/rank/rank.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/drum/gim_drum.h"
#include "game/gimmick/drum/gim_drum_roller.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/gimmick/warehouse_fixture.h"

namespace {

// Both cue numbers come from the drum class, so the expectations below follow it if the values
// change.
constexpr uint32_t kShot = CGimDrum::kCueShot, kBurst = CGimDrum::kCueBurst;

// Tests place a drum with Drum(), hit it with Shoot() or Touch(), and run Frame() before they look
// at the result. A test that goes on to another drum must call Drop() first, because Rollers() and
// the manager's count read the whole list and would still find the last case's gimmicks.
class DrumTest : public WarehouseTest {
protected:
    // The rank level is reset here so that a level set by one test, such as 15, does not carry
    // over into the next.
    void TearDown() override {
        RankSetLevel(-1);
        WarehouseTest::TearDown();
    }
    // The life is the entity's one parameter word, while the blast damage belongs to the placement
    // record. The result can be null when placing fails, so callers assert it before use.
    CGimDrum* Drum(int32_t life, int32_t blastDamage = 30) {
        GimEntityDesc e = Entity("CGimDrum", {life});
        e.placement.blastDamage = blastDamage;
        e.placement.pos[2] = 0.0f;
        return PlaceOne<CGimDrum>(e);
    }
    // The game timer at the remaining seconds of a 60-second limit, running.
    void Remaining(float seconds) {
        GameTimerSetLimit(60.0f);
        GameTimerStart();
        // The elapsed time counts frames at 60 a second: 24.5 seconds left gives (60 - 24.5) * 60
        // = 2130. It is written last so that neither setting the limit nor starting the timer can
        // overwrite it.
        m_timer->m_elapsed = (60.0f - seconds) * 60.0f;
    }
    // The rollers come out in the manager's list order, which lets a test compare their kinds by
    // index.
    static std::vector<CGimDrumRoller*> Rollers() {
        std::vector<CGimDrumRoller*> out;
        for (int32_t i = 0; i < GimMgrGetCount(); ++i)
            if (auto* r = dynamic_cast<CGimDrumRoller*>(GimMgrGetAt(i))) out.push_back(r);
        return out;
    }
    // Out of the manager's list and killed with its children (a drum keeps
    // its task through the break pass).
    void Drop(CGimDrum* drum) {
        // Rollers are children of the drum but are registered in their own right, so each list
        // must lose them as well as the drum. An entry left behind would point to a task that the
        // kill below takes away.
        for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) {
            for (MlTask* t = drum->GetFirstChild(); t != nullptr; t = t->GetNext())
                if (auto* g = dynamic_cast<CGimBase*>(t)) GimMgrGet()->GetList(k).Remove(g);
            GimMgrGet()->GetList(k).Remove(drum);
        }
        drum->Kill();
        GameTimerStop();
        // The kill takes effect in a frame, so one is run before the caller places its next drum.
        Frame();
    }
    // Only addresses are compared and g is never read, so this may be asked about a gimmick that
    // has already been deleted.
    static bool Registered(const CGimBase* g) {
        for (int32_t i = 0; i < GimMgrGetCount(); ++i)
            if (GimMgrGetAt(i) == g) return true;
        return false;
    }
    // Takes the cues grouped by frame and counts every occurrence, so a cue that sounds twice in
    // one frame adds 2.
    static int Count(const std::vector<std::vector<uint32_t>>& frames, uint32_t cue) {
        int n = 0;
        for (const auto& f : frames)
            for (uint32_t c : f) n += c == cue;
        return n;
    }
};

TEST_F(DrumTest, TheDentFollowsTheLifeLeft) {
    struct Case {
        int32_t life;
        float damage;
        float weight;
    };
    // The weight is the damage taken over the full life: 5 of 10 gives 0.5 and 3 of 4 gives 0.75.
    // These fractions are exact in binary, so the weights can be compared with EXPECT_EQ. The
    // first case fires no shot and must stay undented.
    for (const Case& c : {Case{10, 0.0f, 0.0f}, Case{10, 5.0f, 0.5f}, Case{4, 3.0f, 0.75f}}) {
        SCOPED_TRACE(c.damage);
        CGimDrum* drum = Drum(c.life);
        ASSERT_NE(drum, nullptr);
        ASSERT_TRUE(drum->UsesMorph());
        ASSERT_NE(drum->GetMorph(), nullptr);
        ASSERT_EQ(drum->GetMorph()->GetTargetCount(), 1);
        EXPECT_EQ(drum->GetDrawObject()->GetModel(), DataBank_GetObject(476, 0)->GetModel());
        if (c.damage > 0.0f) Shoot(drum->GetHitColl(), c.damage);
        Frame();
        EXPECT_EQ(drum->GetMorph()->GetWeight(0), c.weight);
        Drop(drum);
    }
}

TEST_F(DrumTest, ABodyContactNeverBurstsADrumThatKeepsLife) {
    CGimDrum* drum = Drum(3);
    ASSERT_NE(drum, nullptr);
    Touch(*drum->GetPosition(), 10.0f, 2.0f);
    Frame();
    // The contact takes 2 of the 3 life points, which leaves the drum alive with 1.
    EXPECT_EQ(drum->GetHp(), 1);
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{}) << "no shot cue for a contact";
    EXPECT_TRUE(Children<TGimBlastTask>(drum).empty());
    EXPECT_TRUE(drum->IsActive());
    // With life at 1, half a point must not burst the drum but still gives the shot cue. The full
    // point that follows brings the life to 0, and the burst cue then sounds in place of the shot
    // cue.
    Shoot(drum->GetHitColl(), 0.5f);
    Frame();
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{kShot}) << "a shot that takes nothing still sounds";
    Shoot(drum->GetHitColl(), 1.0f);
    Frame();
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{kBurst});
    EXPECT_EQ(Children<TGimBlastTask>(drum).size(), 1u);
}

TEST_F(DrumTest, TheBurstDropsTheLinkedHidingPlaceAndBurnsOut) {
    CGimDrum* drum = Drum(2, 25);
    ASSERT_NE(drum, nullptr);
    EXPECT_TRUE(drum->IsHitCounted());
    EXPECT_EQ(drum->GetRadius(), 3.4675f);
    EXPECT_EQ(drum->GetHideType(), 1);
    EXPECT_EQ(drum->KeepsTask(), 1);
    EXPECT_TRUE(drum->CanHoldHide());
    // The hiding place hangs from the root and not from the drum, so the attached link is the one
    // tie between them. It is made active first, so that finding it inactive later shows the
    // burst's doing.
    auto* hide = new CGimBase(m_root);
    hide->SetActive(1);
    drum->SetAttachedHide(hide);
    // The hit point's height of 6 is checked again on the blast's centre, which shows that the
    // blast takes its height from the shot.
    const QvVector4 at{1.0f, 6.0f, 4.0f, 1.0f};
    Shoot(drum->GetHitColl(), 5.0f, at);
    Frame();
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{kBurst});
    EXPECT_FALSE(hide->IsActive());
    EXPECT_FALSE(drum->IsActive());
    EXPECT_EQ(drum->GetHitColl(), nullptr);
    EXPECT_EQ(drum->GetBodyColl(), nullptr);
    EXPECT_EQ(drum->GetWallColl(), nullptr);
    EXPECT_EQ(Children<TGimDebrisTask>(drum).size(), 1u);
    int fire = 0;
    // The fire is told apart by bank and number, since the drum may have other effect tasks among
    // its children.
    for (TGimEffectTask* t : Children<TGimEffectTask>(drum)) fire += t->GetBank() == 466 && t->GetNumber() == 18;
    EXPECT_EQ(fire, 1);
    const std::vector<TGimBlastTask*> blasts = Children<TGimBlastTask>(drum);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->GetRadius(), 21.0f);
    EXPECT_EQ(blasts[0]->GetCentre()->y, at.y);
    EXPECT_EQ(drum->GetState(), 2);
    // Burning for 360 frames in all, then burnt out; the drum stays.
    Frames(358);
    // The burst frame and the 358 after it make 359, so the drum must still burn here; the next
    // frame is the 360th and ends it.
    EXPECT_EQ(drum->GetState(), 2);
    Frame();
    EXPECT_EQ(drum->GetState(), 3);
    EXPECT_EQ(GimMgrGetCount(), 1);
}

TEST_F(DrumTest, InTheRollingDrumScenesTheDrumOnlyDispenses) {
    // Scene 1 is the counter-case: there the same entity becomes an ordinary drum with a draw
    // object and a hit collider, while in 34 and 49 it has neither.
    for (int32_t scene : {34, 49, 1}) {
        SCOPED_TRACE(scene);
        // The scene number has to be set before the drum is placed, because its state is checked
        // without running another frame.
        SetSceneNo(scene);
        CGimDrum* drum = Drum(10);
        ASSERT_NE(drum, nullptr);
        const bool dispenses = scene != 1;
        EXPECT_EQ(drum->GetDrumState(), dispenses ? 10 : 2);
        EXPECT_EQ(drum->GetDrawObject() == nullptr, dispenses);
        EXPECT_EQ(drum->GetHitColl() == nullptr, dispenses);
        EXPECT_EQ(drum->IsReady(), 1);
        Drop(drum);
    }
}

TEST_F(DrumTest, OneRollerPerFrameInTheRankTablesOrder) {
    struct Case {
        int32_t level;
        std::vector<int32_t> kinds;
    };
    for (const Case& c : {Case{0, {8, 9}}, Case{15, {0, 9}}}) {
        SCOPED_TRACE(c.level);
        // Level and scene are set ahead of the drum, whose dispenser must already hold its ten
        // entries right after placing.
        RankSetLevel(c.level);
        SetSceneNo(34);
        CGimDrum* drum = Drum(10);
        ASSERT_NE(drum, nullptr);
        ASSERT_EQ(drum->GetDispenser().GetCount(), 10);
        Remaining(40.0f);
        // 40 seconds left is still above the first threshold of 30, so nothing may be sent yet.
        Frame();
        EXPECT_TRUE(Rollers().empty());
        // Two thresholds (30 and 29 seconds) passed at once.
        Remaining(24.5f);
        Frame();
        // Two entries are due but one frame sends one roller. The second frame sends the other,
        // and the third finds nothing more due, so the total stays at 2.
        EXPECT_EQ(Rollers().size(), 1u);
        Frame();
        Frame();
        const std::vector<CGimDrumRoller*> rollers = Rollers();
        ASSERT_EQ(rollers.size(), 2u);
        for (size_t i = 0; i < rollers.size(); ++i) {
            EXPECT_EQ(rollers[i]->GetKind(), c.kinds[i]);
            EXPECT_EQ(rollers[i]->GetParent(), drum);
            EXPECT_EQ(rollers[i]->GetType(), GIM_TYPE_DRUM_SECOND);
        }
        // The index names the next entry to send, so it equals the number of rollers sent so far.
        EXPECT_EQ(drum->GetDispenser().GetIndex(), 2);
        Drop(drum);
    }
}

TEST_F(DrumTest, AnInvalidKindCodeHoldsTheTimetable) {
    SetSceneNo(34);
    CGimDrum* drum = Drum(10);
    ASSERT_NE(drum, nullptr);
    // Code 103 is one past the last valid kind, while 85 would be kind 3. With 10 seconds left
    // both are due, so an index still at 0 shows that the bad entry blocks the good one behind it
    // and is not skipped.
    static const GimDrumSpawn table[] = {{30, 82 + 21}, {29, 82 + 3}, {-1, 0}};
    drum->GetDispenser().SetTable(table, 2);
    Remaining(10.0f);
    Frames(3);
    EXPECT_EQ(drum->GetDispenser().GetIndex(), 0);
    EXPECT_TRUE(Rollers().empty());
    // Codes 82 to 102 map to kinds 0 to 20 by subtracting 82; a code on either side of that range
    // gives -1.
    EXPECT_EQ(GimDrumKindOfCode(81), -1);
    EXPECT_EQ(GimDrumKindOfCode(82), 0);
    EXPECT_EQ(GimDrumKindOfCode(102), 20);
    EXPECT_EQ(GimDrumKindOfCode(103), -1);
}

TEST_F(DrumTest, AStageWithoutDrumResourcesIsRefused) {
    ASSERT_EQ(PlayerSync::Create(), 1);
    struct Case {
        uint8_t stage;
        bool refused;
    };
    // A refused drum is still created and registered as ready, but it has no stage, hit collider
    // or bank and is not drawn. Stage 8 is the accepted counter-case.
    for (const Case& c : {Case{1, true}, Case{9, true}, Case{8, false}}) {
        SCOPED_TRACE(int(c.stage));
        PlayerSync::WriteStatus(&c.stage, 8, 1, 0);
        CGimDrum* drum = Drum(10);
        ASSERT_NE(drum, nullptr);
        EXPECT_EQ(drum->GetStage() == nullptr, c.refused);
        EXPECT_EQ(drum->IsReady(), 1) << "never waits";
        EXPECT_EQ(drum->GetHitColl() == nullptr, c.refused);
        EXPECT_EQ(drum->IsVisible(), c.refused ? 0 : 1);
        EXPECT_EQ(drum->GetBankNo(), c.refused ? 0 : 475);
        Drop(drum);
    }
    PlayerSync::Destroy();
}

// Rolling drums straight from a dispensing drum, player 0 far off the path
// (x = 1000) or standing at its end (the origin).
TEST_F(DrumTest, RollersExplodeByFrameNearPlayerZeroOrByDamageAndOnlyFinishedOnesLeave) {
    struct Case {
        const char* what;
        int32_t kind;
        bool playerOnPath;
        float shotAt;  // motion frame of a killing shot, or -1
        bool explodes;
        float explodedBy;  // the motion frame it explodes by
        bool removed;
    };
    // Kind 9 appears twice with only player 0's place changed, so the difference between fading
    // out and exploding comes from his nearness alone. Exploded rollers are expected to stay
    // registered.
    const Case cases[] = {
        {"kind 0 explodes at its frame 500", 0, false, -1.0f, true, 501.0f, false},
        {"kind 9 rolls to the end and fades out", 9, false, -1.0f, false, 0.0f, true},
        {"kind 9 explodes next to player 0", 9, true, -1.0f, true, 400.0f, false},
        {"kind 12 explodes when shot", 12, false, 100.0f, true, 101.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSceneNo(34);
        CGimDrum* drum = Drum(10);
        ASSERT_NE(drum, nullptr);
        Player({c.playerOnPath ? 0.0f : 1000.0f, 0.0f, 0.0f, 1.0f});
        // Even 1000 frames at 60 a second take the clock only from 50 to about 33 seconds, above
        // the first threshold of 30, so the dispenser adds no roller of its own.
        Remaining(50.0f);
        const GimDrumRollerRequest request{475, c.kind, 1, 1.0f, SAMPLE_ROLLER_OBJECT, SAMPLE_DRUM_MESH};
        auto* roller = new CGimDrumRoller(drum, &request, -1);
        // A roller made by hand must be registered by hand, or Registered() would report it as
        // removed after the first frame. As the drum's child it is also cleared by Drop().
        CGimmickMgr::Register(roller);
        const size_t before = m_cues.size();
        int frames = 0, fadeFrames = 0;
        float explodedAt = -1.0f;
        bool removed = false;
        for (; frames < 1000; ++frames) {
            // The motion frame is matched exactly, so the shot falls on frame 100 and the roller
            // has until 101 to explode. The collider is checked because an exploded roller has
            // none.
            if (c.shotAt >= 0.0f && roller->GetMotionFrame() == c.shotAt && roller->GetHitColl() != nullptr)
                Shoot(roller->GetHitColl(), 50.0f);
            // This is read before the frame because the frame may delete the roller. Once the
            // check below finds it unregistered, the pointer must not be followed again.
            const bool finished = roller->IsFinished();
            Frame();
            // Removed: the manager has killed it and the frame deleted it.
            if (!Registered(roller)) {
                removed = true;
                break;
            }
            if (finished) ++fadeFrames;
            // Only the first sighting is kept; -1 means that it never exploded.
            if (explodedAt < 0.0f && roller->HasExploded()) explodedAt = roller->GetMotionFrame();
        }
        const std::vector<std::vector<uint32_t>> cues(m_cues.begin() + long(before), m_cues.end());
        if (c.explodes) {
            EXPECT_GE(explodedAt, 0.0f);
            EXPECT_LE(explodedAt, c.explodedBy);
            EXPECT_EQ(Count(cues, CGimDrumRoller::kCueBurst), 1);
            const std::vector<TGimBlastTask*> blasts = Children<TGimBlastTask>(roller);
            // The loop runs on to its limit after an explosion, so the blast task may have ended
            // by now: one or none is accepted.
            EXPECT_LE(blasts.size(), 1u);
            EXPECT_EQ(roller->IsVisible(), 0);
            EXPECT_EQ(roller->GetHitColl(), nullptr);
        } else {
            EXPECT_LT(explodedAt, 0.0f);
        }
        EXPECT_EQ(c.removed, removed) << frames;
        if (removed) {
            // About 100 frames of fading after the motion's end frame.
            EXPECT_GE(fadeFrames, 98);
            EXPECT_LE(fadeFrames, 101);
            EXPECT_EQ(Count(cues, CGimDrumRoller::kCueBounce), 4) << "kind 9 bounces four times";
        }
        Drop(drum);
    }
}

}  // namespace
