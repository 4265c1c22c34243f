// Factory contents of the game's backup records and coin block.
#include <cstring>

#include "board/backup/backup_records.h"

namespace {

// The region 0xFF is only a filler: the manager puts the cabinet's region in before it writes
// these settings. Stored as it is, it would differ from the region compared at the next load and
// cause a full reset.
GameSettingsRecord MakeSettings() {
    GameSettingsRecord r{};
    std::memcpy(r.id, BACKUP_GAME_ID, 4);
    r.region = 0xFF;
    r.communicationMode = 0;
    r.cabinetId = 0;
    r.versusDifficulty = 2;
    r.storyDifficulty = 2;
    r.matchCount = 2;
    r.initialMissionPoint = 2;
    r.maxMissionPoint = 3;
    r.advertiseSound = 1;
    r.operationMode = 0;
    const uint16_t calibration[7] = {0x1000, 0x1000, 0x8000, 0x8000, 0xF000, 0xF000, 0};
    std::memcpy(r.gunCalibration, calibration, sizeof calibration);
    return r;
}

BookkeepingRecord MakeBookkeeping() {
    BookkeepingRecord r{};
    std::memcpy(r.id, BACKUP_GAME_ID, 4);
    // The largest 64-bit value, so that a first real time is lower when compared for a minimum; a
    // 0 could never be beaten.
    for (int i = 0; i < 3; ++i) r.shortestPlay[i] = ~uint64_t(0);
    return r;
}

// Exactly three bytes of the name are read, so it must have at least three characters.
SRankEntry Entry(int32_t chara, int32_t value, const char* name, int32_t grade) {
    SRankEntry e{};
    e.m_Chara = chara;
    e.m_Value = value;
    std::memcpy(e.m_Name, name, 3);  // the fourth byte stays 0
    e.m_Grade = grade;
    return e;
}

SRankBlockHeader Header(int32_t kind, int32_t index, int32_t count) {
    SRankBlockHeader h{};
    std::memcpy(h.m_Tag, "RNKB", 4);
    h.m_Kind = kind;
    h.m_Index = index;
    h.m_Count = count;
    return h;
}

RankingRecord MakeRanking() {
    RankingRecord r{};
    std::memcpy(r.id, BACKUP_GAME_ID, 4);
    r.timeHeader = Header(0, 256, 10);
    static const int32_t kTimes[10] = {60000,  69000,  78000,  90000,  105000,
                                       120000, 132000, 150000, 168000, 180000};
    static const int32_t kCharas[10] = {4, 0, 3, 5, 2, 3, 1, 4, 2, 0};
    static const char* const kTimeNames[10] = {"AAA", "BBB", "CCC", "DDD", "EEE",
                                               "FFF", "GGG", "HHH", "III", "JJJ"};
    for (int i = 0; i < 10; ++i) r.timeTable[i] = Entry(kCharas[i], kTimes[i], kTimeNames[i], 256);
    static const char* const kRowNames[3] = {"KKK", "LLL", "MMM"};
    for (int row = 0; row < 6; ++row) {
        // Row 3 starts from 270000, row 5 from 275000 and the other four from 280000. Entries fall
        // by 30000 and their grades are 1, 3 and 5, so row 3 holds 270000, 240000 and 210000. The
        // row number also serves as the character of its entries.
        const int32_t base = row == 3 ? 270000 : row == 5 ? 275000 : 280000;
        r.rows[row].header = Header(1, row, 3);
        for (int i = 0; i < 3; ++i) {
            r.rows[row].entries[i] = Entry(row, base - 30000 * i, kRowNames[i], 1 + 2 * i);
        }
    }
    return r;
}

const GameSettingsRecord kSettings = MakeSettings();
const BookkeepingRecord kBookkeeping = MakeBookkeeping();
const RankingRecord kRanking = MakeRanking();
// The third cost is 2 and the first 1; their difference, 1, is already in the eighth, so the
// manager's derived-cost step leaves this block alone. The credit limit, service limit and player
// count are set again by the manager for the region.
const CoinConfig kCoin = {9, 9, 1, 0, 0, 0, 1, 0, {1, 1}, 0, 1, {1, 1, 2, 1, 1, 1, 1, 1}, {}};

}  // namespace

const GameSettingsRecord& BackupDefaultSettings() { return kSettings; }
const BookkeepingRecord& BackupDefaultBookkeeping() { return kBookkeeping; }
const RankingRecord& BackupDefaultRanking() { return kRanking; }
const CoinConfig& BackupDefaultCoinConfig() { return kCoin; }

uint8_t BackupMaxCredit(int region) { return region == 0 ? 9 : 24; }
