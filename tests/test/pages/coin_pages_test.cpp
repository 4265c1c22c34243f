// The coin assignment, detail and game cost pages: the simple rate cycle,
// individual chutes, detail settings shown as such, saving once by the page
// that made the change, and the cost names of the game identity chunk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/backup/am_backup.h"
#include "board/disk/am_chunk_data.h"
#include "test/draw/tcl_colour.h"
#include "test/pages/coin_assignments_page.h"
#include "test/pages/game_cost_labels.h"
#include "tests/support/debug_capture.h"
#include "tests/test/pages/game_page_harness.h"

namespace {

class CoinPages : public GamePageHarness {
protected:
    void SetUp() override {
        GamePageHarness::SetUp();
        Open(&m_page);
        Settle();
    }
    std::string RowAfter(const std::string& label, uint32_t* colour = nullptr) {
        for (size_t i = 0; i + 1 < m_draw.calls.size(); ++i) {
            if (m_draw.calls[i].text.find(label) != std::string::npos) {
                if (colour != nullptr) *colour = m_draw.calls[i].colour;
                return m_draw.calls[i + 1].text;
            }
        }
        return "";
    }
    SysCoinRecord StoredCoin() {
        SysCoinRecord r{};
        EXPECT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_COIN], &r), 0);
        return r;
    }
    // A game identity chunk with the names of costs 1 to 8.
    void WriteNames(const char* const (&names)[8]) {
        uint8_t chunk[512] = {};
        for (int i = 0; i < 8; ++i)
            std::memcpy(chunk + 256 + 32 * i, names[i], std::strlen(names[i]));
        ASSERT_EQ(amChunkDataCreate("/tmp/vexaboot/vexaboot"), 0);
        ASSERT_EQ(amChunkDataSet("/tmp/vexaboot/vexaboot", "GBID", chunk, sizeof chunk), 0);
    }

    TCL_COIN_ASSIGNMENTS_MENU m_page;
};

TEST(GameCostNames, NamesEndAtZeroAtThirtyTwoBytesOrAtTheChunkEnd) {
    uint8_t chunk[512] = {};
    std::memcpy(chunk + 256, "ONE", 3);
    std::memset(chunk + 288, 'X', 32);  // no terminator: 32 bytes
    std::memcpy(chunk + 320, "THREE", 5);
    char names[TCL_GAME_COSTS][TCL_GAME_COST_NAME + 1];
    TclGameCostNames(chunk, sizeof chunk, names);
    EXPECT_STREQ(names[0], "ONE");
    EXPECT_EQ(std::string(names[1]), std::string(32, 'X'));
    EXPECT_STREQ(names[2], "THREE");
    TclGameCostNames(chunk, 322, names);  // a short chunk
    EXPECT_STREQ(names[2], "TH");
    EXPECT_STREQ(names[3], "");
}

TEST_F(CoinPages, TenPressesCycleBackToOneCoinOneCredit) {
    Service(3);  // EXIT -> CHUTE TYPE, SERVICE TYPE, CHUTE #1 RATE
    const char* expected[] = {
        "    2 COIN(S) COUNT AS 1 CREDIT(S)", "    3 COIN(S) COUNT AS 1 CREDIT(S)",
        "    4 COIN(S) COUNT AS 1 CREDIT(S)", "    5 COIN(S) COUNT AS 1 CREDIT(S)",
        "    1 COIN(S) COUNT AS 2 CREDIT(S)", "    1 COIN(S) COUNT AS 3 CREDIT(S)",
        "    1 COIN(S) COUNT AS 4 CREDIT(S)", "    1 COIN(S) COUNT AS 5 CREDIT(S)",
        "    FREE PLAY",                      "    1 COIN(S) COUNT AS 1 CREDIT(S)"};
    for (const char* line : expected) {
        Test();
        EXPECT_EQ(RowAfter("COIN CHUTE #1 COIN TO CREDIT RATE"), line);
    }
}

TEST_F(CoinPages, IndividualChutesGreyChuteTwoAndTheCursorSkipsIt) {
    Service();
    Test();  // INDIVIDUAL
    uint32_t colour = 0;
    RowAfter("COIN CHUTE #2 COIN TO CREDIT RATE", &colour);
    EXPECT_EQ(colour, TCL_COLOUR_GREY);
    Service(2);
    EXPECT_EQ(m_page.GetCursor(), 3);  // chute 1's rate
    Service();
    EXPECT_EQ(m_page.GetCursor(), 5);  // DETAIL SETTING, past chute 2
}

TEST_F(CoinPages, BonusAdderMakesBothChutesReadDetailSettingAndSavesOnce) {
    DebugCapture capture(3);
    Service(5);  // ... DETAIL SETTING
    Test();
    Service(3);  // EXIT -> CHUTE #1, CHUTE #2, BONUS ADDER
    Test();      // every 2 coins give 1 extra coin
    Service(2);  // COIN TO CREDIT, EXIT
    Test();
    Frame();
    EXPECT_EQ(m_test.GetTop(), &m_page);
    EXPECT_EQ(CountOf(capture.Text(), "TCL_COIN_DETAIL_SETTING_MENU::OnExit save setting"), 1);
    EXPECT_TRUE(capture.Contains("TCL_COIN_ASSIGNMENTS_MENU::OnCoExit changed setting"));
    EXPECT_EQ(StoredCoin().coin.bonusAdder, 2);
    EXPECT_EQ(StoredCoin().coin.unused6, 0);
    EXPECT_EQ(RowAfter("COIN CHUTE #1 COIN TO CREDIT RATE"), "    DETAIL SETTING");
    EXPECT_EQ(RowAfter("COIN CHUTE #2 COIN TO CREDIT RATE"), "    DETAIL SETTING");
    Service(6);  // DETAIL -> GAME COST, EXIT, CHUTE TYPE, SERVICE TYPE, CHUTE #1
    Frame(kTest);
    EXPECT_EQ(m_page.GetWork().coin.bonusAdder, 0);  // back to one coin one credit
    EXPECT_EQ(RowAfter("COIN CHUTE #1 COIN TO CREDIT RATE"), "    1 COIN(S) COUNT AS 1 CREDIT(S)");
}

TEST_F(CoinPages, DetailLeftUnchangedWritesNothing) {
    DebugCapture capture(3);
    Service(5);
    Test();  // DETAIL SETTING, cursor on its EXIT
    Test();
    Frame();
    Service(2);  // GAME COST SETTING, EXIT
    Frame(kTest);
    EXPECT_EQ(Frame(), 0);
    EXPECT_FALSE(capture.Contains("save setting"));
}

TEST_F(CoinPages, RateTableOfTheDetailPage) {
    SysCoinRecord work{};
    work.coin.multiplier[0] = 1;
    work.coin.coinToCredit = 2;
    TCL_COIN_DETAIL_SETTING_SHOW_RATE table(&work, 0);
    char credit[TCL_TEXT_SIZE], fraction[TCL_TEXT_SIZE];
    table.Format(credit, fraction);
    EXPECT_STREQ(credit, "CREDIT   0   1   1   2   2   3   3   4   4 ");
    EXPECT_STREQ(fraction, "        1/2     1/2     1/2     1/2     1/2");
    work.coin.coinToCredit = 1;
    work.coin.bonusAdder = 2;
    table.Format(credit, fraction);
    EXPECT_STREQ(credit, "CREDIT   1   3   4   6   7   9  10  12  13 ");
}

TEST_F(CoinPages, EmptyNamesHideCostItemsAndNamesAreNeverFormats) {
    const char* const names[8] = {"SINGLE", "%s%n%d", "VERSUS", "CONTINUE", "", "", "", ""};
    WriteNames(names);
    Service(6);  // ... GAME COST SETTING
    Test();
    TCL_GAME_COST_SETTING_MENU& cost = m_page.GetCostMenu();
    EXPECT_EQ(cost.CountSelectable(), 5);  // four costs and EXIT
    EXPECT_TRUE(m_draw.Shows("  1 %s%n%d"));
    EXPECT_TRUE(m_draw.Shows("  1 SINGLE"));
}

TEST_F(CoinPages, MissingChunkGivesTheDefaultLabels) {
    Service(6);
    Test();
    EXPECT_EQ(m_page.GetCostMenu().CountSelectable(), 9);
    EXPECT_TRUE(m_draw.Shows("  1 CREDIT(S) AS COST8"));
}

TEST_F(CoinPages, EditBeforeGameCostIsSavedOnce) {
    DebugCapture capture(3);
    Service();
    Test();      // CHUTE TYPE: INDIVIDUAL, not saved yet
    Service(4);  // SERVICE TYPE, CHUTE #1, (CHUTE #2 grey), DETAIL, GAME COST
    Test();
    ASSERT_EQ(m_test.GetTop(), &m_page.GetCostMenu());
    Service();  // COST1
    Test();     // 2 credits
    Service(8);  // COST2 ... COST8, EXIT
    Test();
    Frame();
    EXPECT_EQ(m_test.GetTop(), &m_page);
    const SysCoinRecord stored = StoredCoin();
    EXPECT_EQ(stored.coin.chuteType, 1);
    EXPECT_EQ(stored.coin.cost[0], 2);
    Service();  // EXIT of COIN ASSIGNMENTS
    Frame(kTest);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(CountOf(capture.Text(), "save setting"), 1);
}

}  // namespace
