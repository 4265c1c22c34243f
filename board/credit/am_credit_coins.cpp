// Credit engine: coins and service credits, the per-frame feed, checks,
// payments and the credit text.
#include <cstdio>

#include "board/credit/am_credit.h"
#include "board/credit/am_credit_state.h"

namespace {

constexpr uint8_t kServiceHoldFeeds = 7;

bool FreePlay() { return g_credit.config.freePlay != 0; }

// Common service: chute type 1 with service type 0.
bool CommonService() { return g_credit.config.chuteType == 1 && g_credit.config.serviceType == 0; }

// Checks both the configured count and the array size, so a player that passes can index the
// records directly.
bool PlayerInRange(int player) {
    return player >= 0 && player < g_credit.config.players && player < AM_CREDIT_PLAYERS;
}

// Adds credits to a record, capped at the maximum (the fraction is dropped
// when capped); the credits gained.
int AddCapped(CreditPlayerRecord& r, int credits) {
    // Reaching the maximum exactly also counts as capped. With 98 credits, a maximum of 99 and 3
    // added, the record ends at 99 and the gain is 1.
    const int max = g_credit.config.maxCredits;
    int before = r.credits, after = before + credits;
    if (after >= max) {
        after = max;
        r.fraction = 0;
    }
    r.credits = uint8_t(after);
    return after - before;
}

}  // namespace

CreditPlayerRecord& AmCreditRecordFor(int player) {
    // With chute type 0 all players share record 0. Otherwise the player is used as an index
    // unchecked, so callers test PlayerInRange first.
    return g_credit.players[g_credit.config.chuteType == 0 ? 0 : player];
}

int amCreditRoutePlayer(int source, int slot) {
    if (source < 0 || source >= AM_CREDIT_SOURCES) return 0;
    std::lock_guard<std::mutex> lock(g_creditLock);
    const uint8_t code = g_credit.routing[source];
    int player = 0;
    // The high half of the code picks the rule: 0x12 is player 2 for every slot, 0x21 is the slot
    // plus 1. Other codes give player 0.
    if ((code >> 4) == 1)
        player = code & 0xF;
    else if ((code >> 4) == 2)
        player = slot + (code & 0xF);
    // A player outside the configured count falls back to record 0, so a coin is credited there
    // rather than lost.
    if (g_credit.config.chuteType == 0 || player < 0 || player >= g_credit.config.players)
        player = 0;
    return player;
}

int amCreditGetMultiplier(int slot) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    // With one record per player the first multiplier applies to every slot; otherwise even slots
    // use the first and odd slots the second.
    if (g_credit.config.chuteType == 1) return g_credit.config.multiplier[0];
    return g_credit.config.multiplier[(slot & 1) == 0 ? 0 : 1];
}

// Takes coins already multiplied by the caller. Bonus coins are added first, then the sum with the
// stored fraction is split into credits and a new fraction.
int amCreditInsertCoins(int player, int coins) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    if (!g_credit.started || FreePlay() || !PlayerInRange(player) || coins < 0) return 0;
    CreditPlayerRecord& r = AmCreditRecordFor(player);
    const int max = g_credit.config.maxCredits;
    const int before = r.credits;
    int bonus = 0;
    if (g_credit.config.bonusAdder != 0) {
        // With an adder of 3, progress 2 and 4 coins, the sum 6 gives 2 bonus coins and leaves
        // progress 0. Bonus coins do not count toward the next bonus.
        int progress = r.bonusProgress + coins;
        bonus = progress / g_credit.config.bonusAdder;
        r.bonusProgress = uint8_t(progress % g_credit.config.bonusAdder);
        if (bonus > 0) AmCreditLog("Bonus %d coin(s).\n", bonus);
    }
    // A record holding 0 would divide by zero, so the configured value, at least 1 once started,
    // steps in.
    const int perCredit = r.coinsPerCredit != 0 ? r.coinsPerCredit : g_credit.config.coinToCredit;
    // At 3 coins per credit, 5 coins on a fraction of 2 make 7: 2 credits gained and a fraction of
    // 1.
    const int total = coins + bonus + r.fraction;
    r.fraction = uint8_t(total % perCredit);
    const int gained = total / perCredit;
    int credits = before + gained;
    if (credits >= max) {
        credits = max;
        r.fraction = 0;
    }
    // The reset that follows gives back the full service allowance. With common service that count
    // lives in record 0, where amCreditService keeps it.
    r.credits = uint8_t(credits);
    (CommonService() ? g_credit.players[0] : r).serviceCount = 0;
    g_credit.changed[AM_CREDIT_CHANGE_CREDITS] = 1;
    AmCreditLog("Inserted %d coin(s).\n", coins);
    // A record already at the maximum takes the coin without a notice, and the result is 0. Using
    // gained rather than the capped difference is fine here, as there was room for at least one
    // credit.
    if (before < max) {
        if (gained > 0)
            AmCreditPushNoticeLocked(AM_CREDIT_NOTICE_CREDIT);
        else if (coins > 0)
            AmCreditPushNoticeLocked(AM_CREDIT_NOTICE_COIN);
    }
    return credits - before;
}

int amCreditService(int player, int credits) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    if (!g_credit.started || FreePlay() || !PlayerInRange(player) || credits <= 0) return 0;
    const int max = g_credit.config.maxCredits;
    const int limit = g_credit.config.serviceLimit;
    int gained = 0;
    if (!CommonService()) {
        CreditPlayerRecord& r = AmCreditRecordFor(player);
        // serviceLimit bounds service credits in a row; only amCreditInsertCoins among the coin
        // paths sets the count back to 0.
        if (r.serviceCount < limit && r.credits < max) {
            r.serviceCount++;
            gained = AddCapped(r, credits);
        }
    } else {
        CreditPlayerRecord& common = g_credit.players[0];
        if (common.serviceCount < limit) {
            // One press credits each player below the maximum but counts once against the limit.
            // The gain is the sum, so 2 players gaining 1 each return 2.
            for (int p = 0; p < g_credit.config.players && p < AM_CREDIT_PLAYERS; ++p) {
                if (g_credit.players[p].credits < max)
                    gained += AddCapped(g_credit.players[p], credits);
            }
            if (gained > 0) common.serviceCount++;
        }
    }
    g_credit.changed[AM_CREDIT_CHANGE_CREDITS] = 1;
    if (gained > 0) {
        AmCreditLog("Service %d credit(s).\n", gained);
        AmCreditPushNoticeLocked(AM_CREDIT_NOTICE_CREDIT);
    }
    return gained;
}

int amCreditAddCoins(int chute, uint32_t coins, uint32_t credits) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    CoinBookkeeping& b = g_credit.bookkeeping;
    // Only chutes 1-4 have counters of their own; a chute beyond them must not
    // land in the totals.
    if (chute >= 0 && chute < 4) b.counter[AM_BOOK_COIN1 + chute] += coins;
    b.counter[AM_BOOK_TOTAL_COINS] += coins;
    b.counter[AM_BOOK_COIN_CREDITS] += credits;
    b.counter[AM_BOOK_TOTAL_CREDITS] += credits;
    g_credit.changed[AM_CREDIT_CHANGE_BOOKKEEPING] = 1;
    return 0;
}

int amCreditAddServiceCredits(uint32_t credits) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    // Service credits enter the overall total but not the coin credits, which keeps the two
    // origins apart.
    g_credit.bookkeeping.counter[AM_BOOK_SERVICE_CREDITS] += credits;
    g_credit.bookkeeping.counter[AM_BOOK_TOTAL_CREDITS] += credits;
    g_credit.changed[AM_CREDIT_CHANGE_BOOKKEEPING] = 1;
    return 0;
}

// Turns counter readings into coins and held service bits into credits. The lock is taken in short
// steps because the operations called in between lock it themselves, and std::mutex must not be
// locked twice by one thread. values must hold an entry for each slot read, at most four.
int amCreditFeed(int source, int slots, const uint16_t* values, uint32_t serviceBits) {
    uint8_t routing;
    {
        std::lock_guard<std::mutex> lock(g_creditLock);
        if (!g_credit.started || source < 0 || source > g_credit.sourceCount ||
            source >= AM_CREDIT_SOURCES || values == nullptr)
            return -1;
        routing = g_credit.routing[source];
    }
    // Source 0 would take switch-type coin inputs; this system never feeds it.
    if (source == 0 || routing == 0) return 0;
    const int count = slots < AM_CREDIT_SLOTS ? slots : AM_CREDIT_SLOTS;
    for (int i = 0; i < count; ++i) {
        const uint16_t v = values[i];
        uint16_t last;
        {
            // The new reading is stored even when it is skipped below, so the next feed compares
            // against it.
            std::lock_guard<std::mutex> lock(g_creditLock);
            last = g_credit.lastValue[source][i];
            g_credit.lastValue[source][i] = v;
        }
        // Readings of 0x4000 and up are not counted, and neither is the first normal reading after
        // one.
        if (v >= 0x4000 || last >= 0x4000 || (v & 0xFF) == (last & 0xFF)) continue;
        // Only the low byte counts, which handles its wrap: from 0xFE to 0x02 gives 4 coins. A
        // step of 256 or more would lose the multiples of 256.
        const int coins = (v - last) & 0xFF;
        const int player = amCreditRoutePlayer(source, i);
        // Credits come from the multiplied coins, while the bookkeeping below receives the raw
        // count.
        const int credits = amCreditInsertCoins(player, coins * amCreditGetMultiplier(i));
        // Source 1 fills chutes 0-3 and source 2 starts at chute 2, so its slot 1 is counted as
        // chute 3.
        amCreditAddCoins(source == 1 ? i : i + 2, uint32_t(coins), uint32_t(credits));
        // Asks for the high part to be taken off: 0x0100 gives an amount of 256. The reduced
        // reading keeps its low byte at 0, so it adds no coins in the next feed.
        if ((v & 0xFF) == 0) amCreditSetEvent(1, uint32_t(source), uint32_t(i + 1), v & 0xFF00u);
    }
    // Looks at all four slots even when fewer counters were passed; bit 4 is slot 0 and bit 7 is
    // slot 3.
    for (int i = 0; i < AM_CREDIT_SLOTS; ++i) {
        bool grant = false;
        {
            std::lock_guard<std::mutex> lock(g_creditLock);
            uint8_t& hold = g_credit.hold[source][i];
            if ((serviceBits & (1u << (i + 4))) != 0) {
                if (hold < 0xFF) ++hold;  // saturates: a long hold gives one credit
                // Equality grants on the seventh feed in a row only. One feed with the bit clear
                // starts the count again, which filters short pulses.
                grant = hold == kServiceHoldFeeds;
            } else {
                hold = 0;
            }
        }
        // Granted outside the block above, because amCreditService needs the lock that the block
        // held.
        if (grant) {
            const int credits = amCreditService(amCreditRoutePlayer(source, i), 1);
            amCreditAddServiceCredits(uint32_t(credits));
        }
    }
    std::lock_guard<std::mutex> lock(g_creditLock);
    g_credit.previousService[source] = serviceBits;
    return 0;
}

int amCreditCheck(int player, int costIndex) {
    std::lock_guard<std::mutex> lock(g_creditLock);
    if (!g_credit.started || !PlayerInRange(player) || costIndex < 0 || costIndex > 7) return 0;
    if (FreePlay()) return 2;
    const CreditPlayerRecord& r = AmCreditRecordFor(player);
    if (r.credits >= g_credit.config.cost[costIndex]) return 2;
    // Some credit or a started fraction counts as partly there, even if the cost is far higher.
    return r.credits != 0 || r.fraction != 0 ? 1 : 0;
}

int amCreditPay(int player, int costIndex) {
    // The check releases the lock before it is taken again here, so the credits are compared once
    // more before the subtraction, which could otherwise wrap below zero.
    if (amCreditCheck(player, costIndex) != 2) return 0;
    std::lock_guard<std::mutex> lock(g_creditLock);
    CreditPlayerRecord& r = AmCreditRecordFor(player);
    if (!FreePlay()) {
        const uint8_t cost = g_credit.config.cost[costIndex];
        if (r.credits < cost) return 0;  // taken in the meantime
        r.credits = uint8_t(r.credits - cost);
    }
    // Paying ends the run of coins toward a bonus, in free play too, where no credits are taken.
    r.bonusProgress = 0;
    g_credit.changed[AM_CREDIT_CHANGE_CREDITS] = 1;
    return 1;
}

const char* amCreditGetText(int player) {
    static char text[32];
    std::lock_guard<std::mutex> lock(g_creditLock);
    if (!g_credit.started || FreePlay()) return nullptr;
    text[0] = '\0';
    if (!PlayerInRange(player)) return text;
    const CreditPlayerRecord& r = AmCreditRecordFor(player);
    const int per = r.coinsPerCredit;
    // With one coin per credit there is no fraction to show, so even zero credits print as a
    // number.
    if (per <= 1) {
        snprintf(text, sizeof text, "%d ", r.credits);
        return text;
    }
    int n = 0;
    if (r.credits != 0) n = snprintf(text, sizeof text, "%d ", r.credits);
    // At 3 coins per credit, 2 credits and fraction 1 read "2 1/3", 2 credits alone read "2 ", and
    // an empty record reads "0/3".
    if (!(r.credits != 0 && r.fraction == 0))
        snprintf(text + n, sizeof text - size_t(n), "%d/%d", r.fraction, per);
    return text;
}
