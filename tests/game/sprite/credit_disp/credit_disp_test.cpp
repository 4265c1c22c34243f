// The credit display on a marked bank 167 over the landed credit front end
// (the board's coin settings and credit engine, the cost copies), with the
// attract controller and the game main in given states:
// the labels, the general message cycle one message per tick with frame
// resets, the blinking covered message, the title-screen and continue
// messages, the credit count's codes and places, and the states in which
// nothing is drawn and the clock stands.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "board/backup/backup_records.h"
#include "board/credit/am_credit.h"
#include "game/flow/credit/credit_ctrl.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/sprite/credit_disp/credit_count.h"
#include "game/sprite/credit_disp/credit_disp.h"
#include "game/sprite/handle/spr_anim_player.h"
#include "tests/game/sprite/overlay_fixture.h"
#include "tests/support/game_main_scope.h"

namespace {

// Attract controller states of the steps the display reads.
constexpr int32_t kStateInfo = 4, kStateTitle = 6, kStateRating = 13;

// The display takes its input from three places: the board's credit engine, the game's own cost
// copies, and the state of the attract controller or game main. Tests set these first, call Make,
// then compare the slots switched on and the pictures drawn.
class CreditDisp : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CBackupMgr::Create(1280, 768);
        CBackupMgr::Load();  // the board still off: defaults, normal operation
        SetBoardEnabled(1);
        SetBoardPolling(1);
        CBoard::Create();
        *BoardIoGetBlock() = BoardIoState{};
        LoadMarked(OVERLAY_CREDIT_BANK);
        // The information state is one in which the display draws and its clock runs, so tests
        // that need another screen set it themselves.
        SetAttract(kStateInfo);
    }
    void TearDown() override {
        m_attract.reset();
        SetBoardPolling(0);
        SetBoardEnabled(0);
        amCreditExit();
        CBackupMgr::Destroy();
        // The cost copies are set through free functions and outlive the fixture, so they are
        // cleared for the next test.
        for (auto set : {SetCost1, SetCost2, SetCost3, SetCost4}) set(0);
        OverlayTest::TearDown();
    }

    // COST1 to COST4, coins per credit and free play in the board's coin
    // settings and the game's cost copies.
    static void Configure(int cost1, int cost3, int perCredit = 1, int freePlay = 0, int cost2 = 1, int cost4 = 1) {
        CoinConfig& c = BoardIoGetBlock()->coin.coin;
        c = amCreditDefaultConfig();
        // Leaves room for the largest count the fixture's cases reach, 12 credits from 25 coins at
        // two a credit.
        c.maxCredits = 24;
        c.players = 1;
        c.freePlay = uint8_t(freePlay);
        c.coinToCredit = uint8_t(perCredit);
        const int costs[4] = {cost1, cost2, cost3, cost4};
        for (int i = 0; i < 4; ++i) c.cost[i] = uint8_t(costs[i]);
        c.cost[7] = 1;
        // A fatal assertion here leaves Configure alone: the caller runs on, with the cost copies
        // below not yet set.
        ASSERT_EQ(amCreditInit(&c, nullptr, nullptr), 0);
        // In free play the game's copies become 0 while the board's settings keep the costs passed
        // in.
        SetCost1(freePlay ? 0 : cost1);
        SetCost2(freePlay ? 0 : cost2);
        SetCost3(freePlay ? 0 : cost3);
        SetCost4(freePlay ? 0 : cost4);
    }
    // An attract controller no frame runs, in the state; -1: none.
    void SetAttract(int32_t state) {
        // The old controller goes before the new one is made; assigning over it would have two
        // alive for a moment.
        m_attract.reset();
        if (state < 0) return;
        m_attract = std::make_unique<AttractScope>();
        m_attract->ctrl->SetState(state);
    }
    // The display built on the bank.
    TCreditDisp* Make() {
        TCreditDisp* d = TCreditDisp::Create(m_root);
        // One frame is enough to build because SetUp has already loaded the bank. Clocks are
        // therefore read from the display and not counted from 0 by the tests.
        Frame();
        EXPECT_EQ(d->GetStep(), 1);
        return d;
    }
    // The scene item of a slot in this region.
    static int Item(int32_t slot) {
        const SCreditSlot& s = CreditSlotTable()[slot];
        return IsOverseasRegion() != 0 ? s.overseasItem : s.item;
    }
    // Where a number slot's picture lands when it follows message slot b.
    static OverlayDrawn NumberAt(int32_t numberSlot, int32_t b) {
        // A number is attached to the message's animation, so its x comes from the marker of slot
        // b's picture and not from its own.
        return At(Item(numberSlot), SprArtMarkerX(Item(b)), 4.0f);
    }
    // The count's code i of a row on the wide screen.
    static OverlayDrawn CodeAt(int32_t code, int32_t row, int32_t i) {
        // The bar has a slot of its own; a digit's slot is the first digit slot plus the digit.
        const int32_t slot = code == CREDIT_CODE_BAR ? CREDIT_SLOT_BAR : CREDIT_SLOT_DIGITS + code;
        return At(Item(slot), float(CreditCountX(row, i, false)), 730.0f);
    }
    // The first message slot shown (23 to 43), -1 for none.
    static int32_t MessageShown(const TCreditDisp* d) {
        // The lowest slot wins, which gives the message itself when the slot after it, the one
        // that carries its number, is on as well. The blinking message is passed over because it
        // follows the clock and not the message cycle.
        for (int32_t s = CREDIT_SLOT_INSERT; s < CREDIT_DRAWN_SLOTS; ++s) {
            if (s != CREDIT_SLOT_BLINK && d->IsShown(s) != 0) return s;
        }
        return -1;
    }

    struct AttractScope {
        // Declaration order matters: the root is built on the system, and the controller on the
        // root.
        MlTaskSystem system;
        MlTask root{&system};
        TAdvtsCtrl* ctrl = new TAdvtsCtrl(&root, ADVTS_START_INFO);
    };
    std::unique_ptr<AttractScope> m_attract;
};

TEST_F(CreditDisp, FreePlayShowsItsLabelAndBlinksTheCoveredMessageWithoutACount) {
    Configure(1, 1, 1, 1);
    TCreditDisp* d = Make();
    int blinks = 0;
    for (int i = 0; i < 130; ++i) {
        // Read before the frame, since the frame chooses what to show by the clock it finds and
        // then moves the clock on.
        const float clock = d->GetClock();
        Frame();
        SCOPED_TRACE(clock);
        // The message is on in odd stretches of 30: clock 45 gives 1 and shows it, clock 60 gives
        // 2 and hides it.
        const bool odd = int(clock / 30.0f) % 2 == 1;
        EXPECT_EQ(d->IsShown(CREDIT_SLOT_FREE_PLAY), 1);
        EXPECT_EQ(d->IsShown(CREDIT_SLOT_LABEL), 0);
        EXPECT_EQ(d->IsShown(CREDIT_SLOT_BLINK), odd ? 1 : 0);
        EXPECT_EQ(MessageShown(d), -1);
        std::vector<OverlayDrawn> want = {At(Item(CREDIT_SLOT_FREE_PLAY), 0, 0)};
        if (odd) want.push_back(At(Item(CREDIT_SLOT_BLINK), 0, 0));
        EXPECT_EQ(DrawnItems(), want) << "no credit count";
        blinks += odd && d->IsShown(CREDIT_SLOT_BLINK) != 0;
    }
    // The loop covers the clocks 30 to 59 and 90 to 119, twice 30 frames.
    EXPECT_EQ(blinks, 60);
    EXPECT_EQ(d->GetLastMessage(), -1);
}

TEST_F(CreditDisp, TheGeneralMessagesTakeTurnsOnePerTickWithTheirNumbers) {
    // Cost 1 = 2, cost 3 = 1, nothing inserted: the insert message, the
    // first record's second pair with 2 (slot 55), the second record's first
    // pair with 1 (slot 54).
    Configure(2, 1);
    TCreditDisp* d = Make();
    std::vector<int32_t> messages;
    std::vector<int> lengths;
    for (int i = 0; i < 200; ++i) {
        Frame();
        const int32_t m = MessageShown(d);
        if (messages.empty() || messages.back() != m) {
            messages.push_back(m);
            lengths.push_back(0);
            // These two messages carry a number on the slot after them, and both animations must
            // restart together to keep the number in step. The insert message has no number.
            if (m == 29 || m == 36) {
                // A new message starts from frame 0 (advanced once since).
                EXPECT_FLOAT_EQ(d->GetPlayer(m)->GetFrame(), 1.0f) << m;
                EXPECT_FLOAT_EQ(d->GetPlayer(m + 1)->GetFrame(), 1.0f) << m;
            }
            std::vector<OverlayDrawn> want = {At(Item(CREDIT_SLOT_LABEL), 0, 0)};
            if (m == CREDIT_SLOT_INSERT) want.push_back(At(Item(m), 0, 0));
            if (m == 29) want.insert(want.end(), {At(Item(29), 0, 0), NumberAt(55, 30)});
            if (m == 36) want.insert(want.end(), {At(Item(36), 0, 0), NumberAt(54, 37)});
            // The count comes last in drawing order: a single 0 at the first place of row 1, as
            // nothing is inserted.
            want.push_back(CodeAt(0, 1, 0));
            EXPECT_EQ(DrawnItems(), want) << m;
        }
        ++lengths.back();
    }
    EXPECT_EQ(messages, (std::vector<int32_t>{23, 29, 36, 23}));
    // Number pictures for these messages start at slot 54 for 1, so a cost of 2 is slot 55.
    EXPECT_EQ(d->GetNumberSlot(30), 55);
    EXPECT_EQ(d->GetNumberSlot(37), 54);
    // Only the two middle lengths are compared: the first message has already used Make's frame,
    // and the last is cut off by the end of the loop.
    EXPECT_EQ(lengths[1], 61) << "one tick every 60 frame steps passed";
    EXPECT_EQ(lengths[2], 61);
}

TEST_F(CreditDisp, TheMessageChoiceFollowsCreditsCostsAndMode) {
    const struct {
        const char* what;
        int cost1, cost3, perCredit, coins, event;
        std::vector<int32_t> messages;  // over three ticks
        // The number is what is still missing, not the full cost: with one credit in and a cost of
        // 2 it is 1, slot 54.
        int32_t numberSlot;             // of the second message's number, or -1
    } cases[] = {
        {"half a credit", 1, 2, 2, 1, 0, {24, 27, 38}, 54},
        {"one of two credits", 2, 3, 1, 1, 0, {24, 31, 42}, 54},
        {"enough for versus, not story", 1, 2, 1, 1, 0, {26, 40, 26}, 54},
        {"enough for both", 1, 1, 1, 3, 0, {-1, -1, -1}, -1},
        {"event mode, no credit", 1, 3, 1, 0, 1, {23, 27, 23}, 54},
        {"event mode, enough, no link", 1, 3, 1, 1, 1, {-1, -1, -1}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Configure starts the credit engine again and so drops the coins of the case before; the
        // "no credit" case after three coins depends on it. Coins must go in afterwards.
        Configure(c.cost1, c.cost3, c.perCredit);
        amCreditInsertCoins(0, c.coins);
        CBackupMgr::GetSettings()->operationMode = uint8_t(c.event);
        TCreditDisp* d = Make();
        std::vector<int32_t> messages;
        for (int tick = 0; tick < 3; ++tick) {
            // A message lasts 61 frames, so 30 before the reading and 31 after it keep the samples
            // near the middle of each turn, away from the changes.
            Frames(30);
            messages.push_back(MessageShown(d));
            Frames(31);
        }
        EXPECT_EQ(messages, c.messages);
        if (c.numberSlot >= 0) {
            EXPECT_EQ(d->GetNumberSlot(messages[1] + 1), c.numberSlot);
        }
        d->Kill();
        Frame();
    }
    CBackupMgr::GetSettings()->operationMode = 0;
}

TEST_F(CreditDisp, TheTitleScreenShowsItsLinesForBothCosts) {
    SetAttract(kStateTitle);
    const struct {
        const char* what;
        int cost1, cost3, perCredit, coins, freePlay;
        std::vector<int32_t> shown;  // slots 3 to 43
        // On this screen the number pictures start at slot 44 for 1. One credit against costs 1
        // and 2 covers the first line and leaves 2 - 1 = 1 for the second, slot 44 again.
        int32_t numbers[2];          // of the lines' number slots (-1: covered)
    } cases[] = {
        {"nothing inserted", 1, 2, 1, 0, 0, {3, 7, 8, 17, 18}, {44, 45}},
        {"a coin of two", 1, 2, 2, 1, 0, {4, 7, 8, 17, 18}, {44, 45}},
        {"one credit", 1, 2, 1, 1, 0, {5, 19, 20}, {-1, 44}},
        {"three credits", 1, 2, 1, 3, 0, {5, 6}, {-1, -1}},
        {"free play", 1, 2, 1, 0, 1, {5, 6}, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(c.cost1, c.cost3, c.perCredit, c.freePlay);
        amCreditInsertCoins(0, c.coins);
        TCreditDisp* d = Make();
        Frame();
        std::vector<int32_t> shown;
        for (int32_t s = 3; s < CREDIT_DRAWN_SLOTS; ++s) {
            if (d->IsShown(s) != 0) shown.push_back(s);
        }
        EXPECT_EQ(shown, c.shown);
        if (c.numbers[0] >= 0) {
            EXPECT_EQ(d->GetNumberSlot(8), c.numbers[0]);
        }
        // The second line's number sits on the last slot shown, 18 with both costs open and 20
        // once the first is covered.
        if (c.numbers[1] >= 0) {
            EXPECT_EQ(d->GetNumberSlot(shown.back()), c.numbers[1]);
        }
        d->Kill();
        Frame();
    }
}

TEST_F(CreditDisp, TheContinueScreenShowsItsMessageEveryOtherHalfMinute) {
    SetAttract(-1);
    // Costs 2 and 4 are 2 and 3, unlike costs 1 and 3, so the number tells which was read: slot 55
    // for the versus continue, 56 for the other.
    Configure(1, 1, 1, 0, 2, 3);
    const struct {
        int versus;
        int32_t slot, numberSlot;
    } cases[] = {{1, 29, 55}, {0, 38, 56}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versus);
        SetStatus(0, 1, c.versus);
        GameMainScope continueScreen(17);
        TCreditDisp* d = Make();
        for (int i = 0; i < 70; ++i) {
            const float clock = d->GetClock();
            Frame();
            EXPECT_EQ(MessageShown(d), int(clock / 30.0f) % 2 == 1 ? c.slot : -1) << clock;
        }
        // By now the clock is past 60 and the message is off again, but its number slot can still
        // be read.
        EXPECT_EQ(d->GetNumberSlot(c.slot + 1), c.numberSlot);
        d->Kill();
        Frame();
    }
    SetStatus(0, 1, 0);
}

TEST_F(CreditDisp, NothingIsDrawnOnTheRatingScreenOrOutsideTheScreensThatShowCredits) {
    Configure(1, 1);
    amCreditInsertCoins(0, 1);
    // One display lives through the whole table. The cases that draw come last, so they also show
    // that it picks up again after standing still.
    TCreditDisp* d = Make();
    Frames(5);
    ASSERT_FALSE(DrawnItems().empty());
    const struct {
        const char* what;
        int32_t attract, gameMain;
        bool drawn, clockRuns;
    } cases[] = {
        {"rating screen", kStateRating, -1, false, false},
        {"no attract", -1, -1, false, false},
        {"no attract, the game main playing", -1, 12, false, false},
        {"continue screen", -1, 17, true, true},
        {"information pages", kStateInfo, -1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetAttract(c.attract);
        std::unique_ptr<GameMainScope> gameMain;
        if (c.gameMain >= 0) gameMain = std::make_unique<GameMainScope>(c.gameMain);
        const float clock = d->GetClock();
        Frames(3);
        // The clock must stand, not just the drawing stop, so that blinking and message turns
        // resume where they were.
        EXPECT_EQ(d->GetClock() != clock, c.clockRuns);
        const std::vector<OverlayDrawn> drawn = DrawnItems();
        EXPECT_EQ(!drawn.empty(), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(drawn.back(), CodeAt(1, 1, 0)) << "the count";
        }
        // On the rating screen the slots themselves are switched off; for the other undrawn cases
        // only the empty drawing is tested.
        if (c.attract == kStateRating) {
            for (int32_t s = 0; s < CREDIT_SLOT_COUNT; ++s) EXPECT_EQ(d->IsShown(s), 0) << s;
        }
    }
}

TEST_F(CreditDisp, TheCountDrawsCreditsAndFractionAtTheRowsPlaces) {
    const struct {
        int perCredit, coins;
        // Row 0 is for two-digit counts, row 1 for one digit and row 2 for a fraction alone. One
        // coin of three gives 1, bar, 3 without a leading 0.
        int32_t row;
        std::vector<int32_t> codes;
    } cases[] = {
        {1, 0, 1, {0}},
        {1, 7, 1, {7}},
        {1, 12, 0, {1, 2}},
        {2, 25, 0, {1, 2, 1, CREDIT_CODE_BAR, 2}},
        {3, 5, 1, {1, 2, CREDIT_CODE_BAR, 3}},
        {3, 1, 2, {1, CREDIT_CODE_BAR, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.perCredit << " a credit");
        Configure(1, 1, c.perCredit);
        amCreditInsertCoins(0, c.coins);
        TCreditDisp* d = Make();
        Frame();
        const std::vector<OverlayDrawn> drawn = DrawnItems();
        // Guards the iterator arithmetic below, which would step before the start of a shorter
        // list.
        ASSERT_GE(drawn.size(), c.codes.size());
        // The count is drawn last, so comparing the tail leaves out the label and messages, which
        // change with the credits.
        const std::vector<OverlayDrawn> count(drawn.end() - long(c.codes.size()), drawn.end());
        std::vector<OverlayDrawn> want;
        for (size_t i = 0; i < c.codes.size(); ++i) want.push_back(CodeAt(c.codes[i], c.row, int32_t(i)));
        EXPECT_EQ(count, want);
        d->Kill();
        Frame();
    }
}

TEST(CreditCount, CodesAreCappedAndNarrowPlacesHalved) {
    const struct {
        // The inputs are whole credits, then the fraction's two parts. Credits are held between 0
        // and 99, a fraction of 0 or below adds no codes, and code 10 is the bar.
        int32_t c, p, q, row;
        std::vector<int32_t> codes;
    } cases[] = {
        {0, 0, 1, 1, {0}},      {0, -1, -1, 1, {0}},     {9, 0, 1, 1, {9}},
        {10, 0, 1, 0, {1, 0}},  {99, 0, 1, 0, {9, 9}},   {250, 0, 1, 0, {9, 9}},
        {-5, 0, 1, 1, {0}},     {0, 1, 2, 2, {1, 10, 2}}, {12, 1, 2, 0, {1, 2, 1, 10, 2}},
        {3, 2, 3, 1, {3, 2, 10, 3}},
    };
    for (const auto& c : cases) {
        const SCreditCount got = CreditCountCodes(c.c, c.p, c.q);
        EXPECT_EQ(got.row, c.row) << c.c;
        EXPECT_EQ(std::vector<int32_t>(got.codes, got.codes + got.count), c.codes) << c.c;
    }
    EXPECT_EQ(CreditCountX(0, 0, false), 1101);
    // Half of 1101 is cut to 550. The narrow y is a value of its own, 454 and not half of 730.
    EXPECT_EQ(CreditCountX(0, 0, true), 550);
    EXPECT_EQ(CreditCountX(2, 4, true), 649);
    EXPECT_EQ(CreditCountY(false), 730.0f);
    EXPECT_EQ(CreditCountY(true), 454.0f);
}

TEST_F(CreditDisp, AMessagesNumberStaysWithinItsRecordsPictures) {
    // A cost beyond the nine number pictures shows the last of them.
    Configure(1, 1);
    // Changes the game's copies alone, after Configure has given the board a cost of 1, so the
    // result shows that the messages read the copies.
    SetCost1(12);
    SetCost3(12);
    TCreditDisp* d = Make();
    // Takes the display past the insert message's turn and into the first message with a number.
    Frames(62);
    ASSERT_EQ(MessageShown(d), 29);
    // Slot 54 is the 1, so the ninth and last picture is 54 + 8 = 62.
    EXPECT_EQ(d->GetNumberSlot(30), 62);
    // Index 2 follows the label and the message; at() throws, and so fails the test, if fewer
    // pictures were drawn.
    EXPECT_EQ(DrawnItems().at(2), NumberAt(62, 30));
}

}  // namespace
