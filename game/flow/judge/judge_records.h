// The records the end of a fight hands on: the judge record of a battle
// (game main to the win or lose task) and the stage result record of a story
// stage (game main to the stage result task, carried in the game record).
#pragma once

#include <cstdint>

// Judge record words.
enum : int32_t {
    JUDGE_MATCH_DECIDED = 0,  // the battle decided the match for slot 0
    JUDGE_BONUS = 1,          // a page granting one mission point follows
    JUDGE_VERSUS_RESULT = 2,  // the versus result of the next battle follows
    JUDGE_NO_WINNER = 3,
    JUDGE_TIME_OUT = 4,
    JUDGE_BATTLE_INDEX = 5,  // status byte 15 at the end of the battle
    JUDGE_STAGE = 6,         // status byte 8
    JUDGE_WORDS = 7,
};

// Stage result record words.
enum : int32_t {
    STAGE_RESULT_CLEARED = 0,
    STAGE_RESULT_TEXT = 1,      // 0 none, 1 unscored stage, 2 scored stage
    STAGE_RESULT_PROLOGUE = 2,  // the prologue follows the mission information
    STAGE_RESULT_TIME_OUT = 3,
    STAGE_RESULT_STAGE_PAGE = 4,
    STAGE_RESULT_MISSION_INFO = 5,
    STAGE_RESULT_POINTS = 6,  // mission points gained (> 0) or lost (< 0)
    STAGE_RESULT_EVENT = 7,
    STAGE_RESULT_PLAY_RUNS = 8,  // play keeps running during the stage event
    STAGE_RESULT_LIFE_1 = 9,
    STAGE_RESULT_LIFE_2 = 10,
    STAGE_RESULT_COLUMN = 11,  // the mission position (status byte 19)
    STAGE_RESULT_BANNER = 12,  // practice banner type: 0 none, 1 or 2
    STAGE_RESULT_WORDS = 13,
};

// Mark kinds of the end of a fight.
enum : int32_t {
    JUDGE_MARK_MATCH_LOST = 4,
    JUDGE_MARK_GAME_OVER = 13,
    JUDGE_MARK_END = 14,
    JUDGE_MARK_TIME_OUT = 17,
    JUDGE_MARK_MATCH_WON = 18,
    JUDGE_MARK_NO_WINNER = 19,
};

// Where every mark and text of the end of a fight is placed: x, y, z and a
// fourth word.
extern const float kJudgeMarkPlacement[4];
