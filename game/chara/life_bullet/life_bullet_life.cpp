// Lives in the synchronisation block's shared areas, and the debug print.
#include <cstdint>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/link/manager/private_network_mgr.h"
#include "graphics/lib/debug/qv_debug_text.h"

namespace {

constexpr int32_t kLifeMax = 32767;
constexpr int32_t kLifeStride = 4;  // bytes a position in the shared area
// Positions of slots 0..2 on the second cabinet (link role 1).
constexpr int32_t kSecondCabinetPosition[LIFE_BULLET_SLOTS] = {1, 0, 2};

// The slot's byte offset in the shared areas; -1 without a store or outside 0..2.
int32_t LifeOffset(int32_t slot) {
    if (LifeBullet::GetRecord(slot) == nullptr) return -1;
    const int32_t position =
        CPrivateNetworkMgr::GetRole() == 1 ? kSecondCabinetPosition[slot] : slot;
    return kLifeStride * position;
}

int32_t LifeAt(const uint8_t* area, int32_t offset) {
    return int16_t(uint16_t(area[offset] | area[offset + 1] << 8));
}

}  // namespace

void LifeBullet::SetLife(int32_t slot, int32_t value) {
    const int32_t offset = LifeOffset(slot);
    if (offset < 0) return;
    if (value < 0) value = 0;
    if (value > kLifeMax) value = kLifeMax;
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    PlayerSync::WriteShared(bytes, offset, 2);
}

void LifeBullet::AddLife(int32_t slot, int32_t delta) {
    const int64_t sum = int64_t(GetSentLife(slot)) + delta;
    SetLife(slot, sum > kLifeMax ? kLifeMax : sum < 0 ? 0 : int32_t(sum));
}

int32_t LifeBullet::GetLife(int32_t slot) {
    const int32_t offset = LifeOffset(slot);
    uint8_t area[PLAYER_SHARED_SIZE];
    if (offset < 0 || PlayerSync::GetShared(area) == 0) return 0;
    return LifeAt(area, offset);
}

int32_t LifeBullet::GetSentLife(int32_t slot) {
    const int32_t offset = LifeOffset(slot);
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    if (offset < 0 || block == nullptr) return 0;
    return LifeAt(block->sharedOut, offset);
}

void LifeBullet::DebugPrint(int32_t column, int32_t row) {
    if (GetRecord(0) == nullptr) return;
    qvDebugPrintAt(8 * column, 8 * row, "HP:%d %d", GetLife(0), GetLife(1));
    qvDebugPrintAt(8 * column, 8 * row + 8, "BT:%d %d", GetBullets(0), GetBullets(1));
}
