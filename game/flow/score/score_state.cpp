// The score module's state: counters, missions and stages begun, the resets,
// ranks, the grade and the getters.
#include <cstdlib>

#include "framework/core/debug.h"
#include "game/flow/score/score_internal.h"
#include "game/stage/scene/scene_table.h"

namespace {

// The indices start at -1 because the begin calls increment before use: the first mission gets
// slot 0 and the first stage record 0.
ScoreState g_score = [] {
    ScoreState s{};
    s.missionSlot = -1;
    s.recordIndex = -1;
    s.lastScene = -1;
    return s;
}();
void* g_scoreModule = nullptr;

constexpr SStageScore kEmptyStage = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
constexpr SMissionTotal kEmptySpecial = {-1, -1, -1, 1, 0, 0, 0, 0};
constexpr SStagePair kNoResult = {-1, 0};

bool ScoreSlotValid(int32_t slot) { return slot >= 0 && slot < SCORE_MISSION_SLOTS; }

}  // namespace

ScoreState& ScoreStateGet() { return g_score; }

// Indices 0 to 2 keep the largest value given, so 5, 3, 8 leaves 8. The others go up by one per
// call and ignore the value.
void ScoreAddCount(int32_t index, int32_t value) {
    if (index < 0 || index >= SCORE_COUNTERS) return;
    int32_t& counter = g_score.counters[index];
    if (index <= 2) {
        if (value > counter) counter = value;
    } else {
        ++counter;
    }
}

int32_t ScoreGetCount(int32_t index) {
    return index >= 0 && index < SCORE_COUNTERS ? g_score.counters[index] : 0;
}

// Moves on to the next slot and empties the records for it. The results of earlier slots stay,
// since the grade is summed over them.
void ScoreBeginMission() {
    g_score.special = kEmptySpecial;
    ++g_score.missionSlot;
    g_score.recordIndex = -1;
    for (SStageScore& r : g_score.records) r = kEmptyStage;
}

// A new record is taken only when keep is 0 and the scene has changed; otherwise the stage reuses
// its record, and scoring it again overwrites the earlier attempt. The counters are cleared either
// way.
void ScoreBeginStage(int32_t keep) {
    const int32_t scene = GetSceneNo();
    if (keep == 0 && scene != g_score.lastScene) {
        ++g_score.recordIndex;
        // Special stages (flag bit 0) advance the record index but not the ordinary count that
        // becomes a record's ordinal.
        if ((SceneGetFlags(scene) & 1) == 0) ++g_score.ordinaryCount;
        g_score.lastScene = scene;
    }
    for (int32_t& c : g_score.counters) c = 0;
}

int32_t ScoreRankOf(int32_t character, int32_t slot, int32_t score) {
    if (character < 0 || character >= SCORE_CHARACTERS || !ScoreSlotValid(slot))
        return SCORE_RANKS - 1;
    // Tries rank 0 first and returns the first one whose threshold the score reaches, so equality
    // is enough. A score below them all, like a bad character or slot, gets the last rank.
    for (int32_t rank = 0; rank < SCORE_RANKS; ++rank)
        if (ScoreRankThreshold(character, slot, rank) <= score) return rank;
    return SCORE_RANKS - 1;
}

int32_t ScoreGetGrade() {
    int32_t sum = 0;
    for (const SStagePair& p : g_score.results) sum += ScoreRankWeight(p.rank);
    // Unlike the ranks this needs a sum strictly above the threshold: a sum equal to it falls
    // through to the next grade.
    for (int32_t grade = 0; grade < SCORE_GRADES; ++grade)
        if (sum > ScoreGradeThreshold(grade)) return grade;
    return SCORE_GRADES - 1;
}

void ScoreSetSlot(int32_t slot) { g_score.missionSlot = slot; }

void ScoreSetStageValue(int32_t value) {
    if (!ScoreSlotValid(g_score.missionSlot)) {
        PlErrorPrintf("[Score] stage value of mission slot %d dropped", g_score.missionSlot);
        return;
    }
    g_score.slotValues[g_score.missionSlot] = value;
}

void ScoreResetStory() {
    g_score.lastScene = -1;
    ScoreBeginMission();
    // Must follow ScoreBeginMission, which has just incremented the slot; back at -1, the next
    // mission begins at slot 0.
    g_score.missionSlot = -1;
    g_score.ordinaryCount = 0;
    for (SStagePair& p : g_score.results) p = kNoResult;
}

// Clears the slot values, which ScoreResetStory leaves alone, and keeps the results and records,
// which that one empties.
void ScoreResetVersus() {
    g_score.lastScene = -1;
    g_score.missionSlot = -1;
    for (int32_t& v : g_score.slotValues) v = 0;
}

int32_t ScoreGetWord() { return g_score.recordIndex; }
int32_t ScoreGetStageNumber() { return g_score.missionSlot; }

SStageScore ScoreGetStageRecord(int32_t n) {
    return n >= 0 && n < SCORE_STAGE_RECORDS ? g_score.records[n] : kEmptyStage;
}

SMissionTotal ScoreGetTotalRecord() { return g_score.special; }

SStagePair ScoreGetPair(int32_t n) { return ScoreSlotValid(n) ? g_score.results[n] : kNoResult; }

int32_t ScoreGetStageValue(int32_t n) { return ScoreSlotValid(n) ? g_score.slotValues[n] : 0; }

void ScoreModuleCreate() {
    // The single byte only marks the module as created, so a second call allocates nothing. The
    // score itself lives in g_score and is touched by neither create nor destroy.
    if (g_scoreModule == nullptr) g_scoreModule = std::malloc(1);
}

void ScoreModuleDestroy() {
    // Freeing null does nothing, so destroying twice or before creation is harmless.
    std::free(g_scoreModule);
    g_scoreModule = nullptr;
}
