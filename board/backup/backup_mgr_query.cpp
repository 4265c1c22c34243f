// Game backup manager: the range-checked settings queries and the region.
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "board/io/board_io.h"

namespace {

// Answers the settings queries from the record in memory and works out the region. Without a
// record the difficulty, match and point queries use the defaults, while the four that ask IsReady
// first return fixed values. A checked byte that is out of range is replaced in the answer only,
// and the record keeps it.
const GameSettingsRecord& Defaults() { return BackupDefaultSettings(); }

// The value when below the limit, else the default.
int Checked(uint8_t value, int limit, uint8_t fallback) { return value < limit ? value : fallback; }

}  // namespace

int CBackupMgr::GetVersusDifficulty() {
    const GameSettingsRecord* s = GetSettings();
    // The limit is exclusive: 0 to 4 pass, and a stored 7 yields the default.
    return s ? Checked(s->versusDifficulty, 5, Defaults().versusDifficulty)
             : Defaults().versusDifficulty;
}

int CBackupMgr::GetStoryDifficulty() {
    const GameSettingsRecord* s = GetSettings();
    return s ? Checked(s->storyDifficulty, 5, Defaults().storyDifficulty)
             : Defaults().storyDifficulty;
}

int CBackupMgr::GetMatchCount() {
    const GameSettingsRecord* s = GetSettings();
    return s ? s->matchCount : Defaults().matchCount;
}

int CBackupMgr::GetInitialMissionPoint() {
    const GameSettingsRecord* s = GetSettings();
    return s ? s->initialMissionPoint : Defaults().initialMissionPoint;
}

int CBackupMgr::GetMaxMissionPoint() {
    const GameSettingsRecord* s = GetSettings();
    return s ? s->maxMissionPoint : Defaults().maxMissionPoint;
}

int CBackupMgr::GetAdvertiseSound() {
    // This test must come first, because the record pointer is used below without a null check.
    if (IsReady() == 0) return 1;
    return Checked(GetSettings()->advertiseSound, 5, Defaults().advertiseSound);
}

int CBackupMgr::GetOperationMode() {
    if (IsReady() == 0) return 0;
    return Checked(GetSettings()->operationMode, 2, Defaults().operationMode);
}

int CBackupMgr::GetCommunicationMode() {
    // -1 lies outside the valid modes 0 and 1, so callers can tell it from a setting.
    if (IsReady() == 0) return -1;
    return Checked(GetSettings()->communicationMode, 2, Defaults().communicationMode);
}

int CBackupMgr::GetCabinetId() {
    if (IsReady() == 0) return -1;
    return Checked(GetSettings()->cabinetId, 2, Defaults().cabinetId);
}

namespace {

const uint8_t* Assignments(const GameSettingsRecord* s) {
    // The block runs from versusDifficulty at byte 15 to operationMode at 21, so region, cabinet
    // id and calibration stay out of copies and comparisons.
    return reinterpret_cast<const uint8_t*>(s != nullptr ? s : &Defaults()) +
           BACKUP_ASSIGNMENT_OFFSET;
}

}  // namespace

void CBackupMgr::GetGameAssignments(uint8_t out[7]) {
    if (out != nullptr) std::memcpy(out, Assignments(GetSettings()), BACKUP_ASSIGNMENT_SIZE);
}

void CBackupMgr::SetGameAssignments(const uint8_t block[7]) {
    GameSettingsRecord* s = GetSettings();
    if (s == nullptr || block == nullptr) return;
    // The bytes go in unchecked; range checks happen when a query reads them.
    std::memcpy(reinterpret_cast<uint8_t*>(s) + BACKUP_ASSIGNMENT_OFFSET, block,
                BACKUP_ASSIGNMENT_SIZE);
    // Only marks the record, which a later Save writes.
    MarkSettingsDirty();
}

int CBackupMgr::IsSameGameAssignments(const uint8_t block[7]) {
    if (block == nullptr) return 0;
    return std::memcmp(Assignments(GetSettings()), block, BACKUP_ASSIGNMENT_SIZE) == 0 ? 1 : 0;
}

int GetRegion() {
    // Tested first, so the board's block is not read while the board is disabled.
    if (IsBoardEnabled() == 0) return 1;
    const uint8_t region = BoardIoGetBlock()->mainBoard.region;
    return region == 1 || region == 2 ? region : 0;
}

// Regions 1 and 2 both count, and so does a disabled board, which reports region 1.
int IsOverseasRegion() { return GetRegion() != 0 ? 1 : 0; }
