// The life and bullet store: lives through the synchronisation block's shared
// areas (one step later, swapped on the second cabinet, clamped), maximum
// lives by rank from the parameter table, magazines and reloads, the fixed
// 1P and 2P forms, the debug print, and a missing store.
#include "game/chara/life_bullet/life_bullet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/rank/rank.h"
#include "tests/support/link_peer.h"
#include "tests/game/fighter/csd/csd_file.h"
#include "tests/graphics/lib/debug/debug_text_rows.h"
#include "tools/formats/csd_writer.h"

namespace {

constexpr int32_t kRow = 2;  // the fighters' parameter row in these tests

// The sample table with row 2's life at rank 3 150 and its magazine 12; the
// block and the store made; a single cabinet at rank 3.
class LifeBulletTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, 640);
        std::vector<CsdRecord> table = CsdSampleTable();
        table[kRow].maxLife[3] = 150;
        table[kRow].magazine = 12;
        m_csd.Load(CsdWrite(table));
        LinkPeer::Get().SetState(0);
        RankSetLevel(3);
        ASSERT_EQ(PlayerSync::Create(), 1);
        ASSERT_EQ(LifeBullet::Create(), 1);
        const int32_t types[3] = {kRow, kRow, 200};  // row 200 has no record
        LifeBullet::Init(types, 3);
    }
    void TearDown() override {
        LifeBullet::Destroy();
        PlayerSync::Destroy();
        LinkPeer::Get().SetState(0);
        RankSetLevel(0);
    }
    // The next step of a single cabinet: the written lives come into force.
    static void NextStep() { ASSERT_EQ(PlayerSync::Exchange(), 1); }
    // The life written at a position of the outgoing shared area.
    static int32_t SentAt(int32_t position) {
        const uint8_t* area = PlayerSync::GetBlock()->sharedOut + 4 * position;
        return int16_t(area[0] | area[1] << 8);
    }

    CsdFile m_csd;
};

TEST_F(LifeBulletTest, ALifeIsWrittenOutgoingAndReadInForceOneStepLater) {
    EXPECT_EQ(LifeBullet::GetSentLife(0), 150);  // Init reset to the maximum
    EXPECT_EQ(LifeBullet::GetLife(0), 0);
    NextStep();
    EXPECT_EQ(LifeBullet::GetLife(0), 150);
    LifeBullet::AddLife(0, -30);
    LifeBullet::AddLife(0, -20);  // builds on the value last written
    EXPECT_EQ(LifeBullet::GetSentLife(0), 100);
    EXPECT_EQ(LifeBullet::GetLife(0), 150);
    NextStep();
    EXPECT_EQ(LifeBullet::GetLife(0), 100);

    struct Case {
        int32_t value, stored;
    } cases[] = {{-5, 0}, {0, 0}, {32767, 32767}, {40000, 32767}, {INT32_MAX, 32767}};
    for (const Case& c : cases) {
        LifeBullet::SetLife(1, c.value);
        NextStep();
        EXPECT_EQ(LifeBullet::GetLife2P(), c.stored) << c.value;
    }
    LifeBullet::SetLife(1, 32000);
    LifeBullet::AddLife(1, INT32_MAX);
    EXPECT_EQ(LifeBullet::GetSentLife(1), 32767);
    LifeBullet::AddLife(1, INT32_MIN);
    EXPECT_EQ(LifeBullet::GetSentLife(1), 0);
    // Slots outside 0..2 write nothing.
    const PlayerSyncBlock before = *PlayerSync::GetBlock();
    for (int32_t slot : {3, -1, 1000}) {
        LifeBullet::SetLife(slot, 77);
        EXPECT_EQ(LifeBullet::GetLife(slot), 0);
        EXPECT_EQ(LifeBullet::GetRecord(slot), nullptr);
    }
    EXPECT_EQ(std::memcmp(&before, PlayerSync::GetBlock(), sizeof before), 0);
}

TEST_F(LifeBulletTest, MaximumLifeIsTheRanksWordOr200OffTheRanks) {
    struct Case {
        int32_t rank, slot, max;
    } cases[] = {
        {3, 0, 150},  {0, 0, 120},  {15, 1, 195},  // the sample row: 120 + 5 a rank
        {16, 0, 200}, {-1, 1, 200}, {3, 2, 0},     // no record: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << " slot " << c.slot);
        RankSetLevel(c.rank);
        EXPECT_EQ(LifeBullet::GetMaxLife(c.slot), c.max);
        LifeBullet::SetLife(c.slot, 1);
        LifeBullet::Reset(c.slot);
        NextStep();
        EXPECT_EQ(LifeBullet::GetLife(c.slot), c.max);
    }
}

TEST_F(LifeBulletTest, TheSecondCabinetSwapsThePositionsOfSlots0And1) {
    struct Case {
        int32_t role;
        int32_t positions[3];
    } cases[] = {{0, {0, 1, 2}}, {1, {1, 0, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role);
        LinkPeer::Get().SetState(7, c.role);  // linked, not in lockstep
        for (int32_t slot = 0; slot < 3; ++slot) {
            LifeBullet::SetLife(slot, 10 + slot);
            EXPECT_EQ(SentAt(c.positions[slot]), 10 + slot);
        }
        LifeBullet::SetLife1P(41);
        EXPECT_EQ(SentAt(c.positions[0]), 41);
        // Read from the same positions.
        const uint8_t atPosition0[2] = {77, 0};
        PlayerSync::WriteShared(atPosition0, 0, 2);
        NextStep();
        EXPECT_EQ(LifeBullet::GetLife1P(), c.role == 1 ? 41 : 77);
        EXPECT_EQ(LifeBullet::GetLife2P(), c.role == 1 ? 77 : 11);
        EXPECT_EQ(LifeBullet::GetLife(2), 12);
    }
}

TEST_F(LifeBulletTest, BulletsReloadToTheMagazineAndStatusCounts) {
    EXPECT_EQ(LifeBullet::GetBullets1P(), 12);  // Init gave the magazine
    EXPECT_EQ(LifeBullet::GetMagazine(2), 0);   // no record
    LifeBullet::SetBullets(0, 3);
    LifeBullet::AddBullets1P(2);
    EXPECT_EQ(LifeBullet::GetBullets(0), 5);
    LifeBullet::Reload1P();
    EXPECT_EQ(LifeBullet::GetBullets(0), 12);  // the magazine, not 5 + 12
    LifeBullet::Reload(2);
    EXPECT_EQ(LifeBullet::GetBullets(2), 0);
    LifeBullet::SetStatus2P(1);
    LifeBullet::AddStatus(1, 2);
    EXPECT_EQ(LifeBullet::GetStatus(1), 3);
    EXPECT_EQ(LifeBullet::GetRecord2P()->status, 3);
    EXPECT_EQ(LifeBullet::GetRecord2P()->charaType, kRow);
    LifeBullet::ResetAll();
    EXPECT_EQ(LifeBullet::GetStatus(1), 0);
    EXPECT_EQ(LifeBullet::GetBullets2P(), 12);
}

TEST_F(LifeBulletTest, DebugPrintShowsLivesInForceAndBullets) {
    DebugTextRows text;
    qvDebugPrintSetCellWidth(8);
    qvDebugPrintSetCellHeight(8);
    NextStep();
    LifeBullet::SetBullets(1, 4);
    LifeBullet::DebugPrint(2, 3);
    const std::map<int, std::string> rows = text.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(24), "..HP:150 150");
    EXPECT_EQ(rows.at(32), "..BT:12 4");
}

TEST_F(LifeBulletTest, WithoutAStoreNothingIsWrittenAndEveryAnswerIs0) {
    EXPECT_EQ(LifeBullet::Create(), 0);  // one exists
    EXPECT_EQ(LifeBullet::Destroy(), 1);
    EXPECT_EQ(LifeBullet::Destroy(), 0);
    const PlayerSyncBlock before = *PlayerSync::GetBlock();
    LifeBullet::SetLife(0, 5);
    LifeBullet::ResetAll();
    LifeBullet::SetBullets(0, 5);
    EXPECT_EQ(std::memcmp(&before, PlayerSync::GetBlock(), sizeof before), 0);
    EXPECT_EQ(LifeBullet::GetSentLife(0), 0);
    EXPECT_EQ(LifeBullet::GetMaxLife(0), 0);
    EXPECT_EQ(LifeBullet::GetBullets(0), 0);
    EXPECT_EQ(LifeBullet::GetRecord(0), nullptr);
    DebugTextRows text;
    LifeBullet::DebugPrint(0, 0);
    EXPECT_TRUE(text.Rows().empty());
}

}  // namespace
