// State block of the credit engine, shared by its source files.
#pragma once

#include <cstdint>
#include <mutex>

#include "board/credit/am_credit.h"

constexpr int AM_CREDIT_RING = 16;  // each ring holds at most 15 entries
constexpr int AM_CREDIT_SOURCES = 3;
constexpr int AM_CREDIT_SLOTS = 4;
constexpr int AM_CREDIT_PLAYERS = 4;

struct AmCreditState {
    CoinConfig config;
    CreditPlayerRecord players[AM_CREDIT_PLAYERS];
    CoinBookkeeping bookkeeping;
    uint32_t changed[3];  // configuration, credits, bookkeeping
    int sourceCount;
    uint8_t routing[AM_CREDIT_SOURCES];
    uint16_t lastValue[AM_CREDIT_SOURCES][AM_CREDIT_SLOTS];
    uint32_t pulseTimer[AM_CREDIT_SOURCES];
    uint32_t previousService[AM_CREDIT_SOURCES];
    uint8_t hold[AM_CREDIT_SOURCES][AM_CREDIT_SLOTS];
    uint8_t notices[AM_CREDIT_RING];
    int noticeRead, noticeWrite;
    AmCreditEvent events[AM_CREDIT_RING];
    int eventRead, eventWrite;
    bool started;
    int initResult;
};

extern AmCreditState g_credit;
// The engine's one lock: every operation holds it for its own duration.
extern std::mutex g_creditLock;

// Helpers that expect the lock held.
CreditPlayerRecord& AmCreditRecordFor(int player);
void AmCreditPushNoticeLocked(int notice);
void AmCreditLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
