#include "game/stage/bg_ctrl/bg_cabinet_status.h"

#include "board/backup/backup_mgr.h"
#include "game/chara/player_sync/player_sync.h"

int32_t BGCabinetStatusByte(int32_t byte, int32_t other) {
    const int cabinet = CBackupMgr::GetCabinetId();
    if (cabinet < 0 || cabinet > 1 || byte < 0 || byte >= PLAYER_STATUS_SIZE) return 0;
    PlayerStatus status;
    if (PlayerSync::GetStatus(&status, other != 0 ? 1 - cabinet : cabinet) == 0) return 0;
    return status.byte[byte];
}

void BGCabinetStatusWrite(int32_t byte, uint8_t value) {
    const int cabinet = CBackupMgr::GetCabinetId();
    if (cabinet < 0 || cabinet > 1) return;
    PlayerSync::WriteStatus(&value, byte, 1, cabinet);
}
