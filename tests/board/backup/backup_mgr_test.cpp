// Game backup manager: record layouts and defaults, load with defaults and
// region, saving on the clock, failed writes retried later, a corrupted record reset
// alone, the derived game cost, play clocks and the settings queries.
#include "board/backup/backup_mgr.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "board/backup/am_backup.h"
#include "board/baseboard/base_board.h"
#include "board/credit/am_credit.h"
#include "board/credit/credit_cost.h"
#include "board/device/am_eeprom.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "framework/app/app_instance.h"
#include "framework/app/application.h"
#include "framework/core/fake_clock.h"
#include "platform/i2c_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds one half of a record pair: which 0 takes the primary address, anything else the mirror.
// Size, the two flags and the identifier are the same for both halves, so the copies differ in
// address alone. Four identifier bytes are copied without a terminator.
BackupRecordDesc Pair(const BackupDevice* device, uint32_t primary, uint32_t mirror, uint32_t size,
                      int which) {
    BackupRecordDesc d{device, which == 0 ? primary : mirror, size, 1, 1, {}};
    std::memcpy(d.idText, "KWFD", 4);
    return d;
}

// These pairs are written out here instead of being taken from the manager, so a moved address or
// changed size in the manager shows up as a failed read. The 36 bytes are 12 header bytes, 10
// settings bytes and 14 calibration bytes.
const BackupRecordDesc kSettingsPair[2] = {Pair(&AmBackupEepromDevice, 0x1000, 0x1080, 36, 0),
                                           Pair(&AmBackupEepromDevice, 0x1000, 0x1080, 36, 1)};
// The story histogram starts at offset 224, so 308 bytes leave 84 for it, the same as the versus
// histogram between 140 and 224.
const BackupRecordDesc kBookPair[2] = {Pair(&AmBackupSramDevice, 0xC000, 0xC400, 308, 0),
                                       Pair(&AmBackupSramDevice, 0xC000, 0xC400, 308, 1)};
// Six rows of 64 bytes after offset 188 give 188 + 384 = 572. The copies lie 0x300, or 768, bytes
// apart, so the record can grow by at most 196 bytes before the primary runs into the mirror.
const BackupRecordDesc kRankPair[2] = {Pair(&AmBackupSramDevice, 0xC800, 0xCB00, 572, 0),
                                       Pair(&AmBackupSramDevice, 0xC800, 0xCB00, 572, 1)};

// The board as its input/output path leaves it before the game loads: backup
// devices up, the system coin record in the state block, the credit engine
// started with it.
class BackupMgrTest : public ::testing::Test {
protected:
    // The board library and the EEPROM come up before the backup layer, and PowerOn comes last
    // because it fills the state block that the line before it clears.
    void SetUp() override {
        ASSERT_EQ(bcLibInit(), 1);
        ASSERT_EQ(amEepromInit(), 0);
        amBackupInit();
        SetBoardEnabled(1);
        *BoardIoGetBlock() = BoardIoState{};
        PowerOn(0);
    }
    // Takes things down in the reverse order of SetUp, with the manager first while the devices
    // under it are still open. The injected transfer failures and the board switch are global, so
    // they are put back here even when a test stopped early at an ASSERT.
    void TearDown() override {
        CBackupMgr::Destroy();
        amCreditExit();
        amBackupExit();
        amEepromExit();
        bcLibExit();
        PlatformI2cFailTransfers(0);
        SetBoardEnabled(0);
    }

    // Region byte of the main board and the system coin block as the board
    // path starts the credit engine with it.
    void PowerOn(uint8_t region, const CoinConfig* coin = nullptr) {
        BoardIoState* state = BoardIoGetBlock();
        state->mainBoard.region = region;
        // A given block replaces the coin part alone. The rest of the coin record keeps what the
        // default branch wrote, which works because SetUp has already run PowerOn(0) once.
        if (coin != nullptr) {
            state->coin.coin = *coin;
        } else {
            amSysDataInitCoin(&state->coin);
            // Region 0 allows 9 credits and any other region 24. Tests look for these two numbers
            // to tell whether the region's limit was applied.
            state->coin.coin.maxCredits = region == 0 ? 9 : 24;
            state->coin.coin.players = 1;
            state->coin.coin.serviceLimit = 9;
        }
        amSysDataInitCredit(&state->credit);
        // The engine takes its own configuration from the state block here, so changes made to the
        // block before this call reach it.
        amCreditInit(&state->coin.coin, state->credit.players, &state->credit.bookkeeping);
    }

    // Destroying first makes a second Start act as a restart: the new manager has to take its data
    // from backup memory. The I2C writes made by the load are thrown away at the end, so a later
    // check sees just the writes the test itself caused.
    void Start(uint32_t width = 640, uint32_t height = 480) {
        CBackupMgr::Destroy();
        CBackupMgr::Create(width, height);
        CBackupMgr::Load();
        PlatformI2cTakeWrites();
    }

    // Reads the stored copy past the manager, so a test can tell what reached backup memory from
    // what is still in RAM. A return of 0 means a valid record was found.
    template <typename Record>
    int ReadBack(const BackupRecordDesc (&pair)[2], Record* record) {
        return amBackupRecordRead(pair, record);
    }

    // Overwrites 8 bytes from offset 16 and leaves the first 12 alone. In the bookkeeping record
    // that hits the upper half of uptime and games[0]. One call damages one copy, so losing a
    // record takes a call for the primary and one for the mirror.
    void Corrupt(uint32_t address) {
        alignas(4) uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        ASSERT_EQ(bcSramCopyTo(address + 16, junk, 8), 8);
    }

    // Members are built before SetUp and destroyed after TearDown, so the temporary directory and
    // the clock are there for as long as the board library is open.
    ScopedStateDir m_state;
    // The clock counts microseconds and stands still until a test moves it, which is why exact
    // uptimes such as 2001 ms can be expected.
    PlFakeClock m_clock;
};

}  // namespace

// These offsets fix the stored format: a shifted field would make records already in backup memory
// read wrongly. Note that uptime at 12 and shortestPlay at 116 are 64-bit values on 4-byte
// boundaries, so natural alignment would move them.
TEST(BackupRecords, LayoutsMatchTheStoredFormat) {
    EXPECT_EQ(offsetof(GameSettingsRecord, region), 12u);
    EXPECT_EQ(offsetof(GameSettingsRecord, versusDifficulty), size_t(BACKUP_ASSIGNMENT_OFFSET));
    EXPECT_EQ(offsetof(GameSettingsRecord, operationMode), 21u);
    EXPECT_EQ(offsetof(GameSettingsRecord, gunCalibration), size_t(BACKUP_CALIBRATION_OFFSET));
    EXPECT_EQ(offsetof(BookkeepingRecord, uptime), 12u);
    EXPECT_EQ(offsetof(BookkeepingRecord, games), 20u);
    EXPECT_EQ(offsetof(BookkeepingRecord, playTime), 32u);
    EXPECT_EQ(offsetof(BookkeepingRecord, unused), 56u);
    EXPECT_EQ(offsetof(BookkeepingRecord, continuedGames), 68u);
    EXPECT_EQ(offsetof(BookkeepingRecord, continues), 80u);
    EXPECT_EQ(offsetof(BookkeepingRecord, longestPlay), 92u);
    EXPECT_EQ(offsetof(BookkeepingRecord, shortestPlay), 116u);
    EXPECT_EQ(offsetof(BookkeepingRecord, versusHistogram), 140u);
    EXPECT_EQ(offsetof(BookkeepingRecord, storyHistogram), 224u);
    EXPECT_EQ(offsetof(RankingRecord, timeHeader), 12u);
    EXPECT_EQ(offsetof(RankingRecord, timeTable), 28u);
    EXPECT_EQ(offsetof(RankingRecord, rows), 188u);
    EXPECT_EQ(sizeof(SRankRow), 64u);
}

TEST(BackupRecords, FactoryContents) {
    const GameSettingsRecord& s = BackupDefaultSettings();
    // The comparison runs from region at offset 12 over ten bytes, up to operationMode at 21. The
    // leading 0xFF is a region not yet set; a load with the board present replaces it.
    const uint8_t expected[10] = {0xFF, 0, 0, 2, 2, 2, 2, 3, 1, 0};
    EXPECT_EQ(std::memcmp(&s.region, expected, 10), 0);
    const uint16_t calibration[7] = {0x1000, 0x1000, 0x8000, 0x8000, 0xF000, 0xF000, 0};
    EXPECT_EQ(std::memcmp(s.gunCalibration, calibration, 14), 0);

    const BookkeepingRecord& b = BackupDefaultBookkeeping();
    for (int c = 0; c < 3; ++c) {
        // Starting from the largest 64-bit value lets the first finished play become the shortest
        // without a special case for an empty record.
        EXPECT_EQ(uint64_t(b.shortestPlay[c]), ~uint64_t(0));
        EXPECT_EQ(b.games[c], 0u);
    }

    const RankingRecord& r = BackupDefaultRanking();
    EXPECT_EQ(std::memcmp(r.timeHeader.m_Tag, "RNKB", 4), 0);
    EXPECT_EQ(r.timeHeader.m_Kind, 0);
    EXPECT_EQ(r.timeHeader.m_Index, 256);
    EXPECT_EQ(r.timeHeader.m_Count, 10);
    // Times rise, so the smallest is ranked first, while the values in the rows further down fall
    // from the first entry.
    const int32_t times[10] = {60000,  69000,  78000,  90000,  105000,
                               120000, 132000, 150000, 168000, 180000};
    const int32_t charas[10] = {4, 0, 3, 5, 2, 3, 1, 4, 2, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(r.timeTable[i].m_Value, times[i]);
        EXPECT_EQ(r.timeTable[i].m_Chara, charas[i]);
        EXPECT_EQ(r.timeTable[i].m_Grade, 256);
        // The fourth character is zero, so a default name is at most three characters long and
        // ends inside its field.
        EXPECT_EQ(r.timeTable[i].m_Name[3], 0);
    }
    const int32_t firstValue[6] = {280000, 280000, 280000, 270000, 280000, 275000};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(r.rows[row].header.m_Kind, 1);
        EXPECT_EQ(r.rows[row].header.m_Index, row);
        EXPECT_EQ(r.rows[row].header.m_Count, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r.rows[row].entries[i].m_Chara, row);
            // Row 0, for example, holds 280000, 250000 and 220000 with grades 1, 3 and 5.
            EXPECT_EQ(r.rows[row].entries[i].m_Value, firstValue[row] - 30000 * i);
            EXPECT_EQ(r.rows[row].entries[i].m_Grade, 1 + 2 * i);
        }
    }
}

TEST_F(BackupMgrTest, FreshMemoryGetsTheRegionDefaultsAndTheGameCoinBlock) {
    // The state directory is new, so no record can be read and the load has to build all of them.
    Start();
    ASSERT_EQ(CBackupMgr::IsReady(), 1);
    EXPECT_EQ(CBackupMgr::GetSettings()->region, 0);
    EXPECT_EQ(CBackupMgr::GetVersusDifficulty(), 2);
    EXPECT_EQ(CBackupMgr::GetCommunicationMode(), 0);
    EXPECT_EQ(CBackupMgr::GetCabinetId(), 0);
    // All three records and the coin record are in backup memory.
    alignas(8) GameSettingsRecord settings;
    alignas(8) BookkeepingRecord book;
    alignas(8) RankingRecord ranking;
    ASSERT_EQ(ReadBack(kSettingsPair, &settings), 0);
    ASSERT_EQ(ReadBack(kBookPair, &book), 0);
    ASSERT_EQ(ReadBack(kRankPair, &ranking), 0);
    EXPECT_EQ(settings.region, 0);
    EXPECT_EQ(uint64_t(book.shortestPlay[0]), ~uint64_t(0));
    EXPECT_EQ(ranking.timeTable[9].m_Value, 180000);
    alignas(8) SysCoinRecord coin;
    ASSERT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_COIN], &coin), 0);
    // The engine was started with the system's coin defaults. After the load the stored record and
    // the engine both have to hold the game's own block, changed only in the maximum credit of
    // region 0.
    CoinConfig expected = BackupDefaultCoinConfig();
    expected.maxCredits = 9;
    EXPECT_EQ(std::memcmp(&coin.coin, &expected, sizeof expected), 0);
    CoinConfig engine;
    amCreditGetConfig(&engine);
    EXPECT_EQ(std::memcmp(&engine, &expected, sizeof expected), 0);
    EXPECT_EQ(GetCost1(), 1);
    EXPECT_EQ(GetCost3(), 2);
    EXPECT_EQ(GetCost4(), 1);
}

TEST_F(BackupMgrTest, BookkeepingIsSavedOnlyAfterMoreThan2000Ms) {
    Start();
    CBackupMgr::GetBookkeeping()->games[0] = 5;
    alignas(8) BookkeepingRecord book;
    // Exactly 2000 ms is still too early, and the extra millisecond below makes the write due.
    // Save returns 0 in both cases, so the record has to be read back to see the difference.
    m_clock.Advance(2000 * 1000);
    EXPECT_EQ(CBackupMgr::Save(), 0);
    ASSERT_EQ(ReadBack(kBookPair, &book), 0);
    EXPECT_EQ(book.games[0], 0u);
    m_clock.Advance(1000);
    EXPECT_EQ(CBackupMgr::Save(), 0);
    ASSERT_EQ(ReadBack(kBookPair, &book), 0);
    EXPECT_EQ(book.games[0], 5u);
    EXPECT_EQ(uint64_t(book.uptime), 2001u);
    // A request writes at once.
    CBackupMgr::GetBookkeeping()->games[0] = 6;
    // No time has passed since the last write, so the request alone must get this one through.
    CBackupMgr::MarkBookkeeping();
    EXPECT_EQ(CBackupMgr::Save(), 0);
    ASSERT_EQ(ReadBack(kBookPair, &book), 0);
    EXPECT_EQ(book.games[0], 6u);
    // The EEPROM settings are written only when changed.
    EXPECT_TRUE(PlatformI2cTakeWrites().empty());
    // One mark gives one write: the first Save clears it and the second finds nothing to do. The
    // bookkeeping saves above left the I2C list empty because they go to the SRAM.
    CBackupMgr::MarkSettingsDirty();
    CBackupMgr::Save();
    EXPECT_FALSE(PlatformI2cTakeWrites().empty());
    CBackupMgr::Save();
    EXPECT_TRUE(PlatformI2cTakeWrites().empty());
}

TEST_F(BackupMgrTest, AFailedWriteIsReportedAndRetriedAtTheNextSave) {
    Start();
    DebugCapture capture(1);
    CBackupMgr::GetSettings()->storyDifficulty = 4;
    CBackupMgr::MarkSettingsDirty();
    // Transfers fail from here until the count is set back to 0.
    PlatformI2cFailTransfers(-1);
    // On a clock that stands still the retry window would never run out. Here each reading moves
    // the time by 1 ms.
    m_clock.SetStep(1000);  // the EEPROM retries a busy device for 10 ms
    EXPECT_NE(CBackupMgr::Save(), 0);
    // The clock stands still again, so the waiting time below depends on Advance alone.
    m_clock.SetStep(0);
    EXPECT_TRUE(capture.Contains("writing the settings record failed"));
    PlatformI2cFailTransfers(0);
    // The retry waits more than 2000 ms: a failing EEPROM must not stall every frame.
    EXPECT_EQ(CBackupMgr::Save(), 0);
    EXPECT_TRUE(PlatformI2cTakeWrites().empty());
    // Nobody marks the settings again. The write happens because the failed one left its request
    // standing.
    m_clock.Advance(2001 * 1000);
    EXPECT_EQ(CBackupMgr::Save(), 0);
    EXPECT_FALSE(PlatformI2cTakeWrites().empty());
    alignas(8) GameSettingsRecord settings;
    ASSERT_EQ(ReadBack(kSettingsPair, &settings), 0);
    EXPECT_EQ(settings.storyDifficulty, 4);

    // The bookkeeping over the base board: lost while the board is away.
    CBackupMgr::GetBookkeeping()->continues[0] = 3;
    CBackupMgr::MarkBookkeeping();
    // Closing the board library takes the SRAM away under the manager. The settings are no longer
    // marked, so the error returned comes from the bookkeeping.
    bcLibExit();
    capture.Clear();
    EXPECT_EQ(CBackupMgr::Save(), AM_BACKUP_ERR_SRAM);
    EXPECT_TRUE(capture.Contains("writing the bookkeeping record failed"));
    ASSERT_EQ(bcLibInit(), 1);
    alignas(8) BookkeepingRecord book;
    EXPECT_EQ(CBackupMgr::Save(), 0);  // no time passed: the retry waits
    ASSERT_EQ(ReadBack(kBookPair, &book), 0);
    // The stored record is still readable but old. The 3 exists only in the manager's RAM until
    // the retry below writes it.
    EXPECT_NE(book.continues[0], 3u);
    m_clock.Advance(2001 * 1000);
    EXPECT_EQ(CBackupMgr::Save(), 0);
    ASSERT_EQ(ReadBack(kBookPair, &book), 0);
    EXPECT_EQ(book.continues[0], 3u);
}

TEST_F(BackupMgrTest, ACorruptedRecordIsResetAloneAndTheOthersKeepTheirData) {
    Start();
    CBackupMgr::GetSettings()->versusDifficulty = 4;
    CBackupMgr::GetBookkeeping()->games[0] = 7;
    CBackupMgr::GetRanking()->timeTable[0].m_Value = 12345;
    CBackupMgr::MarkSettingsDirty();
    CBackupMgr::MarkBookkeeping();
    CBackupMgr::MarkRankingDirty();
    ASSERT_EQ(CBackupMgr::Save(), 0);
    // The manager goes away before the damage is done, so the next load is the first to meet it.
    CBackupMgr::Destroy();

    // Both copies of the bookkeeping are damaged; the operator's coin
    // settings (free play) are in the engine.
    Corrupt(0xC000);
    Corrupt(0xC400);
    // This block is the witness for the coin settings: resetting one record must not put free play
    // back to 0, which a region change does.
    CoinConfig coin = BackupDefaultCoinConfig();
    coin.freePlay = 1;
    PowerOn(0, &coin);
    DebugCapture capture(1);
    Start();
    EXPECT_TRUE(capture.Contains("the bookkeeping record could not be read"));
    EXPECT_EQ(CBackupMgr::GetBookkeeping()->games[0], 0u);
    EXPECT_EQ(CBackupMgr::GetVersusDifficulty(), 4);
    // 12345 differs from the factory value 60000, so it can only have come from the stored
    // ranking.
    EXPECT_EQ(CBackupMgr::GetRanking()->timeTable[0].m_Value, 12345);
    CoinConfig engine;
    amCreditGetConfig(&engine);
    EXPECT_EQ(engine.freePlay, 1);
    EXPECT_EQ(GetCost1(), 0);  // free play
    // The defaults were written back.
    alignas(8) BookkeepingRecord book;
    ASSERT_EQ(ReadBack(kBookPair, &book), 0);
    EXPECT_EQ(book.games[0], 0u);
}

TEST_F(BackupMgrTest, ARegionChangeResetsAllRecordsAndTheCoinBlock) {
    Start();
    CBackupMgr::GetSettings()->versusDifficulty = 4;
    CBackupMgr::GetBookkeeping()->games[0] = 7;
    CBackupMgr::MarkSettingsDirty();
    CBackupMgr::MarkBookkeeping();
    ASSERT_EQ(CBackupMgr::Save(), 0);
    CBackupMgr::Destroy();

    CoinConfig coin = BackupDefaultCoinConfig();
    coin.freePlay = 1;
    // The stored records are intact and carry region 0. The different region byte alone must be
    // enough to discard them.
    PowerOn(2, &coin);
    Start();
    EXPECT_EQ(GetRegion(), 2);
    EXPECT_EQ(IsOverseasRegion(), 1);
    EXPECT_EQ(CBackupMgr::GetSettings()->region, 2);
    EXPECT_EQ(CBackupMgr::GetVersusDifficulty(), 2);
    EXPECT_EQ(CBackupMgr::GetBookkeeping()->games[0], 0u);
    CoinConfig engine;
    amCreditGetConfig(&engine);
    EXPECT_EQ(engine.freePlay, 0);
    EXPECT_EQ(engine.maxCredits, 24);
    // The engine and the state block hold separate copies of the coin settings, and both must take
    // the new region's limit of 24.
    EXPECT_EQ(BoardIoGetBlock()->coin.coin.maxCredits, 24);
}

// The costs are numbered from one, so cost1, cost3 and cost8 are cost[0], cost[2] and cost[7].
TEST_F(BackupMgrTest, DerivedCostIsKeptInCost8) {
    Start();
    struct Case {
        uint8_t cost1, cost3, cost8, expected8;
    };
    // In the first case cost3 is above cost1 and cost8 becomes 3 - 2 = 1. With equal costs, or
    // cost3 below cost1, the old cost8 stays: 5 and 3.
    const Case cases[] = {{2, 3, 5, 1}, {3, 3, 5, 5}, {4, 1, 3, 3}};
    for (const Case& c : cases) {
        CBackupMgr::Destroy();
        // The coin record as the board path read it and started the engine with it.
        CoinConfig coin = BackupDefaultCoinConfig();
        // 30 is not the limit of any region used here, so it shows afterwards whether the block
        // was rewritten (9) or left alone (30).
        coin.maxCredits = 30;
        coin.cost[0] = c.cost1;
        coin.cost[2] = c.cost3;
        coin.cost[7] = c.cost8;
        PowerOn(0, &coin);
        // The stored record has to agree with the engine before the load. Otherwise the unchanged
        // cases would read back the record left by the case before.
        ASSERT_EQ(
            amBackupRecordWrite(&BoardIoGetBlock()->coin, AmSystemRecordTable[AM_SYSREC_COIN]), 0);
        Start();
        const bool changed = c.expected8 != c.cost8;
        CoinConfig engine;
        amCreditGetConfig(&engine);
        EXPECT_EQ(engine.cost[7], c.expected8) << int(c.cost1) << " " << int(c.cost3);
        // A changed block also takes the region's maximum credit, and is stored.
        EXPECT_EQ(engine.maxCredits, changed ? 9 : 30);
        alignas(8) SysCoinRecord stored;
        ASSERT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_COIN], &stored), 0);
        EXPECT_EQ(stored.coin.cost[7], c.expected8);
        EXPECT_EQ(std::memcmp(&stored.coin, &BoardIoGetBlock()->coin.coin, sizeof engine), 0);
        // The manager's own update must leave no change notice pending in the credit engine.
        EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_CONFIG), 0);
    }
}

TEST_F(BackupMgrTest, PlayClocksFillTheBookkeeping) {
    Start();
    // A 1200 s story credit, then a 29 s versus credit that continues once.
    CBackupMgr::ResetPlayClock();
    // Argument 0 starts a story play and 1 a versus play, as the counters checked below show.
    CBackupMgr::BeginPlay(0);
    m_clock.Advance(1200 * 1000000LL);
    EXPECT_EQ(CBackupMgr::GetPlaySeconds(), 1200u);
    CBackupMgr::EndPlay();
    // Clearing the state ends the credit, so the versus play that follows counts as a new one. The
    // later continue leaves this call out.
    CBackupMgr::ClearPlayState();
    CBackupMgr::ResetPlayClock();
    CBackupMgr::BeginPlay(1);
    m_clock.Advance(29 * 1000000LL);
    CBackupMgr::EndPlay();
    // Starts a new stretch of the same credit. The next EndPlay files 61 s and not 90 s, and adds
    // a continue.
    CBackupMgr::AccumulatePlayTime();
    m_clock.Advance(61 * 1000000LL);
    CBackupMgr::EndPlay();

    const BookkeepingRecord& b = *CBackupMgr::GetBookkeeping();
    // 1200 s lands in bucket 20, the last one. In the versus histogram 29 s goes to bucket 0 and
    // 61 s to bucket 2, which fits buckets of 30 s.
    EXPECT_EQ(b.storyHistogram[20], 1u);
    EXPECT_EQ(b.versusHistogram[0], 1u);
    EXPECT_EQ(b.versusHistogram[2], 1u);
    // A continued stretch counts as a game of its own: one story and two versus plays make 3.
    EXPECT_EQ(b.games[BOOK_TOTAL], 3u);
    EXPECT_EQ(b.games[BOOK_VERSUS], 2u);
    EXPECT_EQ(b.games[BOOK_STORY], 1u);
    EXPECT_EQ(b.continuedGames[BOOK_VERSUS], 1u);
    EXPECT_EQ(b.continues[BOOK_VERSUS], 1u);
    EXPECT_EQ(b.continues[BOOK_STORY], 0u);
    EXPECT_EQ(uint64_t(b.longestPlay[BOOK_TOTAL]), 1200000u);
    EXPECT_EQ(uint64_t(b.shortestPlay[BOOK_TOTAL]), 29000u);
    EXPECT_EQ(uint64_t(b.shortestPlay[BOOK_VERSUS]), 29000u);
    // The record keeps milliseconds: 29000 + 61000 = 90000.
    EXPECT_EQ(uint64_t(b.playTime[BOOK_VERSUS]), 90000u);

    BookkeepingSummary summary;
    // The summary is in seconds. The total is 1200 + 29 + 61 = 1290, and its average over 3 games
    // is 430; for versus it is 90 / 2 = 45.
    CBackupMgr::GetBookkeepingSummary(&summary);
    EXPECT_EQ(uint64_t(summary.playTime[BOOK_TOTAL]), 1290u);
    EXPECT_EQ(summary.averagePlay[BOOK_TOTAL], 430u);
    EXPECT_EQ(summary.averagePlay[BOOK_VERSUS], 45u);
    EXPECT_EQ(uint64_t(summary.shortestPlay[BOOK_STORY]), 1200u);
    EXPECT_EQ(summary.storyHistogram[20], 1u);

    // Every play end requests the bookkeeping write.
    EXPECT_EQ(CBackupMgr::Save(), 0);
    alignas(8) BookkeepingRecord stored;
    ASSERT_EQ(ReadBack(kBookPair, &stored), 0);
    EXPECT_EQ(stored.games[BOOK_TOTAL], 3u);
}

TEST_F(BackupMgrTest, AfterABookkeepingResetTheUptimeStaysZeroUntilTheNextLoad) {
    Start();
    m_clock.Advance(5000 * 1000);
    CBackupMgr::Save();
    alignas(8) BookkeepingRecord book;
    ASSERT_EQ(ReadBack(kBookPair, &book), 0);
    EXPECT_EQ(uint64_t(book.uptime), 5000u);
    CBackupMgr::GetRanking()->timeTable[0].m_Value = 1;
    // Besides the bookkeeping this also puts the ranking back to factory contents. The 10 s that
    // follow must not show up in the uptime, although the bookkeeping is written again.
    CBackupMgr::ResetBookkeeping();
    m_clock.Advance(10000 * 1000);
    CBackupMgr::Save();
    ASSERT_EQ(ReadBack(kBookPair, &book), 0);
    EXPECT_EQ(uint64_t(book.uptime), 0u);
    alignas(8) RankingRecord ranking;
    ASSERT_EQ(ReadBack(kRankPair, &ranking), 0);
    // 60000 is the factory time, so the 1 set above never reached backup memory.
    EXPECT_EQ(ranking.timeTable[0].m_Value, 60000);
    // The next start counts on from the stored 0.
    Start();
    m_clock.Advance(3000 * 1000);
    CBackupMgr::Save();
    ASSERT_EQ(ReadBack(kBookPair, &book), 0);
    // The 10 s before this start are not made up for: 0 stored plus 3000 ms since the load.
    EXPECT_EQ(uint64_t(book.uptime), 3000u);
}

TEST_F(BackupMgrTest, QueriesAnswerDefaultsForValuesOutOfRange) {
    Start();
    // Values are put straight into the live record, as bad stored data would appear. The range
    // check therefore has to sit in the queries.
    GameSettingsRecord& s = *CBackupMgr::GetSettings();
    s.versusDifficulty = 5;
    s.storyDifficulty = 4;
    s.advertiseSound = 9;
    s.operationMode = 2;
    s.communicationMode = 1;
    s.cabinetId = 7;
    s.matchCount = 200;
    // Difficulty 5 is out of range and gives the default 2, while 4 is still accepted for the
    // story. The match count has no such limit here and comes back as 200.
    EXPECT_EQ(CBackupMgr::GetVersusDifficulty(), 2);
    EXPECT_EQ(CBackupMgr::GetStoryDifficulty(), 4);
    EXPECT_EQ(CBackupMgr::GetAdvertiseSound(), 1);
    EXPECT_EQ(CBackupMgr::GetOperationMode(), 0);
    EXPECT_EQ(CBackupMgr::GetCommunicationMode(), 1);
    EXPECT_EQ(CBackupMgr::GetCabinetId(), 0);
    EXPECT_EQ(CBackupMgr::GetMatchCount(), 200);

    const uint8_t block[7] = {1, 2, 3, 4, 1, 0, 1};
    CBackupMgr::SetGameAssignments(block);
    uint8_t back[7];
    CBackupMgr::GetGameAssignments(back);
    EXPECT_EQ(std::memcmp(back, block, 7), 0);
    EXPECT_EQ(CBackupMgr::IsSameGameAssignments(block), 1);
    // Changing the last of the seven bytes alone must be enough to make the blocks differ.
    back[6] = 0;
    EXPECT_EQ(CBackupMgr::IsSameGameAssignments(back), 0);
    // Setting the assignments marks the settings by itself; no MarkSettingsDirty is needed before
    // this Save.
    CBackupMgr::Save();
    alignas(8) GameSettingsRecord stored;
    ASSERT_EQ(ReadBack(kSettingsPair, &stored), 0);
    EXPECT_EQ(stored.versusDifficulty, 1);
    EXPECT_EQ(stored.operationMode, 1);
    EXPECT_EQ(std::memcmp(CBackupMgr::GetGunCalibration(), stored.gunCalibration, 14), 0);
}

TEST_F(BackupMgrTest, WithoutTheBoardTheManagerRunsOnDefaultsAndNeverWrites) {
    SetBoardEnabled(0);
    PlatformI2cTakeWrites();
    CBackupMgr::Create(640, 480);
    // Created but not loaded, the manager answers -1 for communication mode and cabinet, so
    // callers can tell "not known yet" from 0. Sound and operation mode give their defaults at
    // once.
    EXPECT_EQ(CBackupMgr::IsReady(), 0);
    EXPECT_EQ(CBackupMgr::GetCommunicationMode(), -1);
    EXPECT_EQ(CBackupMgr::GetCabinetId(), -1);
    EXPECT_EQ(CBackupMgr::GetAdvertiseSound(), 1);
    EXPECT_EQ(CBackupMgr::GetOperationMode(), 0);
    CBackupMgr::Load();
    EXPECT_EQ(CBackupMgr::IsReady(), 1);
    // Without the board the region is 1, whatever the board byte says. The settings record keeps
    // its unset 0xFF.
    EXPECT_EQ(GetRegion(), 1);
    EXPECT_EQ(CBackupMgr::GetSettings()->region, 0xFF);
    CBackupMgr::MarkSettingsDirty();
    CBackupMgr::MarkBookkeeping();
    m_clock.Advance(5000 * 1000);
    // Marks are set and the time is up, yet Save reports success without writing. The failed read
    // at the end shows that the load stored nothing either.
    EXPECT_EQ(CBackupMgr::Save(), 0);
    EXPECT_TRUE(PlatformI2cTakeWrites().empty());
    alignas(8) BookkeepingRecord book;
    EXPECT_NE(ReadBack(kBookPair, &book), 0);
}

// Runs without the fixture, since the screen class needs just the size given to Create.
TEST(BackupMgrScreen, AspectClasses) {
    struct Case {
        uint32_t width, height;
        int aspect, narrow;
    };
    // Some ratios lie close together: 1360x768 is about 1.771 and 1280x720 about 1.778, but they
    // are classes 4 and 5. Unknown ratios and a height of 0 give -1. Of these sizes only 800x480
    // is not narrow.
    const Case cases[] = {{800, 480, 2, 0},    {640, 480, 1, 1},  {1280, 1024, 0, 1},
                          {1024, 600, 3, 1},   {1360, 768, 4, 1}, {1280, 720, 5, 1},
                          {1000, 1000, -1, 1}, {640, 0, -1, 1}};
    for (const Case& c : cases) {
        CBackupMgr::Create(c.width, c.height);
        EXPECT_EQ(CBackupMgr::GetAspectClass(), c.aspect) << c.width << "x" << c.height;
        EXPECT_EQ(CBackupMgr::IsNarrowScreen(), c.narrow) << c.width << "x" << c.height;
        uint32_t w = 0, h = 0;
        CBackupMgr::GetScreenSize(&w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        CBackupMgr::Destroy();
    }
}

TEST(BackupMgrShell, FormattingAndQuit) {
    uint32_t d, h, m, s;
    FormatDaysHours(&d, &h, &m, &s, 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(d, 2u);
    EXPECT_EQ(h, 3u);
    EXPECT_EQ(m, 4u);
    EXPECT_EQ(s, 5u);
    // Minutes are not wrapped into hours: 3725 = 62 * 60 + 5.
    FormatMinutesSeconds(&m, &s, 3725);
    EXPECT_EQ(m, 62u);
    EXPECT_EQ(s, 5u);

    PlApplication app(nullptr, 0, 0, 0, 0, 0, 0, nullptr);
    g_MyApp = &app;
    RequestQuit();
    EXPECT_TRUE(app.IsQuitRequested());
    // The application lives on this test's stack, so the global pointer must be cleared before the
    // test ends.
    g_MyApp = nullptr;
    // Play counters without a manager do nothing.
    CBackupMgr::CountTriggerPull();
    CBackupMgr::CountGunKnock();
}
