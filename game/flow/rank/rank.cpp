// Dynamic difficulty: the start and versus tables and the adjustment.
#include "game/flow/rank/rank.h"

#include <algorithm>
#include <cstdlib>

#include "board/backup/backup_mgr.h"

namespace {

constexpr int32_t kSettings = 5;
constexpr int32_t kVersusColumns = 15;  // columns 5..14 hold 0
constexpr int32_t kStoryStart[kSettings] = {3, 5, 7, 9, 11};
constexpr int32_t kVersusLevel[RANK_VERSUS_ROWS][kVersusColumns] = {
    {0, 2, 4, 6, 8},   {0, 2, 5, 7, 9},   {1, 3, 6, 8, 10},   {2, 4, 7, 9, 11},
    {3, 5, 8, 10, 11}, {4, 6, 9, 11, 11}, {5, 7, 10, 11, 11}, {7, 9, 11, 11, 11},
};

int32_t g_level = -1;
int32_t g_adjustEnabled = 0;
int32_t g_versusSetting = 0;
int32_t g_storySetting = 0;
void* g_rankModule = nullptr;

// Keeps a stored setting outside 0 to 4 from reading past the start tables.
int32_t SettingIndex(int32_t setting) { return std::clamp(setting, 0, kSettings - 1); }

void ReadSettings() {
    g_versusSetting = SettingIndex(CBackupMgr::GetVersusDifficulty());
    g_storySetting = SettingIndex(CBackupMgr::GetStoryDifficulty());
}

}  // namespace

void RankStartStory() {
    ReadSettings();
    g_level = kStoryStart[g_storySetting];
    g_adjustEnabled = 1;
}

void RankStartVersus() {
    ReadSettings();
    g_level = kVersusLevel[0][g_versusSetting];
    g_adjustEnabled = 0;
}

void RankSetVersusRow(int32_t row) {
    // For example row 9 is clamped to 7, and with setting 2 gives level 11. The adjust flag is not
    // looked at, so this also replaces a story level.
    g_level = kVersusLevel[std::clamp(row, 0, RANK_VERSUS_ROWS - 1)][g_versusSetting];
}

void RankAddLevel(int32_t delta) {
    if (g_adjustEnabled == 0) return;
    // The sum is taken in 64 bits so that a huge delta cannot overflow before the clamp: 11 + 7
    // becomes 15, 3 - 5 becomes 0.
    g_level = int32_t(std::clamp<int64_t>(int64_t(g_level) + delta, 0, RANK_LEVEL_MAX));
}

void RankSetLevel(int32_t level) { g_level = level; }

int32_t RankGetLevel() { return g_level; }

void RankModuleCreate() {
    // The one-byte block holds no data; a second call keeps the existing one, and
    // RankModuleDestroy clears the pointer so it can be made again.
    if (g_rankModule == nullptr) g_rankModule = std::malloc(1);
}

void RankModuleDestroy() {
    std::free(g_rankModule);
    g_rankModule = nullptr;
}
