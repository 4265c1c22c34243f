// Credit engine: configuration checks, coins to credits, multipliers, bonus
// coins, maximum credits, service credits, free play, events and texts.
#include "board/credit/am_credit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/debug_capture.h"

namespace {

// Drives the credit engine from coin counter readings to credits, payments and bookkeeping. The
// engine keeps its state behind free functions, so the fixture starts it with a configuration and
// shuts it down after each test. Coins enter as counter readings through Feed, where the first
// reading only sets a baseline, or directly through amCreditInsertCoins. Results are seen in
// copies of the player records and bookkeeping, in queues of notices and events that empty as they
// are read, and in change flags that a query clears. This helper supplies the valid default
// configuration with a chosen number of coins per credit.
CoinConfig Config(uint8_t coinToCredit = 1) {
    CoinConfig c = amCreditDefaultConfig();
    c.coinToCredit = coinToCredit;
    return c;
}

class AmCredit : public ::testing::Test {
protected:
    void TearDown() override {
        amCreditExit();
        // The verbosity is a global that one test raises, so it is put back by hand to keep later
        // tests silent.
        amCreditDebugLevel = 0;
    }
    // Starts with the configuration, no records, empty bookkeeping, and one
    // slot-routed counter source.
    void Start(const CoinConfig& config) {
        // Passing an empty record instead of null matters: with null, amCreditInit starts the
        // bookkeeping afresh and flags it as changed.
        CoinBookkeeping book{};
        ASSERT_EQ(amCreditInit(&config, nullptr, &book), 0);
        // 32 is routing code 0x20, which sends each slot to the player of the same number. The 0
        // leaves source 2 out of the layout, so feeds for it are refused.
        amCreditSetNodeLayout(32, 0);
        // The query clears the flag, so a test sees only the changes it makes itself.
        for (int i = 0; i < 3; ++i) amCreditTestAndClearChange(i);
    }
    // Feeds source 1 with the counter of slot 0 (and slot 1).
    int Feed(uint16_t slot0, uint16_t slot1 = 0x8000, uint32_t service = 0) {
        const uint16_t values[2] = {slot0, slot1};
        return amCreditFeed(1, 2, values, service);
    }
    CreditPlayerRecord Player(int p) {
        // There is room for four records, and p is used as an index without a check, so it must be
        // 0 to 3.
        CreditPlayerRecord records[4] = {};
        amCreditGetPlayerRecords(records);
        return records[p];
    }
    CoinBookkeeping Book() {
        CoinBookkeeping b{};
        amCreditGetBookkeeping(&b);
        return b;
    }
    std::vector<int> Notices() {
        std::vector<int> out;
        // 0 means the queue is empty. The call takes out what it returns, so it also serves to
        // discard earlier notices.
        for (int n; (n = amCreditPopNotice()) != 0;) out.push_back(n);
        return out;
    }
    std::string Text(int player) {
        const char* t = amCreditGetText(player);
        // In free play the engine returns a null text, and building a std::string from a null
        // pointer is undefined.
        return t == nullptr ? "(null)" : t;
    }
};

}  // namespace

TEST_F(AmCredit, InvalidOrMissingConfigurationFallsBackToTheDefault) {
    struct Case {
        int byte;
        uint8_t value;
    } cases[] = {{0, 8},  {0, 100}, {1, 0},  {1, 100}, {2, 0},  {2, 5},
                 {3, 2},  {4, 2},   {6, 2},  {7, 2},   {8, 0},  {9, 10},
                 {10, 1}, {10, 10}, {11, 0}, {11, 10}, {12, 0}, {19, 10}};
    for (const Case& c : cases) {
        CoinConfig config = Config();
        // Each case starts from a valid configuration and spoils one byte at the given offset, so
        // a refusal can only come from that byte.
        reinterpret_cast<uint8_t*>(&config)[c.byte] = c.value;
        EXPECT_EQ(amCreditIsValidConfig(&config), 0) << c.byte;
        CreditPlayerRecord records[2] = {{5, 0, 1, 0, 0}, {3, 0, 1, 0, 0}};
        // -2 does not mean that the engine is stopped: it runs on with the default configuration,
        // as the checks below show. The stored credits 5 and 3 are given up with the rejected
        // configuration.
        EXPECT_EQ(amCreditInit(&config, records, nullptr), -2) << c.byte;
        CoinConfig used;
        amCreditGetConfig(&used);
        EXPECT_EQ(0, memcmp(&used, &amCreditDefaultConfig(), 32));
        EXPECT_EQ(Player(0).credits, 0);  // records cleared with the default
        EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_CONFIG), 1);
        EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_CONFIG), 0);
    }
    EXPECT_EQ(amCreditInit(nullptr, nullptr, nullptr), -2);
    const uint8_t expected[20] = {99, 9, 2, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The comparison is on raw bytes, so reordering the fields of CoinConfig fails here even when
    // their values stay the same.
    EXPECT_EQ(0, memcmp(&amCreditDefaultConfig(), expected, 20));
    EXPECT_EQ(amCreditTestAndClearChange(7), 0);
}

TEST_F(AmCredit, StoredRecordsAreRepairedAgainstTheConfiguration) {
    CoinConfig config = Config(3);
    config.maxCredits = 9;
    // Player 0 breaks the configuration in several ways: 20 credits are cut to the maximum of 9,
    // coins per credit go from 1 to 3, and fraction, bonus progress and service count return to 0.
    // Player 1 already fits and keeps its 4 credits.
    CreditPlayerRecord records[2] = {{20, 2, 1, 1, 4}, {4, 0, 3, 0, 0}};
    CoinBookkeeping book{};
    book.counter[AM_BOOK_TOTAL_COINS] = 77;
    ASSERT_EQ(amCreditInit(&config, records, &book), 0);
    const CreditPlayerRecord p0 = Player(0), p1 = Player(1);
    EXPECT_EQ(p0.credits, 9);
    EXPECT_EQ(p0.fraction, 0);
    EXPECT_EQ(p0.coinsPerCredit, 3);
    EXPECT_EQ(p0.bonusProgress, 0);
    EXPECT_EQ(p0.serviceCount, 0);
    EXPECT_EQ(p1.credits, 4);
    EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_CREDITS), 1);
    EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_CONFIG), 0);
    EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_BOOKKEEPING), 0);
    EXPECT_EQ(Book().counter[AM_BOOK_TOTAL_COINS], 77u);
    // Records already consistent change nothing.
    CreditPlayerRecord good[2] = {{4, 0, 3, 0, 0}, {0, 0, 3, 0, 0}};
    ASSERT_EQ(amCreditInit(&config, good, nullptr), 0);
    EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_CREDITS), 0);
    // The null bookkeeping argument causes this flag; the first start passed a record, which was
    // taken over unchanged.
    EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_BOOKKEEPING), 1);
}

TEST_F(AmCredit, TwoCoinsPerCreditGiveNoticesAndTexts) {
    Start(Config(2));
    ASSERT_EQ(Feed(5), 0);  // first reading: the baseline
    EXPECT_TRUE(Notices().empty());
    ASSERT_EQ(Feed(6), 0);
    // A coin that only adds to the fraction gives the coin notice. The coin that completes a
    // credit gives the credit notice instead, not both.
    EXPECT_EQ(Notices(), std::vector<int>{AM_CREDIT_NOTICE_COIN});
    EXPECT_EQ(Text(0), "1/2");
    ASSERT_EQ(Feed(7), 0);
    EXPECT_EQ(Notices(), std::vector<int>{AM_CREDIT_NOTICE_CREDIT});
    EXPECT_EQ(Text(0), "1 ");
    EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_CREDITS), 1);
    const CoinBookkeeping b = Book();
    EXPECT_EQ(b.counter[AM_BOOK_COIN1], 2u);
    EXPECT_EQ(b.counter[AM_BOOK_TOTAL_COINS], 2u);
    EXPECT_EQ(b.counter[AM_BOOK_COIN_CREDITS], 1u);
    EXPECT_EQ(b.counter[AM_BOOK_TOTAL_CREDITS], 1u);
}

TEST_F(AmCredit, CreditTextForms) {
    // A full credit is followed by a space, and the fraction is added only when it is not zero.
    // With no credits and more than one coin per credit the fraction stands alone, even as 0/2;
    // with one coin per credit no fraction is shown.
    struct Case {
        uint8_t perCredit, credits, fraction;
        const char* text;
    } cases[] = {
        {1, 3, 0, "3 "},  {1, 0, 0, "0 "},  {2, 3, 0, "3 "},      {2, 3, 1, "3 1/2"},
        {2, 0, 1, "1/2"}, {2, 0, 0, "0/2"}, {9, 12, 8, "12 8/9"},
    };
    for (const Case& c : cases) {
        CoinConfig config = Config(c.perCredit);
        CreditPlayerRecord r[2] = {{c.credits, 0, c.perCredit, 0, 0}, {}};
        ASSERT_EQ(amCreditInit(&config, r, nullptr), 0);
        // The stored fraction is dropped at the start; add it by coins.
        if (c.fraction != 0) amCreditInsertCoins(0, c.fraction);
        EXPECT_EQ(Text(0), c.text);
    }
}

TEST_F(AmCredit, BonusAdderCountsEveryNthCoinTwice) {
    CoinConfig config = Config(1);
    config.bonusAdder = 3;
    Start(config);
    EXPECT_EQ(amCreditInsertCoins(0, 1), 1);
    EXPECT_EQ(amCreditInsertCoins(0, 1), 1);
    // The call returns the credits it added. This is the third coin, so it counts twice and the
    // progress starts again at 0.
    EXPECT_EQ(amCreditInsertCoins(0, 1), 2);
    EXPECT_EQ(amCreditInsertCoins(0, 4), 5);  // progress 4: one bonus, 1 left
    EXPECT_EQ(Player(0).bonusProgress, 1);
    EXPECT_EQ(amCreditPay(0, 0), 1);  // a payment clears the progress
    EXPECT_EQ(Player(0).bonusProgress, 0);
}

TEST_F(AmCredit, MultipliersFollowTheChuteType) {
    struct Case {
        uint8_t chuteType;
        int slot;
        int credits;
    } cases[] = {{0, 0, 2}, {0, 1, 5}, {1, 0, 2}, {1, 1, 2}};
    // Type 0 gives each slot its own multiplier, so one coin in slot 1 is worth 5. Type 1 uses the
    // first multiplier for both slots, which makes it 2.
    for (const Case& c : cases) {
        CoinConfig config = Config(1);
        config.chuteType = c.chuteType;
        config.multiplier[0] = 2;
        config.multiplier[1] = 5;
        Start(config);
        EXPECT_EQ(amCreditGetMultiplier(c.slot), c.chuteType == 1 ? 2 : (c.slot == 0 ? 2 : 5));
        // The first feed sets the baseline 0x10 for both slots. Raising one of them to 0x11 then
        // makes exactly one coin.
        uint16_t values[2] = {0x10, 0x10};
        amCreditFeed(1, 2, values, 0);
        values[c.slot] = 0x11;
        amCreditFeed(1, 2, values, 0);
        // Chute type 1 credits the slot's player, type 0 always player 1.
        const int player = c.chuteType == 1 ? c.slot : 0;
        EXPECT_EQ(Player(player).credits, c.credits) << int(c.chuteType) << c.slot;
        EXPECT_EQ(Book().counter[AM_BOOK_COIN1 + c.slot], 1u);  // coins, not multiplied
    }
}

TEST_F(AmCredit, MaximumCreditsByRegionCapTheCredits) {
    for (uint8_t max : {9, 24}) {
        CoinConfig config = Config(2);
        config.maxCredits = max;
        Start(config);
        // At two coins per credit, 19 coins would make 9 credits and one coin over. Reaching the
        // maximum drops that coin rather than keeping it as a fraction.
        EXPECT_EQ(amCreditInsertCoins(0, 2 * max + 1), max);  // capped, fraction dropped
        EXPECT_EQ(Player(0).credits, max);
        EXPECT_EQ(Player(0).fraction, 0);
        // Throws away the notices of the direct insert, so the check below sees only what the feed
        // produces.
        Notices();
        // At the maximum a coin gives no notice and no credit, but is booked.
        Feed(0x20);
        Feed(0x21);
        EXPECT_EQ(Player(0).credits, max);
        EXPECT_TRUE(Notices().empty());
        EXPECT_EQ(Book().counter[AM_BOOK_COIN1], 1u);
        // Coins put in through amCreditInsertCoins are not booked, so the credits from the insert
        // above do not appear here either.
        EXPECT_EQ(Book().counter[AM_BOOK_COIN_CREDITS], 0u);
    }
}

TEST_F(AmCredit, CounterReadingsCountOnlyRealCoins) {
    Start(Config(1));
    struct Step {
        uint16_t value;
        int credits;  // total after the step
    } steps[] = {
        {5, 0},                                 // from the start value 0x8000: nothing
        {7, 2},                                 // two coins
        {7, 2},                                 // unchanged
        {0x4009, 2},                            // status bit set: never counts
        {0x000A, 2},                            // from a status reading: nothing
        {0x000B, 3}, {0x8010, 3}, {0x0105, 3},  // after a status reading: only the new baseline
        {0x0107, 5},
    };
    for (const Step& s : steps) {
        ASSERT_EQ(Feed(s.value), 0);
        EXPECT_EQ(Player(0).credits, s.credits) << std::hex << s.value;
    }
    // The difference counts modulo 256: 0x07 to 0x02 is 251 coins, capped at 99 credits.
    ASSERT_EQ(Feed(0x0202), 0);
    EXPECT_EQ(Player(0).credits, 99);
    // The credit limit does not touch the coin count: all 251 coins of the last step are booked,
    // 256 in total, although the credits stop at 99.
    EXPECT_EQ(Book().counter[AM_BOOK_TOTAL_COINS], 2u + 1u + 2u + 251u);
}

TEST_F(AmCredit, CounterReachingALowByteOfZeroAsksForADecrease) {
    Start(Config(1));
    EXPECT_EQ(amCreditGetEvent(), nullptr);
    Feed(0xFE);
    // From 0xFE to 0x100 the low byte advances by 2 modulo 256, which gives two credits. The event
    // carries the full reading 0x100 as its amount and numbers the slot from 1.
    Feed(0x100);
    const AmCreditEvent* e = amCreditGetEvent();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, 1u);
    EXPECT_EQ(e->source, 1u);
    EXPECT_EQ(e->slot, 1u);
    EXPECT_EQ(e->amount, 0x100u);
    EXPECT_EQ(Player(0).credits, 2);
    EXPECT_EQ(amCreditGetEvent(), nullptr);
    // Source 2 books on chutes 3 and 4.
    amCreditSetNodeLayout(32, 32);
    // The first array is the baseline. The second adds 1 and 3 coins, which go to bookkeeping
    // counters 2 and 3, following the two chutes of source 1.
    const uint16_t a[2] = {0x30, 0x30}, b[2] = {0x31, 0x33};
    ASSERT_EQ(amCreditFeed(2, 2, a, 0), 0);
    ASSERT_EQ(amCreditFeed(2, 2, b, 0), 0);
    EXPECT_EQ(Book().counter[2], 1u);
    EXPECT_EQ(Book().counter[3], 3u);
}

TEST_F(AmCredit, FeedRefusesUnknownSourcesAndMissingValues) {
    Start(Config(1));
    const uint16_t values[4] = {1, 2, 3, 4};
    EXPECT_EQ(amCreditFeed(2, 2, values, 0), -1);  // one source laid out
    EXPECT_EQ(amCreditFeed(1, 2, nullptr, 0), -1);
    EXPECT_EQ(amCreditFeed(-1, 2, values, 0), -1);
    amCreditSetNodeLayout(0, 0);
    EXPECT_EQ(amCreditFeed(1, 2, values, 0), -1);
    // Source 0 is accepted even with an empty layout, while source 1 needs an entry of its own.
    EXPECT_EQ(amCreditFeed(0, 2, values, 0), 0);
}

TEST_F(AmCredit, RoutingCodesPickThePlayer) {
    CoinConfig config = Config(1);
    config.chuteType = 1;
    config.players = 3;
    Start(config);
    // In these cases codes 0x11 to 0x13 name a player by their low digit whatever the slot, and
    // 0x20 and 0x21 add the low digit to the slot. A result beyond the three configured players
    // falls back to player 0: 0x21 with slot 2 would be 3. So does code 0x30.
    struct Case {
        uint8_t code;
        int slot, player;
    } cases[] = {{0x11, 0, 1}, {0x12, 3, 2}, {0x13, 0, 0}, {0x20, 2, 2},
                 {0x21, 1, 2}, {0x21, 2, 0}, {0x30, 1, 0}};
    for (const Case& c : cases) {
        amCreditSetNodeLayout(c.code, 0);
        EXPECT_EQ(amCreditRoutePlayer(1, c.slot), c.player) << std::hex << int(c.code);
    }
    config.chuteType = 0;
    Start(config);
    amCreditSetNodeLayout(0x11, 0);
    // With chute type 0 the routing code is ignored: 0x11 gave player 1 above and gives player 0
    // here.
    EXPECT_EQ(amCreditRoutePlayer(1, 0), 0);
}

TEST_F(AmCredit, HeldServiceSwitchGivesOneCreditPerPressUpToTheLimit) {
    CoinConfig config = Config(1);
    config.serviceLimit = 2;
    Start(config);
    uint16_t counter = 0x10;
    Feed(counter);
    // The counter value stays the same throughout, so the feeds add no coins and only the service
    // bit 0x10 changes. The last feed releases the switch, which lets the next hold count as a new
    // press.
    auto hold = [&](int feeds) {
        for (int i = 0; i < feeds; ++i) Feed(counter, 0x8000, 0x10);
        Feed(counter);  // released
    };
    hold(30);
    EXPECT_EQ(Player(0).credits, 1);
    EXPECT_EQ(Notices(), std::vector<int>{AM_CREDIT_NOTICE_CREDIT});
    hold(6);  // too short
    EXPECT_EQ(Player(0).credits, 1);
    // Seven feeds in a row are the shortest hold that counts. The first hold of 30 still gave one
    // credit, because holding on does not repeat.
    hold(7);
    EXPECT_EQ(Player(0).credits, 2);
    hold(7);  // limit of 2 reached
    EXPECT_EQ(Player(0).credits, 2);
    // The press refused at the limit is not booked, so bookkeeping and credits agree at 2.
    EXPECT_EQ(Book().counter[AM_BOOK_SERVICE_CREDITS], 2u);
    EXPECT_EQ(Book().counter[AM_BOOK_TOTAL_CREDITS], 2u);
    // A coin resets the count.
    Feed(++counter);
    // The limit applies to service credits since the last coin, so after this reset the next press
    // works again.
    EXPECT_EQ(Player(0).serviceCount, 0);
    EXPECT_EQ(Player(0).credits, 3);
    hold(7);
    EXPECT_EQ(Player(0).credits, 4);
    // A very long hold still gives only one.
    hold(600);
    // 600 feeds are more than 256, so a hold counter of one byte would wrap around and could give
    // a second credit.
    EXPECT_EQ(Player(0).credits, 5);
}

TEST_F(AmCredit, CommonServiceGivesEveryPlayerBelowTheMaximum) {
    CoinConfig config = Config(1);
    config.chuteType = 1;
    config.serviceType = 0;
    config.maxCredits = 9;
    Start(config);
    amCreditInsertCoins(1, 9);
    // The return value is the number of credits given. Player 1, whose switch this is, stands at
    // the maximum of 9, so only player 0 receives one.
    EXPECT_EQ(amCreditService(1, 1), 1);  // player 2 is full
    EXPECT_EQ(Player(0).credits, 1);
    EXPECT_EQ(Player(1).credits, 9);
    // Common service keeps its count in the record of player 0, whichever switch was pressed;
    // separate service below uses the player's own record.
    EXPECT_EQ(Player(0).serviceCount, 1);  // the common count
    // Separate service: only the switch's player.
    config.serviceType = 1;
    Start(config);
    EXPECT_EQ(amCreditService(1, 2), 2);
    EXPECT_EQ(Player(0).credits, 0);
    EXPECT_EQ(Player(1).credits, 2);
    EXPECT_EQ(Player(1).serviceCount, 1);
}

TEST_F(AmCredit, CheckAndPay) {
    CoinConfig config = Config(2);
    // The second argument of amCreditCheck and amCreditPay is an index into this cost table, not
    // an amount, so index 2 costs 3 credits.
    config.cost[2] = 3;
    Start(config);
    EXPECT_EQ(amCreditCheck(0, 2), 0);
    amCreditInsertCoins(0, 1);
    EXPECT_EQ(amCreditCheck(0, 2), 1);  // a coin fraction only
    amCreditInsertCoins(0, 5);
    // The answers are 0 for nothing inserted, 1 for something but too little, and 2 for enough.
    // Here 1 + 5 coins make 3 credits, exactly the cost, so the payment leaves 0.
    EXPECT_EQ(amCreditCheck(0, 2), 2);
    EXPECT_EQ(amCreditPay(0, 2), 1);
    EXPECT_EQ(Player(0).credits, 0);
    EXPECT_EQ(amCreditPay(0, 2), 0);
    EXPECT_EQ(amCreditCheck(0, 8), 0);
    EXPECT_EQ(amCreditCheck(0, -1), 0);
    EXPECT_EQ(amCreditCheck(2, 0), 0);  // two players configured
    EXPECT_EQ(amCreditPay(4, 0), 0);
}

TEST_F(AmCredit, FreePlayTouchesNoCreditsAndOnlyBooksCoins) {
    CoinConfig config = Config(1);
    config.freePlay = 1;
    Start(config);
    // The check reports enough and the payment succeeds with no credits at all, so callers need no
    // special case for free play.
    EXPECT_EQ(amCreditCheck(0, 0), 2);
    EXPECT_EQ(amCreditPay(0, 0), 1);
    EXPECT_EQ(Text(0), "(null)");
    Feed(0x10);
    Feed(0x12);
    EXPECT_EQ(Player(0).credits, 0);
    EXPECT_EQ(Book().counter[AM_BOOK_TOTAL_COINS], 2u);
    EXPECT_EQ(Book().counter[AM_BOOK_COIN_CREDITS], 0u);
    EXPECT_EQ(amCreditService(0, 1), 0);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(AmCredit, RingsHoldFifteenEntries) {
    Start(Config(1));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(amCreditSetEvent(1, 1, 1, uint32_t(i)), 0);
    // A full ring refuses the new event and keeps the old ones, which then come out in the order
    // they went in.
    EXPECT_EQ(amCreditSetEvent(1, 1, 1, 99), -1);
    for (int i = 0; i < 15; ++i) {
        const AmCreditEvent* e = amCreditGetEvent();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->amount, uint32_t(i));
    }
    EXPECT_EQ(amCreditGetEvent(), nullptr);
    for (int i = 0; i < 20; ++i) amCreditInsertCoins(0, 1);
    // The 20 inserts bring more notices than the ring holds. The surplus is dropped without a sign
    // to the caller.
    EXPECT_EQ(Notices().size(), 15u);
}

TEST_F(AmCredit, MessagesAppearOnlyAboveVerbosityZero) {
    Start(Config(1));
    // The capture must exist before the first event, so that silence at verbosity 0 is observed
    // and not just assumed.
    DebugCapture capture;
    amCreditSetEvent(1, 2, 3, 0x100);
    EXPECT_EQ(capture.Text(), "");
    amCreditDebugLevel = 1;
    amCreditSetEvent(1, 2, 3, 0x100);
    EXPECT_TRUE(capture.Contains("am_credit.c:amCreditSetEvent: 1 - 0x2 0x3 0x100\n"));
    amCreditInsertCoins(0, 2);
    EXPECT_TRUE(capture.Contains("Inserted 2 coin(s).\n"));
}

TEST_F(AmCredit, ClearingCreditsAndRecords) {
    Start(Config(2));
    amCreditInsertCoins(0, 5);
    ASSERT_EQ(Player(0).credits, 2);
    ASSERT_EQ(Player(0).fraction, 1);
    // The insert has set this flag, so it is cleared here; otherwise the check after
    // amCreditClearCredits would prove nothing.
    amCreditTestAndClearChange(AM_CREDIT_CHANGE_CREDITS);
    amCreditClearCredits(0);
    EXPECT_EQ(Player(0).credits, 2);
    EXPECT_EQ(Player(0).fraction, 0);
    EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_CREDITS), 1);
    // Argument 0 drops only the coin fraction, while 1 takes the whole credits as well.
    amCreditClearCredits(1);
    EXPECT_EQ(Player(0).credits, 0);
    amCreditInsertCoins(0, 4);
    amCreditAddCoins(0, 4, 2);
    amCreditClear();
    EXPECT_EQ(Player(0).credits, 0);
    // Clearing resets the credits but leaves the coins per credit as configured, so the next coins
    // still count two to a credit.
    EXPECT_EQ(Player(0).coinsPerCredit, 2);
    EXPECT_EQ(Book().counter[AM_BOOK_TOTAL_COINS], 0u);
    EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_BOOKKEEPING), 1);
}

TEST_F(AmCredit, OneCoinOneCreditTest) {
    // The test is wider than its name: five coins per credit still pass and six do not. A bonus
    // adder fails it, as do the unequal multipliers in this table.
    struct Case {
        uint8_t m1, m2, bonus, perCredit;
        int expected;
    } cases[] = {
        {1, 1, 0, 1, 1}, {5, 5, 0, 1, 1}, {1, 1, 0, 5, 1}, {2, 1, 0, 2, 0},
        {6, 1, 0, 1, 0}, {1, 1, 0, 6, 0}, {1, 1, 2, 1, 0},
    };
    for (const Case& c : cases) {
        CoinConfig config = Config(c.perCredit);
        config.multiplier[0] = c.m1;
        config.multiplier[1] = c.m2;
        config.bonusAdder = c.bonus;
        EXPECT_EQ(amCreditIsOneCoinOneCredit(&config), c.expected)
            << int(c.m1) << int(c.m2) << int(c.bonus) << int(c.perCredit);
    }
    EXPECT_EQ(amCreditIsOneCoinOneCredit(nullptr), 0);
}

TEST_F(AmCredit, CopiesRefuseNullDestinations) {
    Start(Config(1));
    // The engine is running at this point, so -1 comes from the null destination and not from a
    // missing start.
    EXPECT_EQ(amCreditGetPlayerRecords(nullptr), -1);
    EXPECT_EQ(amCreditGetConfig(nullptr), -1);
    EXPECT_EQ(amCreditGetBookkeeping(nullptr), -1);
}
