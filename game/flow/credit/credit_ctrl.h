// The game's credit front end: maps the game's play kinds to cost indexes
// under the cabinet's cost scheme, pays and checks them for player 1, plays
// the coin and credit sounds, notices credit text changes for the credit
// display, turns the credit text into numbers and drives the start lamp.
//
// Cost scheme: COST1 versus game, COST2 versus continue, COST3 story game,
// COST4 story continue. A start is charged before the mode is chosen (the
// cheaper of COST1 and COST3; COST1 in event operation mode); choosing the
// dearer mode then charges the difference, kept in COST8.
#pragma once

#include <cstdint>

#include "board/credit/credit_cost.h"

// Play kinds of GetCostIndex (any other value is a cost index 0 to 7).
enum : int32_t {
    CREDIT_KIND_VERSUS_EXTRA = 100,
    CREDIT_KIND_STORY_EXTRA = 200,
    CREDIT_KIND_GAME_START = 400,
    CREDIT_NO_COST = 300,  // result: the kind costs nothing
};

// Cues of the coin and credit notices.
constexpr uint32_t CREDIT_CUE_COIN = 0x80002786;
constexpr uint32_t CREDIT_CUE_CREDIT = 0x80002787;

class CCreditCtrl {
public:
    // Creates the instance when missing and initialises it (flags 0, texts empty).
    static CCreditCtrl* Create();
    static CCreditCtrl* Get();
    // Once per frame.
    static void Update();
    static int32_t GetCostIndex(int32_t kind);
    // 2 in free play; 1 when the kind costs nothing or was paid; 0 when not
    // paid or not yet enabled.
    static int32_t Pay(int32_t kind);
    // 2 in free play or when the kind costs nothing; else the engine's check.
    static int32_t Check(int32_t kind);
    static int32_t PayPlayer(int32_t player, int32_t kind);
    static int32_t CheckPlayer(int32_t player, int32_t kind);
    // The free-play byte of the board's coin settings, or -1 without the board.
    static int32_t IsFreePlay();
    static int32_t HasCreditChanged();
    // The player's credit text (null in free play); valid until the next call.
    static const char* GetCreditText(int32_t player);
    // Player 1's credit text as credits and a fraction; without a text 0, 0, 1.
    static void GetCreditCount(int32_t* credits, int32_t* numerator, int32_t* denominator);
    static void SetStartPossible(int32_t index);
    static int32_t PopNotice();
    // Checks whether a start is possible now (the first step of Update).
    static void RefreshStartPossible();

    int32_t m_enabled = 0;
    int32_t m_creditChanged = 0;
    int32_t m_changedPlayer = 0;
    char m_lastText[4][16] = {};
    int32_t m_startPossible = 0;

private:
    CCreditCtrl() = default;
    static CCreditCtrl* s_instance;
};
