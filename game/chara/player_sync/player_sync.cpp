// The synchronisation block's life and its accesses.
#include "game/chara/player_sync/player_sync.h"

#include <cstring>
#include <new>

#include "board/backup/backup_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_input.h"
#include "game/chara/player_sync/player_sync_internal.h"
#include "game/link/manager/private_network_mgr.h"

// Null before Create and after Destroy; the operations that work on the block test it first and
// answer 0.
PlayerSyncBlock* g_PlayerSyncBlock = nullptr;

namespace {

bool IsPlayer(int32_t player) { return player == 0 || player == 1; }

// The span [offset, offset + length) clipped to an area of `size` bytes;
// false when nothing of it is left.
bool ClipSpan(int32_t offset, int32_t* length, int32_t size) {
    // The offset is checked first, so size - offset is at least 1 and cannot overflow, as offset +
    // length could. Writing 10 bytes at offset 36 of a 40-byte area leaves 4.
    if (offset < 0 || offset >= size || *length <= 0) return false;
    if (*length > size - offset) *length = size - offset;
    return true;
}

void DefaultStatus(PlayerStatus* status) {
    // The whole area is zeroed first, so only the bytes set below can differ from 0. Byte 2, the
    // play type, starts at 0xFF, which is neither story nor versus play.
    std::memset(status, 0, sizeof *status);
    status->byte[0] = 0xFF;
    status->byte[1] = 0xFF;
    status->byte[2] = 0xFF;
    status->byte[9] = 1;
    status->byte[11] = 1;
    status->byte[12] = 1;
    status->byte[18] = 1;
    status->byte[PLAYER_STATUS_MISSION_POINT] = uint8_t(CBackupMgr::GetInitialMissionPoint());
    status->byte[28] = 0xFF;
}

// Byte 8 of player 0's status, the first player's code, for the shadows.
int32_t FirstPlayerCode() {
    // Destroy does not unset this source in the shadow manager, so it reads through GetStatus,
    // which copes with a missing block. The answer -1 cannot be confused with a real byte, which
    // is 0 to 255.
    PlayerStatus status;
    if (PlayerSync::GetStatus(&status, 0) == 0) return -1;
    return status.byte[8];
}

}  // namespace

int PlayerSync::Create() {
    if (g_PlayerSyncBlock != nullptr) return 0;
    g_PlayerSyncBlock = new (std::nothrow) PlayerSyncBlock{};
    if (g_PlayerSyncBlock == nullptr) return 0;
    ShadowMgr_SetPlayerCodeSource(FirstPlayerCode);
    PlayerSyncBlock* b = g_PlayerSyncBlock;
    b->samplingEnabled[0] = 1;
    b->samplingEnabled[1] = 1;
    b->flag240 = 0;
    b->flag252 = 0;
    b->flag256 = 0;
    // The global pointer must be set by now: the reset and clear calls work through it and would
    // answer 0 without changing anything. Both status resets also hand their area to the link.
    ResetStatus(0);
    ResetStatus(1);
    ResetCursor(0);
    ResetCursor(1);
    ClearShared();
    ClearFrameAreas();
    return 1;
}

int PlayerSync::Destroy() {
    if (g_PlayerSyncBlock == nullptr) return 0;
    delete g_PlayerSyncBlock;
    // With the pointer null, later accesses answer 0 and Create can build a new block. A pointer
    // kept from GetBlock dangles from here on.
    g_PlayerSyncBlock = nullptr;
    return 1;
}

const PlayerSyncBlock* PlayerSync::GetBlock() { return g_PlayerSyncBlock; }

int PlayerSync::GetInput(InputFrame* destination, int32_t player) {
    if (g_PlayerSyncBlock == nullptr || destination == nullptr || !IsPlayer(player)) return 0;
    *destination = g_PlayerSyncBlock->slot[player].input;
    return 1;
}

int PlayerSync::GetStatus(PlayerStatus* destination, int32_t player) {
    if (g_PlayerSyncBlock == nullptr || destination == nullptr || !IsPlayer(player)) return 0;
    *destination = g_PlayerSyncBlock->slot[player].status;
    return 1;
}

int PlayerSync::WriteStatus(const void* bytes, int32_t offset, int32_t length, int32_t player) {
    if (g_PlayerSyncBlock == nullptr || bytes == nullptr || !IsPlayer(player)) return 0;
    if (!ClipSpan(offset, &length, PLAYER_STATUS_SIZE)) return 0;
    PlayerStatus& status = g_PlayerSyncBlock->slot[player].status;
    std::memcpy(status.byte + offset, bytes, size_t(length));
    CPrivateNetworkMgr::SendStatus(status.byte);
    return 1;
}

int PlayerSync::ResetStatus(int32_t player) {
    if (g_PlayerSyncBlock == nullptr || !IsPlayer(player)) return 0;
    PlayerStatus& status = g_PlayerSyncBlock->slot[player].status;
    DefaultStatus(&status);
    CPrivateNetworkMgr::SendStatus(status.byte);
    return 1;
}

// The frame is emptied before the point is set, so the rest of the input goes back to its defaults
// too. A screen of 1280 by 768 gives the point 640, 384.
int PlayerSync::ResetCursor(int32_t player) {
    if (g_PlayerSyncBlock == nullptr || !IsPlayer(player)) return 0;
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    InputFrame& frame = g_PlayerSyncBlock->slot[player].input;
    frame = InputFrame{};
    frame.x = int16_t(width / 2);
    frame.y = int16_t(height / 2);
    return 1;
}

// Only sharedOut changes here. Outside link play Exchange copies it to sharedIn, so GetShared
// shows a write only after the next Exchange.
int PlayerSync::WriteShared(const void* bytes, int32_t offset, int32_t length) {
    if (g_PlayerSyncBlock == nullptr || bytes == nullptr) return 0;
    if (!ClipSpan(offset, &length, PLAYER_SHARED_SIZE)) return 0;
    std::memcpy(g_PlayerSyncBlock->sharedOut + offset, bytes, size_t(length));
    return 1;
}

int PlayerSync::StoreSentInput(const InputFrame* frame, int32_t player) {
    if (g_PlayerSyncBlock == nullptr || frame == nullptr || !IsPlayer(player)) return 0;
    InputFrame& sent = g_PlayerSyncBlock->sent[player];
    sent = *frame;
    // Stamped after the copy, which would otherwise overwrite it; the caller's frame keeps its own
    // stamp.
    sent.stamp = CFrameTimer::GetRawStep();
    return 1;
}

// Reads the received pair, which Exchange refills or clears on each call, not the slot frame that
// GetInput answers.
int PlayerSync::GetLocalInput(InputFrame* destination, int32_t player) {
    if (g_PlayerSyncBlock == nullptr || destination == nullptr || !IsPlayer(player)) return 0;
    *destination = g_PlayerSyncBlock->received[player];
    return 1;
}

// The next Exchange replaces this frame in link play or while the player's sampling is on. Outside
// link play it stays once SetSampling has switched sampling off.
int PlayerSync::WriteInput(const InputFrame* frame, int32_t player) {
    if (g_PlayerSyncBlock == nullptr || frame == nullptr || !IsPlayer(player)) return 0;
    g_PlayerSyncBlock->slot[player].input = *frame;
    return 1;
}

int PlayerSync::WriteInputBytes(const void* bytes, int32_t offset, int32_t length, int32_t player) {
    if (g_PlayerSyncBlock == nullptr || bytes == nullptr || !IsPlayer(player)) return 0;
    // A frame is 20 bytes, so 8 bytes at offset 16 are cut to 4 and cannot run into the status
    // area behind it.
    if (!ClipSpan(offset, &length, int32_t(sizeof(InputFrame)))) return 0;
    uint8_t* frame = reinterpret_cast<uint8_t*>(&g_PlayerSyncBlock->slot[player].input);
    std::memcpy(frame + offset, bytes, size_t(length));
    return 1;
}

int PlayerSync::GetShared(uint8_t destination[PLAYER_SHARED_SIZE]) {
    if (g_PlayerSyncBlock == nullptr || destination == nullptr) return 0;
    std::memcpy(destination, g_PlayerSyncBlock->sharedIn, PLAYER_SHARED_SIZE);
    return 1;
}

int PlayerSync::SetSampling(int32_t player, int32_t enabled) {
    if (g_PlayerSyncBlock == nullptr || !IsPlayer(player)) return 0;
    g_PlayerSyncBlock->samplingEnabled[player] = enabled;
    return 1;
}

// Both sides are cleared together: if sharedOut kept its values, the next Exchange outside link
// play would bring them back into sharedIn.
int PlayerSync::ClearShared() {
    if (g_PlayerSyncBlock == nullptr) return 0;
    std::memset(g_PlayerSyncBlock->sharedIn, 0, PLAYER_SHARED_SIZE);
    std::memset(g_PlayerSyncBlock->sharedOut, 0, PLAYER_SHARED_SIZE);
    return 1;
}

int PlayerSync::ClearFrameAreas() {
    if (g_PlayerSyncBlock == nullptr) return 0;
    for (InputFrame& frame : g_PlayerSyncBlock->received) frame = InputFrame{};
    for (InputFrame& frame : g_PlayerSyncBlock->sent) frame = InputFrame{};
    return 1;
}

// Works without a block, since it needs only the two coordinates and the screen mode.
int PlayerSync::ClampToScreen(int16_t* x, int16_t* y) {
    if (x == nullptr || y == nullptr) return 0;
    PlayerInput::ClampToScreen(x, y);
    return 1;
}
