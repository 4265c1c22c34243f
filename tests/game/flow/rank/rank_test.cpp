// Dynamic difficulty: the story start levels, the versus table by setting
// and battle, adjustments clamped to 0..15 only in story play.
#include "game/flow/rank/rank.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "board/backup/backup_mgr.h"

namespace {

// In a fresh process (the death test's child runs the program anew), where
// nothing has started the module: other tests of the program start it.
TEST(RankBeforeStart, TheLevelReadsMinusOneAndIgnoresDeltas) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int32_t before = RankGetLevel();
            RankAddLevel(3);
            std::fprintf(stderr, "level %d, after a delta %d\n", int(before), int(RankGetLevel()));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "level -1, after a delta -1");
}

class RankTest : public ::testing::Test {
protected:
    void SetUp() override {
        CBackupMgr::Create(640, 480);
        CBackupMgr::Load();
        RankModuleCreate();
    }
    void TearDown() override {
        RankModuleDestroy();
        RankSetLevel(-1);
        CBackupMgr::Destroy();
    }
    static void SetDifficulty(int versus, int story) {
        CBackupMgr::GetSettings()->versusDifficulty = uint8_t(versus);
        CBackupMgr::GetSettings()->storyDifficulty = uint8_t(story);
    }
};

TEST_F(RankTest, StoryStartsFromTheSettingAndMovesWithinZeroToFifteen) {
    const int32_t start[5] = {3, 5, 7, 9, 11};
    for (int setting = 0; setting < 5; ++setting) {
        SetDifficulty(0, setting);
        RankStartStory();
        EXPECT_EQ(RankGetLevel(), start[setting]);
    }
    for (int i = 0; i < 3; ++i) RankAddLevel(2);  // 11 + 6
    EXPECT_EQ(RankGetLevel(), 15);
    RankSetLevel(0);
    RankAddLevel(-1);
    EXPECT_EQ(RankGetLevel(), 0);
    RankAddLevel(1);
    EXPECT_EQ(RankGetLevel(), 1);
    RankAddLevel(INT32_MIN);
    EXPECT_EQ(RankGetLevel(), 0);
}

TEST_F(RankTest, VersusTakesTheTableAndIgnoresResults) {
    struct Case {
        int setting, row, level;
    } cases[] = {{0, 0, 0}, {4, 0, 8}, {2, 3, 7}, {0, 7, 7}, {3, 5, 11}, {1, 2, 3}, {4, 7, 11}};
    for (const Case& c : cases) {
        SetDifficulty(c.setting, 1);
        RankStartVersus();
        RankSetVersusRow(c.row);
        EXPECT_EQ(RankGetLevel(), c.level) << "setting " << c.setting << " row " << c.row;
        RankAddLevel(2);
        RankAddLevel(-5);
        EXPECT_EQ(RankGetLevel(), c.level);
    }
    // The battle index comes unchecked: rows outside 0..7 read the nearest.
    SetDifficulty(0, 1);
    RankStartVersus();
    RankSetVersusRow(12);
    EXPECT_EQ(RankGetLevel(), 7);
    RankSetVersusRow(-3);
    EXPECT_EQ(RankGetLevel(), 0);
    // The setting is the one read at the start.
    SetDifficulty(4, 1);
    RankSetVersusRow(0);
    EXPECT_EQ(RankGetLevel(), 0);
    // Out-of-range settings take the region default (NORMAL).
    SetDifficulty(9, 9);
    RankStartStory();
    EXPECT_EQ(RankGetLevel(), 7);
}

}  // namespace
