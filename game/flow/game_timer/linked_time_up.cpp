#include "game/flow/game_timer/linked_time_up.h"

#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/link/manager/private_network_mgr.h"

namespace {

// After the three lives (4 bytes a slot, life_bullet_life.cpp).
constexpr int32_t kTimeUpOffset = 12;

bool OwnTimeIsUp() { return !(GameTimerGetRemain() > 0.0f); }

}  // namespace

void GameTimerShareTimeUp() {
    // Only a running clock's end counts: a clock stopped at the end of the
    // last battle, or not started yet, never ends the next one.
    const bool up = GameTimerIsRunning() != 0 && OwnTimeIsUp();
    const uint8_t word[4] = {uint8_t(up ? 1 : 0), 0, 0, 0};
    PlayerSync::WriteShared(word, kTimeUpOffset, int32_t(sizeof word));
}

bool GameTimerTimeIsUp() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    const bool linked = block != nullptr && block->slot[0].status.byte[PLAYER_STATUS_LINK_PLAY] != 0 &&
                        CPrivateNetworkMgr::IsState6() != 0;
    if (!linked) return OwnTimeIsUp();
    uint8_t shared[PLAYER_SHARED_SIZE];
    return PlayerSync::GetShared(shared) != 0 && shared[kTimeUpOffset] != 0;
}
