// The mode select's prices for tests: versus (cost 1) and story (cost 3),
// the coins put in, and the start (the cheaper price) paid already.
#pragma once

#include <gtest/gtest.h>

#include "board/credit/am_credit.h"
#include "board/credit/credit_cost.h"
#include "board/io/board_io.h"
#include "game/flow/credit/credit_ctrl.h"

// One coin a credit, versus at cost1 and story at cost3 credits (the game
// start and the extra cost from them), the credit control made.
inline void ConfigureCredits(int cost1, int cost3) {
    CoinConfig& c = BoardIoGetBlock()->coin.coin;
    c = amCreditDefaultConfig();
    c.maxCredits = 24;
    c.players = 1;
    c.coinToCredit = 1;
    c.cost[0] = uint8_t(cost1);
    c.cost[1] = 1;
    c.cost[2] = uint8_t(cost3);
    c.cost[3] = 1;
    c.cost[7] = uint8_t(cost1 > cost3 ? cost1 - cost3 : cost3 > cost1 ? cost3 - cost1 : 1);
    ASSERT_EQ(amCreditInit(&c, nullptr, nullptr), 0);
    SetCost1(cost1);
    SetCost3(cost3);
    CCreditCtrl::Create();
}

inline void ModeSelectConfigureCredits(int cost1, int cost3, int coins) {
    ConfigureCredits(cost1, cost3);
    if (::testing::Test::HasFatalFailure()) return;
    CCreditCtrl::Update();
    amCreditInsertCoins(0, coins);
    CCreditCtrl::Update();
    ASSERT_EQ(CCreditCtrl::Pay(400), 1);  // the start
    CCreditCtrl::Update();
    CCreditCtrl::Update();  // no change since the last update
}
