// The bookkeeping pages: coin counts, time formats with minutes beyond 59,
// the histogram classes of measured games, the page sequence back to the
// root, and the 5:3 histogram through the graphics library's debug text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/credit/am_credit.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "test/pages/bookkeeping_page.h"
#include "tests/test/pages/game_page_harness.h"

namespace {

class BookkeepingPages : public GamePageHarness {
protected:
    // TEST on a page, then the frames until the next page has been entered.
    void NextPage() {
        Test();
        Frame();
        Frame();
    }
    // One game of the kind lasting the seconds, measured by the play clocks.
    void Play(int kind, int seconds) {
        CBackupMgr::ResetPlayClock();
        CBackupMgr::BeginPlay(kind);
        m_clock.Advance(int64_t(seconds) * 1000000);
        CBackupMgr::EndPlay();
    }
};

struct DebugRow {
    int x, y;
    std::string text;
};

struct RecordingHistogramPage : TCL_BOOKKEEPING_HISTOGRAM_PAGE {
    RecordingHistogramPage() : TCL_BOOKKEEPING_HISTOGRAM_PAGE("BOOKKEEPING        PAGE3/4", 1, "GO") {}
    void PrintDebugRow(int x, int y, const char* text) override {
        rows.push_back({x, y, text});
        cellWidth = qvDebugPrintGetCellWidth();
        cellHeight = qvDebugPrintGetCellHeight();
    }
    std::vector<DebugRow> rows;
    int cellWidth = 0, cellHeight = 0;
};

TEST(BookkeepingRows, HistogramClassTexts) {
    char row[TCL_TEXT_SIZE];
    TclHistogramRow(row, 0, 7);
    EXPECT_STREQ(row, "   0M 00S -    0M 29S        7");
    TclHistogramRow(row, 19, 12345678);
    EXPECT_STREQ(row, "   9M 30S -    9M 59S 12345678");
    TclHistogramRow(row, 20, 2);
    EXPECT_STREQ(row, "    OVER      10M 00S        2");
}

TEST_F(BookkeepingPages, FourTestsStepThroughThePagesBackToTheRoot) {
    amCreditAddCoins(0, 12, 345);  // the board path takes it into the credit record
    BookkeepingRecord* b = CBackupMgr::GetBookkeeping();
    b->games[BOOK_TOTAL] = 1;
    b->playTime[BOOK_TOTAL] = 3725000;  // one game: the average is 3725 s
    b->playTime[BOOK_VERSUS] = (86400ull + 3600 + 60 + 1) * 1000;
    CountingMenu root;
    Open(&root);
    Settle();
    TCL_BOOKKEEPING_MENU book;
    ASSERT_EQ(m_test.Push(&book), 1);
    Settle(3);
    EXPECT_EQ(m_draw.Row(2), "BOOKKEEPING        PAGE1/4");
    EXPECT_EQ(m_draw.With("COIN1"), "COIN1" + std::string(15, ' ') + "12");
    EXPECT_EQ(m_draw.With("TOTAL CREDITS"), "TOTAL CREDITS" + std::string(6, ' ') + "345");
    NextPage();
    EXPECT_EQ(m_draw.Row(2), "BOOKKEEPING        PAGE2/4");
    EXPECT_EQ(m_draw.With("AVERAGE PLAY TIME"),
              "AVERAGE PLAY TIME" + std::string(25, ' ') + "62M 05S");  // minutes past 59
    EXPECT_EQ(m_draw.With("PLAY TIME"), "PLAY TIME" + std::string(26, ' ') + "0D 01H 02M 05S");
    // Versus play time of one day, one hour, one minute and one second.
    EXPECT_EQ(m_draw.Row(13), "  VERSUS MODE" + std::string(22, ' ') + "1D 01H 01M 01S");
    NextPage();
    EXPECT_EQ(m_draw.Row(2), "BOOKKEEPING        PAGE3/4");
    NextPage();
    EXPECT_EQ(m_draw.Row(2), "BOOKKEEPING        PAGE4/4");
    NextPage();
    Frame();
    EXPECT_EQ(m_test.GetDepth(), 1);
    EXPECT_EQ(m_test.GetTop(), &root);
    EXPECT_EQ(root.coExits, 1);
}

TEST_F(BookkeepingPages, MeasuredGamesLandInTheirClasses) {
    Play(1, 30);
    Play(1, 600);
    Play(0, 45);
    TCL_BOOKKEEPING_HISTOGRAM_PAGE versus("BOOKKEEPING        PAGE3/4", 1, "GO");
    Open(&versus);
    Settle();
    EXPECT_EQ(versus.GetCounts()[0], 0);
    EXPECT_EQ(versus.GetCounts()[1], 1);
    EXPECT_EQ(versus.GetCounts()[20], 1);
    EXPECT_EQ(m_draw.Row(3), "   GAME HISTOGRAM(VERSUS MODE)");
    EXPECT_EQ(m_draw.Row(6), "   0M 30S -    0M 59S        1");
    EXPECT_EQ(m_draw.Row(25), "    OVER      10M 00S        1");
    EXPECT_EQ(m_draw.Row(28), "GO");
}

TEST_F(BookkeepingPages, FiveThreeHistogramUsesTheDebugTextAtItsPixels) {
    CBackupMgr::Destroy();
    CBackupMgr::Create(800, 480);  // 5:3
    CBackupMgr::Load();
    PageDraw draw(800, 480, 80, 24);  // cells of 10 x 20 pixels
    RecordingHistogramPage page;
    Open(&page);
    Settle();
    ASSERT_EQ(page.rows.size(), 21u * 2);  // two frames drawn
    for (int r = 0; r < 21; ++r) {
        const DebugRow& row = page.rows[21 + r];
        EXPECT_EQ(row.x, 280);  // 10 x 35 x 0.8
        EXPECT_EQ(row.y, int(20 * (6 + r) * 0.8)) << r;
    }
    EXPECT_EQ(page.rows[21 + 20].text, "    OVER      10M 00S        0");
    EXPECT_EQ(page.cellWidth, 8);
    EXPECT_EQ(page.cellHeight, 16);
    EXPECT_EQ(qvDebugPrintGetCellWidth(), 10);  // set back after each row
    EXPECT_EQ(draw.Row(22), "GO");
}

TEST_F(BookkeepingPages, FiveThreeTimePageGivesEveryTextARowOfItsOwn) {
    CBackupMgr::Destroy();
    CBackupMgr::Create(800, 480);  // 5:3: 24 rows
    CBackupMgr::Load();
    PageDraw draw(800, 480, 80, 24);
    TCL_BOOKKEEPING_TIME_PAGE page("BOOKKEEPING        PAGE2/4");
    Open(&page);
    Settle();
    draw.Reset();
    Frame();
    std::vector<int> texts(24, 0);
    for (const auto& c : draw.calls) {
        ASSERT_GE(c.cell.y, 0) << c.text;
        ASSERT_LT(c.cell.y, 24) << c.text;
        EXPECT_EQ(++texts[size_t(c.cell.y)], 1) << "row " << c.cell.y << ": " << c.text;
    }
    EXPECT_EQ(draw.Row(22), "PRESS TEST BUTTON TO CONTINUE");
    EXPECT_NE(draw.With("SHORTEST PLAY TIME"), "");
}

}  // namespace
