// Credit engine: start and stop, configuration, change flags, rings and copies.
#include "board/credit/am_credit.h"

#include <cstdarg>
#include <cstring>

#include "board/credit/am_credit_state.h"
#include "board/device/am_log.h"

int32_t amCreditDebugLevel = 0;
AmCreditState g_credit;
std::mutex g_creditLock;

namespace {

const CoinConfig kDefault = {99, 9, 2, 0, 1, 1, 1, 0, {1, 1}, 0, 1, {1, 1, 1, 1, 1, 1, 1, 1}, {}};

bool InRange(uint8_t v, int lo, int hi) { return v >= lo && v <= hi; }

// The divisors and array bounds used elsewhere rest on these ranges: coinToCredit is at least 1
// and players fits the four records. A bonusAdder of 1 is refused, since only 0 (none) or 2-9 is
// accepted.
bool Valid(const CoinConfig& c) {
    if (!InRange(c.maxCredits, 9, 99) || !InRange(c.serviceLimit, 1, 99) ||
        !InRange(c.players, 1, 4) || c.chuteType > 1 || c.serviceType > 1 || c.unused6 > 1 ||
        c.freePlay > 1 || !InRange(c.multiplier[0], 1, 9) || !InRange(c.multiplier[1], 1, 9) ||
        !(c.bonusAdder == 0 || InRange(c.bonusAdder, 2, 9)) || !InRange(c.coinToCredit, 1, 9))
        return false;
    for (uint8_t cost : c.cost) {
        if (!InRange(cost, 1, 9)) return false;
    }
    return true;
}

// Repairs the records of the players in use against the configuration; true when a byte changed.
bool FixLocked() {
    // The flag reports real differences only, so records that already agree with the configuration
    // cause no needless write-back.
    bool changed = false;
    auto set = [&changed](uint8_t& field, uint8_t value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    // Records past the players in use are left as they are. For those in use, started fractions,
    // bonus progress and service runs are dropped, while credits are kept up to the maximum.
    for (int p = 0; p < g_credit.config.players && p < AM_CREDIT_PLAYERS; ++p) {
        CreditPlayerRecord& r = g_credit.players[p];
        if (r.credits > g_credit.config.maxCredits) set(r.credits, g_credit.config.maxCredits);
        set(r.fraction, 0);
        set(r.bonusProgress, 0);
        set(r.serviceCount, 0);
        set(r.coinsPerCredit, g_credit.config.coinToCredit);
    }
    return changed;
}

}  // namespace

void AmCreditLog(const char* format, ...) {
    if (amCreditDebugLevel < 1) return;
    va_list args;
    va_start(args, format);
    AmLogV("", 256, format, args);
    va_end(args);
}

const CoinConfig& amCreditDefaultConfig() { return kDefault; }

int amCreditIsValidConfig(const CoinConfig* config) {
    return config != nullptr && Valid(*config) ? 1 : 0;
}

// Raises the credits flag only when a byte changed; the result is 0 either way.
int amCreditFixPlayerRecords() {
    std::lock_guard<std::mutex> lock(g_creditLock);
    if (FixLocked()) g_credit.changed[AM_CREDIT_CHANGE_CREDITS] = 1;
    return 0;
}

int amCreditInit(const CoinConfig* config, const CreditPlayerRecord* players,
                 const CoinBookkeeping* bookkeeping) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    // Starts from an all-zero block, which also empties both rings and lowers the change flags.
    // The steps below only raise flags for data that the caller has to store again.
    g_credit = AmCreditState{};
    for (int s = 0; s < AM_CREDIT_SOURCES; ++s) {
        // 32 is 0x20, which amCreditRoutePlayer reads as slot plus 0, so slot 1 belongs to player
        // 1.
        g_credit.routing[s] = 32;
        g_credit.pulseTimer[s] = 13;
        // A value of 0x4000 or more makes amCreditFeed skip the comparison. The first reading of
        // each slot is therefore only remembered, and a counter already at 20 does not pay out 20
        // coins.
        for (uint16_t& v : g_credit.lastValue[s]) v = 0x8000;
    }
    int result = 0;
    if (config != nullptr && Valid(*config)) {
        g_credit.config = *config;
    } else {
        g_credit.config = kDefault;
        g_credit.changed[AM_CREDIT_CHANGE_CONFIG] = 1;
        result = -2;
    }
    // With the default configuration the passed player records are ignored and everyone starts
    // without credits.
    if (result == -2) {
        for (CreditPlayerRecord& r : g_credit.players) {
            r = CreditPlayerRecord{};
            r.coinsPerCredit = g_credit.config.coinToCredit;
        }
        g_credit.changed[AM_CREDIT_CHANGE_CREDITS] = 1;
    } else {
        // The accepted configuration has at most 4 players, so at most 20 bytes are copied, and
        // the source must hold 5 bytes for each player. With null the records stay zero, and
        // FixLocked then fills in coinsPerCredit and so raises the flag.
        if (players != nullptr)
            memcpy(g_credit.players, players, size_t(g_credit.config.players) * 5);
        if (FixLocked()) g_credit.changed[AM_CREDIT_CHANGE_CREDITS] = 1;
    }
    // Bookkeeping is taken over unchecked whatever the configuration result; with null the
    // counters stay at zero and are flagged for storing.
    if (bookkeeping != nullptr)
        g_credit.bookkeeping = *bookkeeping;
    else
        g_credit.changed[AM_CREDIT_CHANGE_BOOKKEEPING] = 1;
    g_credit.started = true;
    g_credit.initResult = result;
    return result;
}

int amCreditExit() {
    std::lock_guard<std::mutex> lock(g_creditLock);
    // Clearing started makes the feed, coin, service and payment calls refuse to work until the
    // next amCreditInit.
    g_credit = AmCreditState{};
    return 0;
}

int amCreditClear() {
    std::lock_guard<std::mutex> lock(g_creditLock);
    for (CreditPlayerRecord& r : g_credit.players) {
        r = CreditPlayerRecord{};
        // coinsPerCredit has to be set again after the reset, because the credit text reads it
        // from the record. Configuration, notices and events are kept.
        r.coinsPerCredit = g_credit.config.coinToCredit;
    }
    g_credit.bookkeeping = CoinBookkeeping{};
    g_credit.changed[AM_CREDIT_CHANGE_CREDITS] = 1;
    g_credit.changed[AM_CREDIT_CHANGE_BOOKKEEPING] = 1;
    return 0;
}

int amCreditClearCredits(int clearCredits) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    for (CreditPlayerRecord& r : g_credit.players) {
        // Fractions go in either case; bonus progress and service counts are left alone.
        r.fraction = 0;
        if (clearCredits != 0) r.credits = 0;
    }
    g_credit.changed[AM_CREDIT_CHANGE_CREDITS] = 1;
    return 0;
}

// Sets the routing codes and how many sources amCreditFeed accepts. The count is 0 after
// amCreditInit, so feeds of sources 1 and 2 return -1 until this is called. A zero code1 also
// disables code2, whatever its value.
int amCreditSetNodeLayout(uint8_t code1, uint8_t code2) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    g_credit.routing[0] = 32;
    g_credit.sourceCount = 0;
    if (code1 != 0) {
        g_credit.routing[1] = code1;
        g_credit.sourceCount = 1;
        if (code2 != 0) {
            g_credit.routing[2] = code2;
            g_credit.sourceCount = 2;
        }
    }
    return 0;
}

// Wider than one coin for one credit: without a bonus and with values up to 5, either the
// multipliers or coinToCredit may differ from 1, but not both. Multipliers 2 and 1 with
// coinToCredit 1 pass; multiplier 2 with coinToCredit 3 does not.
int amCreditIsOneCoinOneCredit(const CoinConfig* c) {
    if (c == nullptr) return 0;
    return c->bonusAdder == 0 && c->multiplier[0] <= 5 && c->multiplier[1] <= 5 &&
                   c->coinToCredit <= 5 &&
                   (c->coinToCredit == 1 || (c->multiplier[0] == 1 && c->multiplier[1] == 1))
               ? 1
               : 0;
}

// Reads and clears under one lock, so a change made afterwards raises the flag again and is not
// lost. Copy the data after this call, not before it.
int amCreditTestAndClearChange(int which) {
    if (which < 0 || which > 2) return 0;
    std::lock_guard<std::mutex> lock(g_creditLock);
    int value = int(g_credit.changed[which]);
    g_credit.changed[which] = 0;
    return value;
}

void AmCreditPushNoticeLocked(int notice) {
    // One place always stays free, so equal positions mean empty and a full ring is never mistaken
    // for an empty one.
    int next = (g_credit.noticeWrite + 1) % AM_CREDIT_RING;
    if (next == g_credit.noticeRead) return;  // full: dropped
    g_credit.notices[g_credit.noticeWrite] = uint8_t(notice);
    g_credit.noticeWrite = next;
}

int amCreditPushNotice(int notice) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    // The helper drops silently when the ring is full, so fullness is tested here first to be able
    // to return -1.
    int next = (g_credit.noticeWrite + 1) % AM_CREDIT_RING;
    if (next == g_credit.noticeRead) return -1;
    AmCreditPushNoticeLocked(notice);
    return 0;
}

int amCreditPopNotice() {
    std::lock_guard<std::mutex> lock(g_creditLock);
    // 0 stands for an empty ring, so a notice with the value 0 could not be told apart from none.
    if (g_credit.noticeRead == g_credit.noticeWrite) return 0;
    int notice = g_credit.notices[g_credit.noticeRead];
    g_credit.noticeRead = (g_credit.noticeRead + 1) % AM_CREDIT_RING;
    return notice;
}

int amCreditSetEvent(uint32_t kind, uint32_t source, uint32_t slot, uint32_t amount) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    AmCreditLog("%s:%s: %d - 0x%X 0x%X 0x%X\n", "am_credit.c", "amCreditSetEvent", int(kind),
                source, slot, amount);
    // Same ring rule as for notices: with 15 events waiting, the new one is refused and the older
    // ones stay.
    int next = (g_credit.eventWrite + 1) % AM_CREDIT_RING;
    if (next == g_credit.eventRead) return -1;
    g_credit.events[g_credit.eventWrite] = AmCreditEvent{kind, source, slot, amount};
    g_credit.eventWrite = next;
    return 0;
}

const AmCreditEvent* amCreditGetEvent() {
    static AmCreditEvent copy;
    std::lock_guard<std::mutex> lock(g_creditLock);
    if (g_credit.eventRead == g_credit.eventWrite) return nullptr;
    // Copied out because the ring place may be written again once the read position moves on. The
    // result holds until the next call that finds an event.
    copy = g_credit.events[g_credit.eventRead];
    g_credit.eventRead = (g_credit.eventRead + 1) % AM_CREDIT_RING;
    return &copy;
}

int amCreditGetPlayerRecords(CreditPlayerRecord* out) {
    if (out == nullptr) return -1;
    std::lock_guard<std::mutex> lock(g_creditLock);
    // After amCreditExit the player count is 0, so nothing is copied although the result is still
    // 0.
    int players = g_credit.config.players <= AM_CREDIT_PLAYERS ? g_credit.config.players : 0;
    memcpy(out, g_credit.players, size_t(players) * 5);
    return 0;
}

int amCreditGetConfig(CoinConfig* out) {
    if (out == nullptr) return -1;
    std::lock_guard<std::mutex> lock(g_creditLock);
    *out = g_credit.config;
    return 0;
}

int amCreditGetBookkeeping(CoinBookkeeping* out) {
    if (out == nullptr) return -1;
    std::lock_guard<std::mutex> lock(g_creditLock);
    *out = g_credit.bookkeeping;
    return 0;
}
