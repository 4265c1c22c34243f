// Stage scores: the counters, missions and stages begun, an ordinary stage's
// points with its bonus conditions, the special kinds, the mission result
// with its rank and the 3000 for full points, the grade, and the limits
// outside the data model refused with a message.
#include <gtest/gtest.h>

#include <functional>

#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/score/score_internal.h"
#include "tests/support/test_hide_place.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

// Most tests feed ScoreComputeFacts hand-made facts, which keeps the arithmetic apart from the
// live state that ScoreGatherFacts reads. SetUp opens stage record 0 for scene 2 in mission slot
// 0.
class ScoreTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        ScoreResetStory();
        ScoreSetSlot(0);
        SetSceneNo(2);
        ScoreBeginStage(0);
    }
    // An ordinary stage of a mission that does not close it: no bonus.
    static ScoreStageFacts Ordinary() {
        // flags stays 0: as the tests use it, value 1 marks a special stage and value 2 one that
        // closes the mission, so 3 is both.
        ScoreStageFacts f{};
        f.scene = 2;
        f.limit = 90;
        f.remain = 30;
        f.life = 100;
        f.result = SCENE_RESULT_CLEARED;
        f.bonusCondition[0] = 1;  // time ratio 31 / 90: does not hold
        f.bonusPoints[0] = 10000;
        return f;
    }
    static ScoreStageFacts Special(int32_t missionKind) {
        ScoreStageFacts f{};
        f.scene = 6;
        f.flags = 1;
        f.missionKind = missionKind;
        f.result = SCENE_RESULT_CLEARED;
        return f;
    }
};

// The time left counts one more than remain. 1023 is 3000 / 90 cut to 33 and then multiplied by
// 31; multiplying first would give 1033. The total is 1500 + 1023 + 0 + 10000 = 12523.
TEST_F(ScoreTest, AnOrdinaryStageAddsLifeTimeBonusAndAttemptPoints) {
    ScoreComputeFacts(Ordinary(), 1);
    const SStageScore r = ScoreGetStageRecord(0);
    EXPECT_EQ(r.scene, 2);
    EXPECT_EQ(r.ordinal, 1);
    EXPECT_EQ(r.lifePoints, 1500);
    EXPECT_EQ(r.timePoints, 1023);  // 33 x 31
    EXPECT_EQ(r.bonusAchieved, 0);
    EXPECT_EQ(r.bonusPoints, 0);
    EXPECT_EQ(r.attempt, 1);
    EXPECT_EQ(r.attemptPoints, 10000);
    EXPECT_EQ(r.total, 12523);

    const struct {
        int32_t attempt, points;
    } attempts[] = {{0, 10000}, {2, 5000}, {3, 2000}, {4, 0}, {9, 0}, {-1, 0}};
    // Each call overwrites record 0 rather than adding to it, so the attempts can be tried in a
    // row. Attempt 0 scores like the first; 4, 9 and -1 earn nothing.
    for (const auto& a : attempts) {
        ScoreComputeFacts(Ordinary(), a.attempt);
        EXPECT_EQ(ScoreGetStageRecord(0).attemptPoints, a.points) << a.attempt;
    }
}

TEST_F(ScoreTest, BonusPairsAddTheirPointsAndCodesAboveSixtyOneAreIgnored) {
    // Two of the three pairs hold, giving 10000 + 700 = 10700, while bonusAchieved is a flag of 1,
    // not a count. Code 62 lies past the last condition, so its 999999 points are left out.
    ScoreStageFacts f = Ordinary();
    f.remain = 59;  // 60 / 90 >= 0.5
    f.bonusCondition[1] = 62;
    f.bonusPoints[1] = 999999;
    f.bonusCondition[2] = 11;  // counter 1 >= 0
    f.bonusPoints[2] = 700;
    ScoreComputeFacts(f, 1);
    SStageScore r = ScoreGetStageRecord(0);
    EXPECT_EQ(r.bonusAchieved, 1);
    EXPECT_EQ(r.bonusPoints, 10700);
    EXPECT_EQ(r.total, r.lifePoints + r.timePoints + 10700 + 10000);
    f.bonusCondition[0] = 0;  // no condition, whatever its points
    f.bonusCondition[2] = 12;
    ScoreComputeFacts(f, 1);
    r = ScoreGetStageRecord(0);
    EXPECT_EQ(r.bonusAchieved, 0);
    EXPECT_EQ(r.bonusPoints, 0);
}

// Each case starts from zero inputs and counters with a character present, then sets what its code
// reads. A case that sets nothing shows the code's answer at zero: 11 and 51 hold, 49 does not.
TEST_F(ScoreTest, BonusConditionsByCode) {
    struct Case {
        int32_t code;
        std::function<void(ScoreBonusInputs&, int32_t*)> set;
        bool holds;
    } cases[] = {
        {1, [](ScoreBonusInputs& in, int32_t*) { in.timeRatio = 0.5f; }, true},
        {1, [](ScoreBonusInputs& in, int32_t*) { in.timeRatio = 0.49f; }, false},
        {2, [](ScoreBonusInputs& in, int32_t*) { in.timeRatio = 0.6f; }, true},
        {3, [](ScoreBonusInputs& in, int32_t*) { in.timeRatio = 0.74f; }, false},
        // 0.35f lies below 0.35 in double precision, 0.75f is 0.75.
        {4, [](ScoreBonusInputs& in, int32_t*) { in.hitRatio = 0.35f; }, false},
        {4, [](ScoreBonusInputs& in, int32_t*) { in.hitRatio = 0.3501f; }, true},
        {5, [](ScoreBonusInputs& in, int32_t*) { in.hitRatio = 0.6f; }, true},
        {7, [](ScoreBonusInputs& in, int32_t*) { in.hitRatio = 0.75f; }, true},
        {7,
         [](ScoreBonusInputs& in, int32_t*) {
             // A full hit ratio does not help without a character: code 7 needs both.
             in.hitRatio = 1.0f;
             in.hasChara = false;
         },
         false},
        {9, [](ScoreBonusInputs& in, int32_t*) { in.lifeRatio = 0.6f; }, true},
        {10, [](ScoreBonusInputs& in, int32_t*) { in.lifeRatio = 0.5f; }, false},
        {11, [](ScoreBonusInputs&, int32_t*) {}, true},
        {14, [](ScoreBonusInputs&, int32_t* c) { c[1] = 2; }, false},
        {14, [](ScoreBonusInputs&, int32_t* c) { c[1] = 3; }, true},
        {41, [](ScoreBonusInputs&, int32_t* c) { c[1] = 30; }, true},
        {42, [](ScoreBonusInputs&, int32_t* c) { c[6] = 1; }, false},
        {43, [](ScoreBonusInputs&, int32_t* c) { c[12] = 1; }, true},
        {48, [](ScoreBonusInputs&, int32_t* c) { c[16] = 1; }, true},
        {49, [](ScoreBonusInputs&, int32_t*) {}, false},
        {49, [](ScoreBonusInputs&, int32_t* c) { c[17] = 2; }, true},
        {50, [](ScoreBonusInputs& in, int32_t*) { in.life2Full = true; }, true},
        {51, [](ScoreBonusInputs&, int32_t*) {}, true},
        {56, [](ScoreBonusInputs&, int32_t* c) { c[4] = 1; }, false},
        {57, [](ScoreBonusInputs&, int32_t* c) { c[20] = 2; }, true},
        {58, [](ScoreBonusInputs&, int32_t* c) { c[21] = 1; }, false},
        {59, [](ScoreBonusInputs&, int32_t* c) { c[22] = 3; }, true},
        {60, [](ScoreBonusInputs&, int32_t* c) { c[23] = 8; }, false},
        {61, [](ScoreBonusInputs&, int32_t* c) { c[23] = 18; }, true},
        {62, [](ScoreBonusInputs&, int32_t*) {}, false},
        {0, [](ScoreBonusInputs&, int32_t*) {}, false},
    };
    for (const Case& c : cases) {
        int32_t counters[SCORE_COUNTERS] = {};
        ScoreBonusInputs in{};
        in.hasChara = true;
        in.counters = counters;
        c.set(in, counters);
        EXPECT_EQ(ScoreBonusHolds(c.code, in), c.holds) << "code " << c.code;
    }
}

// The kind is the mission kind minus 17, so 17 gives 0 and 23 gives 6. The expected points fit
// whole percent of the reference times 100: 1 of 30 is cut to 3 and gives 300, 7 of 20 is 35 and
// gives 3500. A cleared scene adds 20000, a failed one nothing.
TEST_F(ScoreTest, SpecialKindsMeasureTheirValueAgainstTheReference) {
    ScoreAddCount(24, 0);  // counter 24 = 1
    struct Case {
        int32_t missionKind;
        std::function<void(ScoreStageFacts&)> set;
        int32_t kind, reference, measured, points;
    } cases[] = {
        {17, [](ScoreStageFacts&) {}, 0, 30, 1, 300},
        {18, [](ScoreStageFacts& f) { f.elapsed = 10; }, 1, 20, 10, 5000},
        {21, [](ScoreStageFacts& f) { f.carLost = 40; }, 4, 100, 40, 4000},
        {22, [](ScoreStageFacts& f) { f.rivalLost = 75; }, 5, 100, 75, 7500},
        {23, [](ScoreStageFacts& f) { f.elapsed = 7; }, 6, 20, 7, 3500},
        {20, [](ScoreStageFacts&) {}, 3, 10, 0, 0},
    };
    for (const Case& c : cases) {
        ScoreStageFacts f = Special(c.missionKind);
        c.set(f);
        ScoreComputeFacts(f, 1);
        const SMissionTotal t = ScoreGetTotalRecord();
        EXPECT_EQ(t.scene, 6);
        EXPECT_EQ(t.minusOne, -1);
        EXPECT_EQ(t.kind, c.kind) << c.missionKind;
        EXPECT_EQ(t.reference, c.reference) << c.missionKind;
        EXPECT_EQ(t.measured, c.measured) << c.missionKind;
        EXPECT_EQ(t.points, c.points) << c.missionKind;
        EXPECT_EQ(t.bonus, 20000);
        EXPECT_EQ(t.total, c.points + 20000);
    }
    // Kind 0 at its reference: 10000; a failed scene earns no bonus.
    for (int i = 0; i < 29; ++i) ScoreAddCount(24, 0);
    ScoreStageFacts f = Special(17);
    f.result = SCENE_RESULT_FAILED;
    ScoreComputeFacts(f, 1);
    EXPECT_EQ(ScoreGetTotalRecord().points, 10000);
    EXPECT_EQ(ScoreGetTotalRecord().bonus, 0);
    // The stage records are left alone.
    EXPECT_EQ(ScoreGetStageRecord(0).scene, -1);
}

// A fighter whose shots the test records.
struct ShootingZp : CZp {
    using CZp::CZp;
    using CZp::RecordHit;
};

// hasChara needs a character in the manager; the manager alone is not enough. Before a shot is
// recorded the ratio reads 0. Shots with handle -1 count as fired but not as hits, so 2 of 4 gives
// 0.5.
TEST_F(ScoreTest, TheAccuracyIsPlayerZerosOwnCharacters) {
    EXPECT_FALSE(ScoreGatherFacts().hasChara);  // no character manager
    MlTaskSystem tasks;
    auto* root = new MlTask(&tasks);
    CCharaMgr::Create(root);
    EXPECT_FALSE(ScoreGatherFacts().hasChara);
    auto* player = new ShootingZp(root, {2, 0, 0, 0, 1, 0, 0}, MotionSetupRecord{}, nullptr);
    auto* rival = new CZp(root, {2, 0, 1, 1, 2, 0, 0}, MotionSetupRecord{}, nullptr);
    EXPECT_TRUE(ScoreGatherFacts().hasChara);
    EXPECT_EQ(ScoreGatherFacts().hitRatio, 0.0f);
    const QvVector4 at{0.0f, 0.0f, 0.0f, 1.0f};
    player->RecordHit(at, rival->GetHandle());
    player->RecordHit(at, -1);  // scenery
    player->RecordHit(at, -1);
    player->RecordHit(at, rival->GetHandle());
    EXPECT_EQ(ScoreGatherFacts().hitRatio, 0.5f);
}

// The loss is (maximum - left) / maximum in percent: 30 of 50 gives 40. More left than the
// maximum, 80 of 50, is held at 0 instead of -60, and a maximum of 0 counts as all lost, as does
// no car at all.
TEST_F(ScoreTest, TheCarAndTheRivalAreMeasuredAsPercentLost) {
    QvVector4 at{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(ScoreGatherFacts().carLost, 100);  // no car
    {
        TestHidePlace car(0, -1, 0, at, at);
        car.SetType(11);
        car.SetHp(30, 50);
        EXPECT_EQ(ScoreGatherFacts().carLost, 40);
        car.SetHp(80, 50);
        EXPECT_EQ(ScoreGatherFacts().carLost, 0);
        car.SetHp(0, 0);
        EXPECT_EQ(ScoreGatherFacts().carLost, 100);
    }
    EXPECT_EQ(ScoreGatherFacts().rivalLost, 100);  // no life store: nothing left
}

TEST_F(ScoreTest, TheMissionResultIsRankedBeforeTheFullPointsBonus) {
    GameDataSetStatus(GAME_STATUS_CHARACTER, 0);
    // Slot 0 of character 0: 39000 35000 30000 20000 10000 0.
    ScoreStageFacts f = Special(21);
    f.flags = 3;
    f.carLost = 85;  // 8500 + 20000
    f.fullPoints = true;
    ScoreComputeFacts(f, 1);  // record index 0 still empty: total 0
    // 28500 lies between the limits 20000 and 30000, which is rank 3. With the 3000 already in,
    // 31500 would reach rank 2, so the expected 3 shows that the rank is taken first.
    EXPECT_EQ(ScoreGetPair(0).rank, 3);
    EXPECT_EQ(ScoreGetPair(0).score, 28500 + 3000);
    // An ordinary stage closing the mission: its records and the special
    // total, no 3000.
    ScoreComputeFacts(Ordinary(), 1);  // 12523
    // The closing stage opens record 1, so the sum covers both records and the special total left
    // from the first part: 12523 x 2 + 28500 = 53546, above 39000 and so rank 0.
    f = Ordinary();
    f.flags = 2;
    SetSceneNo(3);
    ScoreBeginStage(0);
    ScoreComputeFacts(f, 1);
    EXPECT_EQ(ScoreGetWord(), 1);
    EXPECT_EQ(ScoreGetPair(0).score, 12523 * 2 + 28500);
    EXPECT_EQ(ScoreGetPair(0).rank, 0);
    // The special total is rewritten with the same 28500, not added a second time, so the sum
    // stays as it was.
    f = Special(21);  // mission points not full
    f.flags = 3;
    f.carLost = 85;
    ScoreComputeFacts(f, 1);
    EXPECT_EQ(ScoreGetPair(0).score, 12523 * 2 + 28500);  // not full: no 3000
}

// A score equal to a limit earns its rank, one point less drops a rank: 39000 is rank 0 and 38999
// rank 1. Slots 9 and 10 give rank 0 even for 0 or 1 point. Characters 6 and -1 and slot 11 have
// no limits and give the last rank, 5, even at 99999.
TEST_F(ScoreTest, RanksAndTheGrade) {
    struct Case {
        int32_t character, slot, score, rank;
    } cases[] = {
        {0, 0, 39000, 0}, {0, 0, 38999, 1}, {0, 0, 10000, 4},  {0, 0, 9999, 5},
        {0, 0, -5, 5},    {3, 4, 14900, 1}, {5, 8, 32000, 3},  {2, 9, 0, 0},
        {0, 10, 1, 0},    {6, 0, 99999, 5}, {0, 11, 99999, 5}, {-1, 0, 99999, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScoreRankOf(c.character, c.slot, c.score), c.rank)
            << c.character << " " << c.slot << " " << c.score;

    EXPECT_EQ(ScoreGetGrade(), 7);  // nothing ranked
    for (int i = 0; i < 300; ++i) ScoreAddCount(24, 0);
    ScoreStageFacts f = Special(17);  // 300 x 300 + 20000: rank 0 in every slot
    f.flags = 3;
    ScoreComputeFacts(f, 1);
    ASSERT_EQ(ScoreGetPair(0).rank, 0);
    EXPECT_EQ(ScoreGetGrade(), 7);                          // only result 0: sum 6
    const int32_t grades[9] = {7, 7, 7, 6, 5, 4, 2, 1, 0};  // sums 6, 12, ... 54
    // Results of earlier slots stay, so each pass adds 6 to the sum: three slots make 18 and still
    // grade 7, the fourth 24 and grade 6, all nine 54 and grade 0. No stage is begun in the loop,
    // so counter 24 keeps its 300.
    for (int32_t slot = 1; slot <= 8; ++slot) {
        ScoreSetSlot(slot);
        ScoreComputeFacts(f, 1);
        EXPECT_EQ(ScoreGetGrade(), grades[slot]) << "sum " << 6 * (slot + 1);
    }
}

TEST_F(ScoreTest, CountersKeepTheMaximumOrCountOneAndClearAtEachStage) {
    // Counter 0 keeps the largest value given, so the 5 after 7 changes nothing; counter 5 adds
    // one per call whatever the value, even -3. Indexes 27 and -1 are outside and ignored.
    ScoreAddCount(0, 7);
    ScoreAddCount(0, 5);
    EXPECT_EQ(ScoreGetCount(0), 7);
    ScoreAddCount(5, 100);
    ScoreAddCount(5, -3);
    EXPECT_EQ(ScoreGetCount(5), 2);
    ScoreAddCount(27, 4);
    ScoreAddCount(-1, 4);
    EXPECT_EQ(ScoreGetCount(27), 0);
    ScoreBeginStage(1);  // the same record, counters cleared
    EXPECT_EQ(ScoreGetWord(), 0);
    EXPECT_EQ(ScoreGetCount(0), 0);
    EXPECT_EQ(ScoreGetCount(5), 0);
    ScoreBeginStage(0);  // the same scene again: the same record
    EXPECT_EQ(ScoreGetWord(), 0);
    const int32_t special = FindScene(-1, 1, 1);
    ASSERT_GE(special, 0);
    SetSceneNo(special);
    ScoreBeginStage(0);
    // A new scene opens the next record. The special stage takes record 1 but no ordinal, so the
    // ordinary stage in record 2 is number 2.
    EXPECT_EQ(ScoreGetWord(), 1);
    SetSceneNo(4);
    ScoreBeginStage(0);
    ScoreComputeFacts(Ordinary(), 1);
    EXPECT_EQ(ScoreGetStageRecord(2).ordinal, 2);  // the special stage did not count
}

// The story reset puts the stage number at 0, beginning a mission raises it to 1, and the versus
// reset sets -1. After ScoreBeginMission the record index is -1, as no stage has begun.
TEST_F(ScoreTest, ResetsAndSlotValues) {
    EXPECT_EQ(ScoreGetStageNumber(), 0);
    ScoreSetStageValue(44);
    EXPECT_EQ(ScoreGetStageValue(0), 44);
    ScoreBeginMission();
    EXPECT_EQ(ScoreGetStageNumber(), 1);
    EXPECT_EQ(ScoreGetWord(), -1);
    EXPECT_EQ(ScoreGetTotalRecord().reference, 1);
    EXPECT_EQ(ScoreGetStageRecord(0).scene, -1);
    ScoreResetVersus();
    EXPECT_EQ(ScoreGetStageNumber(), -1);
    EXPECT_EQ(ScoreGetStageValue(0), 0);
    ScoreResetStory();
    EXPECT_EQ(ScoreGetPair(3).rank, -1);
    EXPECT_EQ(ScoreGetPair(11).rank, -1);
    EXPECT_EQ(ScoreGetStageValue(-1), 0);
}

TEST_F(ScoreTest, LimitsOutsideTheDataModelChangeNothingWithAMessage) {
    DebugCapture capture;
    ScoreStageFacts f = Ordinary();
    // The time part is dropped and reported while the rest still counts: life and attempt points
    // make 11500.
    f.limit = 0;  // under 60 frames
    ScoreComputeFacts(f, 1);
    EXPECT_EQ(ScoreGetStageRecord(0).timePoints, 0);
    EXPECT_EQ(ScoreGetStageRecord(0).total, 1500 + 10000);
    EXPECT_TRUE(capture.Contains("time limit"));

    f = Special(30);  // not a special kind: reference 0
    ScoreComputeFacts(f, 1);
    EXPECT_EQ(ScoreGetTotalRecord().kind, -1);
    EXPECT_EQ(ScoreGetTotalRecord().points, 0);
    EXPECT_TRUE(capture.Contains("no special reference"));

    // Eleven stages in one mission: the eleventh is not scored.
    for (int32_t scene = 20; scene < 30; ++scene) {
        SetSceneNo(scene);
        ScoreBeginStage(0);
    }
    // Record 0 is scene 2 from SetUp, so scenes 20 to 29 opened records 1 to 10. Records 0 to 9
    // can be scored; computing at index 10 must not spill into record 9, which is compared before
    // and after.
    ASSERT_EQ(ScoreGetWord(), 10);
    const SStageScore before = ScoreGetStageRecord(9);
    ScoreComputeFacts(Ordinary(), 1);
    EXPECT_EQ(ScoreGetStageRecord(9).total, before.total);
    EXPECT_TRUE(capture.Contains("stage record 10"));

    // Mission slot 11: no result, no slot value.
    ScoreSetSlot(11);
    f = Ordinary();
    f.flags = 2;
    ScoreComputeFacts(f, 1);
    ScoreSetStageValue(5);
    EXPECT_TRUE(capture.Contains("mission slot 11"));
    for (int32_t n = 0; n < SCORE_MISSION_SLOTS; ++n) EXPECT_EQ(ScoreGetStageValue(n), 0);
}

TEST_F(ScoreTest, ADecidedStageIsScoredFromTheLiveState) {
    // Scene 2: 30 s, no timer (0 s left), no life store.
    EXPECT_EQ(GameDataScoreStage(1), 0);  // still running
    EXPECT_EQ(ScoreGetStageRecord(0).scene, -1);
    SceneCheckClear(1, 0.0f);
    EXPECT_EQ(GameDataScoreStage(1), 1);
    const SStageScore r = ScoreGetStageRecord(0);
    EXPECT_EQ(r.scene, 2);
    // 0 s left counts as 1, so the time gives 3000 / 30 x 1 = 100. The argument 1 becomes attempt
    // 2, worth 5000, and without a life store there are no life points.
    EXPECT_EQ(r.timePoints, 100);
    EXPECT_EQ(r.attempt, 2);
    EXPECT_EQ(r.total, 100 + 5000);
}

}  // namespace
