/*
 * Reads and writes bytes of the player status areas, answering 0 whenever the cabinet id or the
 * block is not available.
 */
#include "game/stage/bg_ctrl/bg_cabinet_status.h"

#include "board/backup/backup_mgr.h"
#include "game/chara/player_sync/player_sync.h"

namespace {

bool HasCabinetId() {
    const int cabinet = CBackupMgr::GetCabinetId();
    return cabinet == 0 || cabinet == 1;
}

}  // namespace

int32_t BGCabinetStatusByte(int32_t byte, int32_t other) {
    if (!HasCabinetId() || byte < 0 || byte >= PLAYER_STATUS_SIZE) return 0;
    PlayerStatus status;
    if (PlayerSync::GetStatus(&status, other != 0 ? 1 : 0) == 0) return 0;
    return status.byte[byte];
}

uint32_t BGCabinetStatusWord(int32_t word) {
    if (word < 0 || word * 4 + 3 >= PLAYER_STATUS_SIZE) return 0;
    uint32_t value = 0;
    // Starts at the highest byte so that the lowest ends up in the low bits: bytes 78 56 34 12
    // (hexadecimal) give 0x12345678.
    for (int32_t k = 3; k >= 0; --k) value = (value << 8) | uint32_t(BGCabinetStatusByte(word * 4 + k, 0));
    return value;
}

void BGCabinetStatusWrite(int32_t byte, uint8_t value) {
    if (!HasCabinetId()) return;
    PlayerSync::WriteStatus(&value, byte, 1, 0);
}
