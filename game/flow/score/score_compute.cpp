// The score of a decided stage: an ordinary stage's record with its bonuses,
// or the special record, and the mission result of the slot.
#include <algorithm>
#include <cmath>

#include "framework/core/debug.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/score/score_internal.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/stage/scene/scene_table.h"

namespace {

// Must match the length of the bonusCondition and bonusPoints arrays in ScoreStageFacts, which are
// filled and read with this bound.
constexpr int32_t kBonusPairs = 3;
constexpr int32_t kSpecialMissionBonus = 20000;
constexpr int32_t kFullMissionPointsBonus = 3000;
constexpr int32_t kCarGimmickType = 11;

// GameDataScoreStage passes retries + 1, so no retry earns 10000, one 5000, two 2000 and three or
// more nothing.
int32_t AttemptPoints(int32_t attempt) {
    switch (attempt) {
        case 0:
        case 1:
            return 10000;
        case 2:
            return 5000;
        case 3:
            return 2000;
        default:
            return 0;
    }
}

// 100 - part x 100 / whole, within 0..100; 100 when there is no whole.
int32_t PercentLost(int32_t part, int32_t whole) {
    if (whole <= 0) return 100;
    // The part is what is left, not what is gone: 30 of 120 hit points left gives 100 - 25 = 75.
    // The product is taken in 64 bits so that large values cannot overflow, and the clamp covers a
    // part below 0 or above the whole.
    return std::clamp(100 - int32_t(int64_t(part) * 100 / whole), 0, 100);
}

// Fills the record that ScoreBeginStage selected. The index is -1 until a stage has begun and can
// pass the end of the array, hence the check before any write.
void ScoreOrdinaryStage(ScoreState& s, const ScoreStageFacts& f, int32_t attempt) {
    if (s.recordIndex < 0 || s.recordIndex >= SCORE_STAGE_RECORDS) {
        PlErrorPrintf("[Score] stage record %d outside 0..%d: not scored", s.recordIndex,
                      SCORE_STAGE_RECORDS - 1);
        return;
    }
    SStageScore& r = s.records[s.recordIndex];
    r.scene = f.scene;
    r.ordinal = s.ordinaryCount;
    r.lifePoints = f.life * 15;
    if (f.limit < 1) {
        PlErrorPrintf("[Score] scene %d: time limit under one second, no time points", f.scene);
        r.timePoints = 0;
    } else {
        // The division comes first and drops its remainder: a limit of 70 s gives 42 points a
        // second, so 69 s remaining earn 42 x 70 = 2940, not 3000. The + 1 makes up for the
        // started second that ScoreGatherFacts truncates away.
        r.timePoints = (3000 / f.limit) * (f.remain + 1);
    }
    ScoreBonusInputs in{};
    // Uses the same + 1 as the time points. Without a usable limit the ratio is 0, so the time
    // conditions fail and nothing is divided by zero.
    in.timeRatio = f.limit >= 1 ? float(f.remain + 1) / float(f.limit) : 0.0f;
    in.hasChara = f.hasChara;
    in.hitRatio = f.hitRatio;
    in.lifeRatio = float(f.life) / 200.0f;
    in.life2Full = f.life2Full;
    // Points at the live counters, so the conditions must be tested before the next
    // ScoreBeginStage clears them.
    in.counters = s.counters;
    r.bonusAchieved = 0;
    r.bonusPoints = 0;
    for (int32_t i = 0; i < kBonusPairs; ++i) {
        if (!ScoreBonusHolds(f.bonusCondition[i], in)) continue;
        // A flag, not a count: it stays 1 however many of the three pairs hold, while their points
        // add up.
        r.bonusAchieved = 1;
        r.bonusPoints += f.bonusPoints[i];
    }
    r.attempt = attempt;
    r.attemptPoints = AttemptPoints(attempt);
    r.total = r.lifePoints + r.timePoints + r.bonusPoints + r.attemptPoints;
}

int32_t SpecialMeasure(const ScoreState& s, const ScoreStageFacts& f, int32_t kind) {
    switch (kind) {
        case 0:
            return s.counters[24];
        case 1:
        case 6:
            return f.elapsed;
        case 2:
            return s.counters[25];
        case 3:
            return s.counters[26];
        case 4:
            return f.carLost;
        case 5:
            return f.rivalLost;
        default:
            return 0;
    }
}

// Overwrites the single special record. The measured value is chosen by the special kind looked up
// from the mission kind, not by the mission kind itself.
void ScoreSpecialStage(ScoreState& s, const ScoreStageFacts& f) {
    SMissionTotal& t = s.special;
    t.scene = f.scene;
    t.minusOne = -1;
    ScoreSpecialKindOf(f.missionKind, &t.kind, &t.reference);
    t.measured = SpecialMeasure(s, f, t.kind);
    if (t.kind == 0) {
        // Kind 0 pays 300 for each unit measured, and a flat 10000 when the measure equals the
        // reference exactly.
        t.points = t.measured == t.reference ? 10000 : t.measured * 300;
    } else if (t.reference == 0) {
        PlErrorPrintf("[Score] scene %d: mission kind %d has no special reference, no points",
                      f.scene, f.missionKind);
        t.points = 0;
    } else {
        // Points in proportion to the reference, without an upper limit: 45 of 60 gives 7500, and
        // 90 of 60 gives 15000. The 64-bit product avoids overflow.
        t.points = int32_t(int64_t(t.measured) * 10000 / t.reference);
    }
    t.bonus = f.result == 0 ? kSpecialMissionBonus : 0;
    t.total = t.points + t.bonus;
}

// Sums the whole mission afresh from the special record and the stage records, so scoring the same
// stage again replaces the slot's result and does not add to it.
void ScoreMissionResult(ScoreState& s, const ScoreStageFacts& f, bool special) {
    const int32_t slot = s.missionSlot;
    if (slot < 0 || slot >= SCORE_MISSION_SLOTS) {
        PlErrorPrintf("[Score] mission slot %d outside 0..%d: no mission result", slot,
                      SCORE_MISSION_SLOTS - 1);
        return;
    }
    int32_t score = s.special.total;
    // With no stage begun the index is -1 and the loop does not run; the min keeps it inside the
    // array when more stages were begun than there are records.
    for (int32_t i = 0; i <= std::min(s.recordIndex, SCORE_STAGE_RECORDS - 1); ++i)
        score += s.records[i].total;
    SStagePair& pair = s.results[slot];
    pair.rank = ScoreRankOf(f.character, slot, score);
    // After the rank: the rank does not include it.
    if (special && f.result == 0 && f.fullPoints) score += kFullMissionPointsBonus;
    pair.score = score;
}

}  // namespace

ScoreStageFacts ScoreGatherFacts() {
    ScoreStageFacts f{};
    f.scene = GetSceneNo();
    f.flags = SceneGetFlags(f.scene);
    f.missionKind = SceneGetKindAny(f.scene);
    f.result = SceneGetResult();
    f.limit = SceneGetTimeLimit(f.scene) / 60;
    f.life = LifeBullet::GetLife(0);
    // Truncated to whole seconds: 119 on the timer becomes 1, not 2.
    f.remain = int32_t(std::trunc(double(GameTimerGetRemain()) / 60.0));
    f.elapsed = int32_t(std::trunc(double(GameTimerGetElapsed()) / 60.0));
    for (int32_t i = 0; i < kBonusPairs; ++i) {
        const SceneBonusPair pair = SceneGetBonusPair(f.scene, i);
        f.bonusCondition[i] = pair.condition;
        f.bonusPoints[i] = pair.points;
    }
    const CZp* chara = CCharaMgr::GetPlayerChara(0);
    f.hasChara = chara != nullptr;
    f.hitRatio = chara != nullptr ? chara->GetHitRatio() : 0.0f;
    f.life2Full = LifeBullet::GetLife(2) == LifeBullet::GetMaxLife(2);
    const CGimBase* car = GimMgrFindByType(kCarGimmickType);
    // Without a car the loss counts as complete, the same value PercentLost gives for a maximum of
    // 0.
    f.carLost = car != nullptr ? PercentLost(car->GetHp(), car->GetMaxHp()) : 100;
    f.rivalLost = PercentLost(LifeBullet::GetLife(1), LifeBullet::GetMaxLife(1));
    f.character = GameDataGetStatus(GAME_STATUS_CHARACTER);
    f.fullPoints = GameDataGetMissionPoints() == GameDataGetSetting19();
    return f;
}

// Bit 0 of the flags selects special or ordinary scoring, and bit 1 asks for the mission result as
// well. The stage must be scored first, because the mission result reads the totals just written.
void ScoreComputeFacts(const ScoreStageFacts& f, int32_t attempt) {
    ScoreState& s = ScoreStateGet();
    const bool special = (f.flags & 1) != 0;
    if (special)
        ScoreSpecialStage(s, f);
    else
        ScoreOrdinaryStage(s, f, attempt);
    if ((f.flags & 2) != 0) ScoreMissionResult(s, f, special);
}

void ScoreComputeStage(int32_t attempt) { ScoreComputeFacts(ScoreGatherFacts(), attempt); }

// Returns 0 and changes nothing while the scene is still running, 1 once the stage has been
// scored.
int32_t GameDataScoreStage(int32_t retries) {
    if (SceneGetResult() == SCENE_RESULT_RUNNING) return 0;
    ScoreComputeStage(retries + 1);
    return 1;
}
