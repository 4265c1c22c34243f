// The ranking tables on the backup manager's record: finds, insertions with
// their ties and sorting, the refusals, and what reaches backup memory.
#include "game/result/ranking/ranking_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/result/ranking/ranking_backup.h"
#include "tests/support/temp_dir.h"

namespace {

// Exercises the ranking functions on the live record that the backup manager hands out, which
// tests also edit directly through its pointer. The time table holds ten entries with the lowest
// value first, while a character row holds three with the highest first; in both, a new entry goes
// ahead of an equal one and the last entry drops out. An insertion that ranks marks the record,
// and a save then carries it to backup memory. Marked observes this by saving, which also uses up
// the mark, so a later call reports only what happened since.
class RankingTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RankingBackup::PowerOn(), 1);
        RankingBackup::Start();
        ASSERT_NE(CBackupMgr::GetRanking(), nullptr);
    }
    void TearDown() override { RankingBackup::PowerOff(); }

    static std::vector<int32_t> TopValues() {
        std::vector<int32_t> v;
        for (const SRankEntry& e : CBackupMgr::GetRanking()->timeTable) v.push_back(e.m_Value);
        return v;
    }
    static std::vector<int32_t> RowValues(int32_t row) {
        std::vector<int32_t> v;
        for (const SRankEntry& e : CBackupMgr::GetRanking()->rows[row].entries) v.push_back(e.m_Value);
        return v;
    }
    // The fixed name ends in a space, which lets a test tell an inserted entry from a factory one
    // of equal value.
    static SRankEntry Entry(int32_t chara, int32_t value) { return {chara, value, {'A', 'B', 'C', ' '}, 0}; }
    // Whether a save writes the ranking record (it was marked).
    static bool Marked() {
        RankingRecord before{};
        EXPECT_EQ(RankingBackup::ReadBack(&before), 0);
        // The record is edited without being marked, so the flipped bit reaches backup memory only
        // if an earlier insertion left a mark.
        CBackupMgr::GetRanking()->rows[5].header.m_Count ^= 0x100;  // a change only a write shows
        CBackupMgr::Save();
        RankingRecord after{};
        EXPECT_EQ(RankingBackup::ReadBack(&after), 0);
        CBackupMgr::GetRanking()->rows[5].header.m_Count ^= 0x100;
        const bool written = after.rows[5].header.m_Count != before.rows[5].header.m_Count;
        if (written) {
            // The save above stored the flipped bit; the restored count is marked and saved so
            // that backup memory matches the live record again.
            CBackupMgr::MarkRankingDirty();
            CBackupMgr::Save();
        }
        return written;
    }

    // A fresh state directory for each test, so the tables start from the factory values.
    ScopedStateDir m_state;
    PlFakeClock m_clock;
};

using Values = std::vector<int32_t>;
const Values kFactoryTimes = {60000, 69000, 78000, 90000, 105000, 120000, 132000, 150000, 168000, 180000};

// With the factory times, 100000 falls between 90000 and 105000 and takes position 4, pushing
// 180000 out. 180001 is slower than the last time, so it gets no position and the table stays as
// it was.
TEST_F(RankingTableTest, TimeInsertions) {
    struct Case {
        const char* name;
        int32_t value;
        int ranks;
        int32_t position;
        Values after;
    };
    const Case cases[] = {
        {"tie with the first", 60000, 1, 0,
         {60000, 60000, 69000, 78000, 90000, 105000, 120000, 132000, 150000, 168000}},
        {"above all", 180001, 0, -1, kFactoryTimes},
        {"the last place", 175000, 1, 9,
         {60000, 69000, 78000, 90000, 105000, 120000, 132000, 150000, 168000, 175000}},
        {"between", 100000, 1, 4,
         {60000, 69000, 78000, 90000, 100000, 105000, 120000, 132000, 150000, 168000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *CBackupMgr::GetRanking() = BackupDefaultRanking();
        // Kept to show that on a tie the older entry moves to position 1 and is not overwritten.
        const SRankEntry old0 = CBackupMgr::GetRanking()->timeTable[0];
        int32_t position = -1;
        EXPECT_EQ(RankingFindTopPosition(c.value, &position), c.ranks);
        EXPECT_EQ(position, c.position);
        const SRankEntry e = Entry(2, c.value);
        EXPECT_EQ(RankingInsertTop(&e), c.ranks);
        EXPECT_EQ(TopValues(), c.after);
        // Besides checking the mark, this clears it, so the next case starts unmarked.
        EXPECT_EQ(Marked(), c.ranks == 1);
        if (c.ranks == 1) {
            SRankEntry got{};
            ASSERT_EQ(RankingGetTopEntry(&got, c.position), 1);
            EXPECT_EQ(got.m_Chara, 2);
            EXPECT_EQ(std::string(got.m_Name, 4), "ABC ");
        }
        if (c.position == 0) {
            SRankEntry second{};
            ASSERT_EQ(RankingGetTopEntry(&second, 1), 1);
            EXPECT_EQ(second.m_Chara, old0.m_Chara) << "the older first moved down";
        }
    }
}

TEST_F(RankingTableTest, RowInsertionsAndRefusals) {
    // Row 3 holds 270000, 240000, 210000.
    int32_t position = -1;
    EXPECT_EQ(RankingFindGroupPosition(3, 210000, &position), 1);
    EXPECT_EQ(position, 2);
    // One below the lowest value does not rank, and the position may be null here.
    EXPECT_EQ(RankingFindGroupPosition(3, 209999, nullptr), 0);
    const SRankEntry low = Entry(3, 210000);
    EXPECT_EQ(RankingInsertGroup(3, &low), 1);
    EXPECT_EQ(RowValues(3), (Values{270000, 240000, 210000}));
    // The values read the same before and after a tie with the last place, so only the name shows
    // that the entry was exchanged.
    EXPECT_EQ(CBackupMgr::GetRanking()->rows[3].entries[2].m_Name[3], ' ') << "the new entry replaced the old";
    EXPECT_TRUE(Marked());
    const SRankEntry top = Entry(3, 999999);
    EXPECT_EQ(RankingInsertGroup(3, &top), 1);
    EXPECT_EQ(RowValues(3), (Values{999999, 270000, 240000}));
    EXPECT_TRUE(Marked());

    // Characters without a row, and indexes outside the tables.
    const RankingRecord before = *CBackupMgr::GetRanking();
    // Character 9 is a marker: it must survive the refused reads below.
    SRankEntry out = Entry(9, 9);
    // Rows run from 0 to 5, so 6 is the first index past the end.
    for (int32_t row : {6, 7, -1}) {
        EXPECT_EQ(RankingFindGroupPosition(row, 999999, &position), 0);
        EXPECT_EQ(RankingInsertGroup(row, &top), 0);
        EXPECT_EQ(RankingGetGroupEntry(&out, row, 0), 0);
    }
    for (int32_t index : {10, -1}) EXPECT_EQ(RankingGetTopEntry(&out, index), 0);
    EXPECT_EQ(RankingGetGroupEntry(&out, 0, 3), 0);
    EXPECT_EQ(out.m_Chara, 9) << "nothing written out";
    EXPECT_EQ(std::memcmp(&before, CBackupMgr::GetRanking(), sizeof before), 0);
    // Holds only because the Marked call after the last successful insertion already used up its
    // mark.
    EXPECT_FALSE(Marked());
}

TEST_F(RankingTableTest, AnUnsortedTableIsSortedOnlyByAnInsertionThatRanks) {
    RankingRecord* r = CBackupMgr::GetRanking();
    std::swap(r->timeTable[0], r->timeTable[9]);  // 180000 first, 60000 last
    std::swap(r->rows[0].entries[0], r->rows[0].entries[2]);
    const RankingRecord unsorted = *r;
    // Does not rank: left as it was.
    const SRankEntry slow = Entry(1, 190000);
    // 190000 is slower than every time in the table, whatever their order, so nothing is sorted or
    // written.
    EXPECT_EQ(RankingInsertTop(&slow), 0);
    const SRankEntry poor = Entry(0, 1000);
    EXPECT_EQ(RankingInsertGroup(0, &poor), 0);
    EXPECT_EQ(std::memcmp(&unsorted, r, sizeof unsorted), 0);
    // Ranks: sorted, then placed.
    const SRankEntry fast = Entry(1, 70000);
    EXPECT_EQ(RankingInsertTop(&fast), 1);
    // Placing 70000 by the swapped order would go wrong; after sorting it lands at position 2 and
    // 180000 drops out.
    EXPECT_EQ(TopValues(), (Values{60000, 69000, 70000, 78000, 90000, 105000, 120000, 132000, 150000, 168000}));
    const SRankEntry good = Entry(0, 260000);
    EXPECT_EQ(RankingInsertGroup(0, &good), 1);
    EXPECT_EQ(RowValues(0), (Values{280000, 260000, 250000}));
}

TEST_F(RankingTableTest, EqualValuesKeepTheirOrderInTheSort) {
    RankingRecord* r = CBackupMgr::GetRanking();
    // Characters 0 to 4 share 90000 and 5 to 9 share 80000, so the sort has to move the second
    // group ahead without mixing either.
    for (int32_t i = 0; i < 10; ++i) r->timeTable[i] = Entry(i, i < 5 ? 90000 : 80000);
    const SRankEntry e = Entry(20, 85000);
    ASSERT_EQ(RankingInsertTop(&e), 1);
    // 85000 goes between the groups at position 5, and character 4, last after the sort, falls
    // off.
    const int32_t charas[10] = {5, 6, 7, 8, 9, 20, 0, 1, 2, 3};
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(r->timeTable[i].m_Chara, charas[i]) << i;
}

}  // namespace
