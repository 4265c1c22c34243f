// The credit display's 64 slots (the bank 167 scene of each by region and
// whether it loops) and its four message records.
#pragma once

#include <cstdint>

constexpr int32_t CREDIT_SLOT_COUNT = 64;
constexpr int32_t CREDIT_DRAWN_SLOTS = 44;  // 0 to 43; the others are numbers

enum : int32_t {
    CREDIT_SLOT_LABEL = 0,
    CREDIT_SLOT_FREE_PLAY = 1,
    CREDIT_SLOT_TITLE_NONE = 3,
    CREDIT_SLOT_TITLE_SOME = 4,
    CREDIT_SLOT_INSERT = 23,
    CREDIT_SLOT_INSERT_MORE = 24,
    CREDIT_SLOT_BLINK = 25,
    CREDIT_SLOT_DIGITS = 53,  // codes 0 to 9
    CREDIT_SLOT_BAR = 63,     // code 10
};

// Records A to D.
enum : int32_t { CREDIT_RECORD_A, CREDIT_RECORD_B, CREDIT_RECORD_C, CREDIT_RECORD_D };

struct SCreditSlot {
    int32_t overseasItem;
    int32_t item;
    int32_t loop;
};

struct SCreditMessage {
    int32_t covered;
    int32_t pair[4][2];  // message slot, number slot
    int32_t numberBase;
};

const SCreditSlot* CreditSlotTable();
const SCreditMessage* CreditMessageRecord(int32_t record);
