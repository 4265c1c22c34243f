// Credit engine (amCredit): coins to credits, credits to paid games. Keeps the
// operator's coin settings, one credit record per player and the coin
// bookkeeping in one state block guarded by one lock; reports change flags so
// that callers write them back to backup memory, queues notices for sounds
// and events for the I/O boards.
#pragma once

#include <cstdint>

// Coin and credit settings (stored at bytes 32-63 of the system coin record).
#pragma pack(push, 1)
struct CoinConfig {
    uint8_t maxCredits;     // 0: 9-99
    uint8_t serviceLimit;   // 1: service credits in a row without a coin, 1-99
    uint8_t players;        // 2: credit records in use, 1-4
    uint8_t chuteType;      // 3: 0 all credits to player 1, 1 one record per player
    uint8_t serviceType;    // 4: with chute type 1: 0 service to all, 1 to the switch's player
    uint8_t unused5;        // 5
    uint8_t unused6;        // 6: 0, 1
    uint8_t freePlay;       // 7: 0, 1
    uint8_t multiplier[2];  // 8, 9: chute 1 and 2 multipliers, 1-9
    uint8_t bonusAdder;     // 10: every n coins one extra coin; 0 none, else 2-9
    uint8_t coinToCredit;   // 11: n coins give one credit, 1-9
    uint8_t cost[8];        // 12-19: COST1-COST8, 1-9
    uint8_t reserved[12];   // 20-31
};
#pragma pack(pop)
static_assert(sizeof(CoinConfig) == 32);

// One player's credits (stored in the SRAM credit record).
#pragma pack(push, 1)
struct CreditPlayerRecord {
    uint8_t credits;
    uint8_t fraction;        // coins counted toward the next credit
    uint8_t coinsPerCredit;  // copy of CoinConfig::coinToCredit
    uint8_t bonusProgress;   // coins counted toward the next bonus coin
    uint8_t serviceCount;    // service credits since the last coin
};
#pragma pack(pop)
static_assert(sizeof(CreditPlayerRecord) == 5);

enum : int {
    AM_BOOK_COIN1 = 0,  // 0-3 coins of chutes 1-4
    AM_BOOK_TOTAL_COINS = 4,
    AM_BOOK_COIN_CREDITS = 5,
    AM_BOOK_SERVICE_CREDITS = 6,
    AM_BOOK_TOTAL_CREDITS = 7,
};

// Coin bookkeeping: 16 counters (8-15 unused), little-endian in storage.
struct CoinBookkeeping {
    uint32_t counter[16];
};
static_assert(sizeof(CoinBookkeeping) == 64);

// Event for the board input/output path: kind 1 asks to decrease the I/O
// node's coin counter of the source and slot (from 1) by the amount.
struct AmCreditEvent {
    uint32_t kind;
    uint32_t source;
    uint32_t slot;
    uint32_t amount;
};

enum : int {
    AM_CREDIT_NOTICE_COIN = 1,    // a coin was accepted without completing a credit
    AM_CREDIT_NOTICE_CREDIT = 2,  // credits were added
};

enum : int {
    AM_CREDIT_CHANGE_CONFIG = 0,
    AM_CREDIT_CHANGE_CREDITS = 1,
    AM_CREDIT_CHANGE_BOOKKEEPING = 2,
};

// Verbosity (0 at start): messages appear at 1 or more.
extern int32_t amCreditDebugLevel;

// The built-in default configuration.
const CoinConfig& amCreditDefaultConfig();

// 0, or -2 when the built-in default configuration had to be used.
int amCreditInit(const CoinConfig* config, const CreditPlayerRecord* players,
                 const CoinBookkeeping* bookkeeping);
int amCreditExit();
int amCreditClear();
int amCreditClearCredits(int clearCredits);
int amCreditSetNodeLayout(uint8_t code1, uint8_t code2);
int amCreditIsOneCoinOneCredit(const CoinConfig* config);
int amCreditTestAndClearChange(int which);
// Per-frame input of one counter source (1 or 2): counter values of up to
// four slots and the service bits (bit i + 4 for slot i). 0, or -1.
int amCreditFeed(int source, int slots, const uint16_t* values, uint32_t serviceBits);
int amCreditCheck(int player, int costIndex);  // 2 can pay, 1 partly there, 0 nothing
int amCreditPay(int player, int costIndex);    // 1 paid, 0 not
// The credit text, null in free play (or before the start); valid until the next call.
const char* amCreditGetText(int player);
int amCreditPopNotice();                  // next notice, 0 when none
const AmCreditEvent* amCreditGetEvent();  // next event (a copy), or null
int amCreditSetEvent(uint32_t kind, uint32_t source, uint32_t slot, uint32_t amount);  // 0 or -1
// Copies (number of players x 5) bytes, 32 bytes, 64 bytes; 0, or -1 for null.
int amCreditGetPlayerRecords(CreditPlayerRecord* out);
int amCreditGetConfig(CoinConfig* out);
int amCreditGetBookkeeping(CoinBookkeeping* out);

// Internal operations, also used by the feed.
int amCreditIsValidConfig(const CoinConfig* config);
int amCreditFixPlayerRecords();
int amCreditRoutePlayer(int source, int slot);
int amCreditGetMultiplier(int slot);
int amCreditInsertCoins(int player, int coins);  // credits gained
int amCreditService(int player, int credits);    // credits gained
int amCreditAddCoins(int chute, uint32_t coins, uint32_t credits);
int amCreditAddServiceCredits(uint32_t credits);
int amCreditPushNotice(int notice);
