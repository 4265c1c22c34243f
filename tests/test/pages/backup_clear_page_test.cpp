// The backup data clear page: NO by default, YES clears credits, coin counts,
// bookkeeping and rankings but not the settings, COMPLETED waits for TEST.
#include <gtest/gtest.h>

#include "board/backup/am_backup.h"
#include "board/credit/am_credit.h"
#include "test/pages/backup_clear_page.h"
#include "tests/test/pages/game_page_harness.h"

namespace {

class BackupClearPage : public GamePageHarness {
protected:
    void SetUp() override {
        GamePageHarness::SetUp();
        // Two coins at chute 1, a game, a ranking entry and a setting.
        ASSERT_EQ(amCreditInsertCoins(0, 2), 2);
        amCreditAddCoins(0, 2, 2);
        Settle(2);  // the board path saves the credit record
        ASSERT_NE(StoredCredit().bookkeeping.counter[0], 0u);
        CBackupMgr::GetBookkeeping()->games[BOOK_TOTAL] = 5;
        CBackupMgr::GetRanking()->timeTable[0].m_Value = 777;
        CBackupMgr::GetSettings()->versusDifficulty = 4;
        CBackupMgr::MarkSettingsDirty();
        CBackupMgr::MarkRankingDirty();
        CBackupMgr::MarkBookkeeping();
        ASSERT_EQ(CBackupMgr::Save(), 0);
        ASSERT_GT(Credits(), 0);
    }
    int Credits() {
        CreditPlayerRecord players[4] = {};
        amCreditGetPlayerRecords(players);
        return players[0].credits;
    }
    SysCreditRecord StoredCredit() {
        SysCreditRecord r{};
        EXPECT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_CREDIT], &r), 0);
        return r;
    }

    TCL_BACKUP_CLEAR_MENU m_page;
};

TEST_F(BackupClearPage, TestAtOnceLeavesWithoutClearing) {
    Open(&m_page);
    Settle();
    Frame(kTest);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(m_page.IsCompleted(), 0);
    EXPECT_GT(Credits(), 0);
    EXPECT_EQ(CBackupMgr::GetBookkeeping()->games[BOOK_TOTAL], 5u);
}

TEST_F(BackupClearPage, YesClearsCountersAndKeepsSettings) {
    Open(&m_page);
    Settle();
    Service();  // NO -> YES
    Test();
    EXPECT_EQ(m_page.IsCompleted(), 1);
    EXPECT_EQ(m_draw.Row(12), "COMPLETED");
    EXPECT_EQ(m_draw.Row(27), "PRESS TEST BUTTON TO EXIT");
    EXPECT_EQ(Credits(), 0);
    const SysCreditRecord stored = StoredCredit();
    EXPECT_EQ(stored.players[0].credits, 0);
    for (uint32_t counter : stored.bookkeeping.counter) EXPECT_EQ(counter, 0u);
    ASSERT_EQ(CBackupMgr::Save(), 0);
    const GameSettingsRecord settings = StoredSettings();
    EXPECT_EQ(settings.versusDifficulty, 4);
    EXPECT_EQ(CBackupMgr::GetBookkeeping()->games[BOOK_TOTAL], 0u);
    EXPECT_NE(CBackupMgr::GetRanking()->timeTable[0].m_Value, 777);

    // SERVICE does nothing now; TEST leaves.
    Service(2);
    EXPECT_EQ(m_page.IsCompleted(), 1);
    EXPECT_EQ(m_test.GetDepth(), 1);
    Frame(kTest);
    EXPECT_EQ(Frame(), 0);

    // The next visit starts on NO again.
    Open(&m_page);
    Settle();
    EXPECT_EQ(m_page.IsCompleted(), 0);
    EXPECT_EQ(m_draw.Row(5), "->NO (CANCEL)");
}

}  // namespace
