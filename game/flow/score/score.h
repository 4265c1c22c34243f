// The score module: the results of a story game. Event counters gathered
// while a stage is played, one result record per stage, a record for the
// special missions, and a rank and score per mission slot, from which the
// result screens, the name entry and the rankings take their numbers.
#pragma once

#include <cstdint>

constexpr int32_t SCORE_COUNTERS = 27;
constexpr int32_t SCORE_STAGE_RECORDS = 10;
constexpr int32_t SCORE_MISSION_SLOTS = 11;
constexpr int32_t SCORE_RANKS = 6;

// The result of one stage.
struct SStageScore {
    int32_t scene;          // -1 while empty
    int32_t ordinal;        // ordinary stages begun in this game; -1 while empty
    int32_t lifePoints;     // player slot 0's life x 15
    int32_t timePoints;     // (3000 / limit s) x (remaining s + 1)
    int32_t bonusAchieved;  // 1 when a bonus condition held
    int32_t bonusPoints;
    int32_t attempt;        // 1 for the first try
    int32_t attemptPoints;  // 10000, 5000, 2000, 0
    int32_t total;
};
static_assert(sizeof(SStageScore) == 36);

// The special-mission record.
struct SMissionTotal {
    int32_t scene;
    int32_t minusOne;   // reads -1
    int32_t kind;       // special kind 0..6, -1 when not listed
    int32_t reference;  // the kind's reference value
    int32_t measured;
    int32_t points;
    int32_t bonus;  // 20000 when the scene result is 0
    int32_t total;
};
static_assert(sizeof(SMissionTotal) == 32);

// The result of a mission slot.
struct SStagePair {
    int32_t rank;  // 0..5, -1 none
    int32_t score;
};

// index < 0 or > 26: nothing; 0..2: the maximum of the values; 3..26: + 1
// (the value ignored).
void ScoreAddCount(int32_t index, int32_t value);
int32_t ScoreGetCount(int32_t index);  // 0 outside 0..26
// Empty stage records and special record, the next mission slot.
void ScoreBeginMission();
// A new scene (keep 0) moves to the next stage record; the counters cleared.
void ScoreBeginStage(int32_t keep);
// The decided stage scored with attempt retries + 1: 1; 0 while it runs.
int32_t GameDataScoreStage(int32_t retries);
// Fills the stage record or the special record, and the mission result of
// the slot when the scene closes a mission.
void ScoreComputeStage(int32_t attempt);
// The first rank 0..5 whose threshold is at most the score; 5 when none is
// (and for a character outside 0..5 or a slot outside 0..10).
int32_t ScoreRankOf(int32_t character, int32_t slot, int32_t score);
// The overall grade 0..7 over the mission results.
int32_t ScoreGetGrade();
void ScoreSetSlot(int32_t slot);
void ScoreSetStageValue(int32_t value);
void ScoreResetStory();
void ScoreResetVersus();
int32_t ScoreGetWord();         // the record index
int32_t ScoreGetStageNumber();  // the mission slot
// Copies; an empty record (or {-1, 0}, 0) outside the arrays.
SStageScore ScoreGetStageRecord(int32_t n);
SMissionTotal ScoreGetTotalRecord();
SStagePair ScoreGetPair(int32_t n);
int32_t ScoreGetStageValue(int32_t n);
void ScoreModuleCreate();
void ScoreModuleDestroy();
