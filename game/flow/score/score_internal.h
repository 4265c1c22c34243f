// The score module's globals and the helpers its units share.
#pragma once

#include <cstdint>

#include "game/flow/score/score.h"

struct ScoreState {
    int32_t counters[SCORE_COUNTERS];
    SStageScore records[SCORE_STAGE_RECORDS];
    SStagePair results[SCORE_MISSION_SLOTS];
    int32_t slotValues[SCORE_MISSION_SLOTS];
    SMissionTotal special;
    int32_t missionSlot;
    int32_t recordIndex;
    int32_t ordinaryCount;
    int32_t lastScene;
};
ScoreState& ScoreStateGet();

// The rank threshold of a character 0..5 and slot 0..10.
int32_t ScoreRankThreshold(int32_t character, int32_t slot, int32_t rank);
// The special kind and reference of a mission kind; false when not listed.
bool ScoreSpecialKindOf(int32_t missionKind, int32_t* kind, int32_t* reference);
int32_t ScoreRankWeight(int32_t rank);
int32_t ScoreGradeThreshold(int32_t grade);
constexpr int32_t SCORE_GRADES = 8;
// Story characters of the rank thresholds.
constexpr int32_t SCORE_CHARACTERS = 6;

// What the score of a decided stage is computed from, gathered from the
// scene tables, the life store, the game timer, the characters and the
// gimmicks.
struct ScoreStageFacts {
    int32_t scene;
    int32_t flags;  // mission flags
    int32_t missionKind;
    int32_t result;   // scene result
    int32_t limit;    // time limit, whole seconds
    int32_t life;     // player slot 0
    int32_t remain;   // game timer, whole seconds
    int32_t elapsed;  // game timer, whole seconds
    int32_t bonusCondition[3];
    int32_t bonusPoints[3];
    bool hasChara;      // player slot 0 has a character
    float hitRatio;     // its hits / shots
    bool life2Full;     // slot 2's life equals its maximum
    int32_t carLost;    // percent of the car gimmick's hit points lost, 100 without one
    int32_t rivalLost;  // percent of slot 1's maximum life lost
    int32_t character;  // status byte 9 of player slot 0
    bool fullPoints;    // the mission points are at the maximum setting
};
// The live facts of the current scene.
ScoreStageFacts ScoreGatherFacts();
// ScoreComputeStage on given facts.
void ScoreComputeFacts(const ScoreStageFacts& f, int32_t attempt);

// What the bonus conditions look at.
struct ScoreBonusInputs {
    float timeRatio;  // (remaining s + 1) / limit s
    bool hasChara;    // player slot 0 has a character
    float hitRatio;   // its hits / shots
    float lifeRatio;  // player slot 0's life / 200
    bool life2Full;   // slot 2's life equals its maximum
    const int32_t* counters;
};
// Codes above 61 and 0 never hold.
bool ScoreBonusHolds(int32_t code, const ScoreBonusInputs& in);
