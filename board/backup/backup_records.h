// The game's three backup records as stored (little-endian, packed), tagged
// with the game's identification "KWFD", and the bookkeeping summary filled
// for the bookkeeping pages.
//
// The ranking tables' entry and header records live here with the ranking
// record's layout; the ranking screens and the name entry use them from here.
#pragma once

#include <bit>
#include <cstdint>

#include "board/credit/am_credit.h"

static_assert(std::endian::native == std::endian::little, "records are little-endian");

constexpr char BACKUP_GAME_ID[] = "KWFD";

#pragma pack(push, 1)

// Operator's game settings (EEPROM 0x1000 / 0x1080).
struct GameSettingsRecord {
    uint32_t crc;
    char id[8];
    uint8_t region;               // 12: region the record was made for
    uint8_t communicationMode;    // 13: 0 stand-alone, 1 network
    uint8_t cabinetId;            // 14: 0 or 1
    uint8_t versusDifficulty;     // 15: 0-4 (VERY EASY ... VERY HARD)
    uint8_t storyDifficulty;      // 16
    uint8_t matchCount;           // 17
    uint8_t initialMissionPoint;  // 18
    uint8_t maxMissionPoint;      // 19
    uint8_t advertiseSound;       // 20: 0 OFF, 1 NORMAL, 2 3/4, 3 1/2, 4 1/4
    uint8_t operationMode;        // 21: 0 normal, 1 event
    // 22: top mark Y, left mark X, centre X, centre Y, right mark X, bottom
    // mark Y, spare.
    uint16_t gunCalibration[7];
};
static_assert(sizeof(GameSettingsRecord) == 36);

// Offset and size of the game-assignment block the link compares.
constexpr int BACKUP_ASSIGNMENT_OFFSET = 15;
constexpr int BACKUP_ASSIGNMENT_SIZE = 7;
constexpr int BACKUP_CALIBRATION_OFFSET = 22;
constexpr int BACKUP_CALIBRATION_SIZE = 14;

// Columns of the bookkeeping counters.
enum : int {
    BOOK_TOTAL = 0,
    BOOK_VERSUS = 1,  // plays of a non-zero play kind
    BOOK_STORY = 2,   // plays of kind 0
};
constexpr int BOOK_HISTOGRAM_CLASSES = 21;  // 30-second classes, the last for 600 s and more

// Play bookkeeping (SRAM 0xC000 / 0xC400); times in milliseconds.
struct BookkeepingRecord {
    uint32_t crc;
    char id[8];
    uint64_t uptime;               // 12
    uint32_t games[3];             // 20
    uint64_t playTime[3];          // 32
    uint32_t unused[3];            // 56: kept at 0
    uint32_t continuedGames[3];    // 68: games that continued at least once
    uint32_t continues[3];         // 80
    uint64_t longestPlay[3];       // 92
    uint64_t shortestPlay[3];      // 116: all ones while none
    uint32_t versusHistogram[21];  // 140
    uint32_t storyHistogram[21];   // 224
};
static_assert(sizeof(BookkeepingRecord) == 308);

// One ranking entry.
struct SRankEntry {
    int32_t m_Chara;  // player character
    int32_t m_Value;  // the sort key
    char m_Name[4];   // three letters, then a NUL (factory) or a blank (written)
    int32_t m_Grade;
};
static_assert(sizeof(SRankEntry) == 16);

// Header of one ranking table.
struct SRankBlockHeader {
    char m_Tag[4];    // "RNKB"
    int32_t m_Kind;   // 0 the time table, 1 a character row
    int32_t m_Index;  // 256 for the time table, the row number for a row
    int32_t m_Count;  // entries that follow
};
static_assert(sizeof(SRankBlockHeader) == 16);

struct SRankRow {
    SRankBlockHeader header;
    SRankEntry entries[3];
};

// Rankings (SRAM 0xC800 / 0xCB00).
struct RankingRecord {
    uint32_t crc;
    char id[8];
    SRankBlockHeader timeHeader;  // 12
    SRankEntry timeTable[10];     // 28
    SRankRow rows[6];             // 188 + 64 n
};
static_assert(sizeof(RankingRecord) == 572);

#pragma pack(pop)

// Filled for the bookkeeping pages; times in seconds.
struct BookkeepingSummary {
    uint32_t games[3];
    uint32_t unused[3];
    uint32_t continues[3];
    uint32_t uptime;
    uint32_t playTime[3];
    uint32_t averagePlay[3];  // 0 without games
    uint32_t longestPlay[3];
    uint32_t shortestPlay[3];  // 0 while unset
    uint32_t versusHistogram[21];
    uint32_t storyHistogram[21];
};

// Region defaults (identical for all three regions, except the maximum credit).
const GameSettingsRecord& BackupDefaultSettings();
const BookkeepingRecord& BackupDefaultBookkeeping();
const RankingRecord& BackupDefaultRanking();
// The game's coin block before the region's maximum credit is set.
const CoinConfig& BackupDefaultCoinConfig();
// 9 for region 0, 24 for regions 1 and 2.
uint8_t BackupMaxCredit(int region);
