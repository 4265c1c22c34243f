// The character parameter table: loading "csd.bin" whole, short, missing or
// long, and the record lookup's range.
#include "game/fighter/csd/csd_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "game/stage/scene/scene_records.h"
#include "tests/game/fighter/csd/csd_file.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/csd_writer.h"

namespace {

// The table's bytes as a whole.
std::vector<uint8_t> TableBytes() {
    std::vector<uint8_t> bytes(CSD_TABLE_BYTES);
    std::memcpy(bytes.data(), CsdGetRecord(0), bytes.size());
    return bytes;
}

// Bytes 1, 2, 3, ... (never 0) so that every byte shows where it came from.
std::vector<uint8_t> Numbered(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(1 + i % 251);
    return bytes;
}

TEST(CsdTable, RecordsAreReadInPlaceAndLookedUpInRange) {
    CsdFile file;
    const std::vector<CsdRecord> sample = CsdSampleTable();
    const std::vector<uint8_t> bytes = CsdWrite(sample);
    ASSERT_EQ(bytes.size(), size_t(CSD_TABLE_BYTES));
    file.Load(bytes);
    EXPECT_EQ(TableBytes(), bytes);
    // Record n at byte 452 n; the words typed as the format says.
    const CsdRecord* last = CsdGetRecord(173);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(
        reinterpret_cast<const uint8_t*>(last) - reinterpret_cast<const uint8_t*>(CsdGetRecord(0)),
        173 * CSD_RECORD_BYTES);
    EXPECT_EQ(last->maxLife[3], sample[173].maxLife[3]);
    EXPECT_EQ(last->bossVariant, 2);  // bosses from row 168, variants 0, 1, 2
    EXPECT_FLOAT_EQ(CsdGetRecord(7)->damageDivisor, 1.7f);
    EXPECT_EQ(CsdGetRecord(7)->magazine, 20);
    for (int32_t index : {174, -1, 1000, INT32_MIN})
        EXPECT_EQ(CsdGetRecord(index), nullptr) << index;
}

// Whatever the file holds, the table is its first 78,648 bytes and zero past
// what was read; a missing or short file says so. The game's file reader
// gives whole 2048-byte sectors, zero past the file's end, and the file is
// read whole, so no read asks for part of a sector: a file that ends
// inside the table's last sector reads as whole.
TEST(CsdTable, ShortMissingAndLongFilesFillWhatTheyHold) {
    struct Case {
        const char* name;
        long size;  // -1: no file
        const char* message;
    } cases[] = {
        {"missing", -1, "[Csd] cannot read \"csd.bin\"; every character parameter is 0"},
        {"empty", 0, "[Csd] cannot read \"csd.bin\"; every character parameter is 0"},
        {"one record and a bit", CSD_RECORD_BYTES + 3,
         "[Csd] \"csd.bin\" is short: 2048 of 78648 bytes read; the rest of the table is 0"},
        {"a sector short", 38 * 2048,
         "[Csd] \"csd.bin\" is short: 77824 of 78648 bytes read; the rest of the table is 0"},
        {"one byte short", CSD_TABLE_BYTES - 1, nullptr},
        {"exact", CSD_TABLE_BYTES, nullptr},
        {"longer", CSD_TABLE_BYTES + 1000, nullptr},
    };
    CsdFile file;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file.Load(Numbered(CSD_TABLE_BYTES));  // a table full of earlier values
        DebugCapture log;
        if (c.size < 0) {
            file.Remove();
            CsdLoad();
        } else {
            file.Load(Numbered(size_t(c.size)));
        }
        const size_t used = c.size < 0 ? 0 : std::min<size_t>(size_t(c.size), CSD_TABLE_BYTES);
        std::vector<uint8_t> expected = Numbered(used);
        expected.resize(CSD_TABLE_BYTES, 0);
        EXPECT_EQ(TableBytes(), expected);
        // The file is read whole, in the reader's whole sectors.
        EXPECT_FALSE(log.Contains("not sector aligned")) << log.Text();
        if (c.message != nullptr) {
            EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        } else {
            EXPECT_FALSE(log.Contains("[Csd]")) << log.Text();
        }
    }
}

}  // namespace

// The practice's training dummy (its mission's rival row, for every story
// character) stands the lessons' shots: at 0 the practice ends as failed.
// Where the sample's story rivals go down after two or three hits, it takes
// a hundred times that at every rank.
TEST(CsdTable, TheSampleTrainingDummyStandsThePracticesShots) {
    const std::vector<CsdRecord> sample = CsdSampleTable();
    const MissionRecord& practice = MissionTable[1];
    ASSERT_STREQ(practice.placement[0], "mid_practice.mxe");
    const int32_t storyRival = MissionTable[2].rival[0].csd[0];
    for (int32_t character = 0; character < 6; ++character) {
        const int32_t row = practice.rival[0].csd[character];
        ASSERT_GE(row, 0);
        for (int32_t rank = 0; rank < CSD_RANKS; ++rank)
            EXPECT_GE(sample[size_t(row)].maxLife[rank], 100 * sample[size_t(storyRival)].maxLife[rank])
                << "character " << character << ", rank " << rank;
    }
}

// Every story mission's rival (the practice's dummy and the bosses apart)
// stands, at every rank, no more of the player's shots than twice what the
// first story mission's rival stands (a shot takes value / divisor): the rows
// the mission table gives its rivals carry no other role's life. The fourth
// character's rival of scene 83 (row 168) had a boss's life and stood the
// whole mission's shots.
TEST(CsdTable, EveryStoryRivalStandsAboutAsManyShotsAsTheFirst) {
    constexpr int32_t kPracticeKind = 5, kBossType = 10;
    const std::vector<CsdRecord> sample = CsdSampleTable();
    const int32_t firstRow = MissionTable[2].rival[0].csd[0];
    ASSERT_STREQ(MissionTable[2].placement[0], "mid_0_01.mxe");
    const auto stands = [&](int32_t row, int32_t rank) {
        const CsdRecord& r = sample[size_t(row)];
        return float(r.maxLife[rank]) * r.damageDivisor;
    };
    for (int32_t m = 0; m < MISSION_COUNT; ++m) {
        const MissionRecord& mission = MissionTable[m];
        if (mission.kind == kPracticeKind) continue;
        for (const MissionCharaEntry& rival : mission.rival) {
            if (rival.type < 0 || rival.type == kBossType) continue;
            for (int32_t character = 0; character < 6; ++character) {
                const int32_t row = rival.csd[character];
                if (row < 0) continue;
                int32_t worst = 0;
                for (int32_t rank = 1; rank < CSD_RANKS; ++rank)
                    if (stands(row, rank) / stands(firstRow, rank) > stands(row, worst) / stands(firstRow, worst))
                        worst = rank;
                EXPECT_LE(stands(row, worst), 2.0f * stands(firstRow, worst))
                    << "mission " << m << " (" << mission.placement[0] << "), character " << character << ", row "
                    << row << ", rank " << worst << ": life " << sample[size_t(row)].maxLife[worst];
            }
        }
    }
}
