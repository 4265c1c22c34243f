// The player synchronisation block: both players' current input frames and
// 40-byte status areas, the 16-byte shared area (incoming and outgoing), and
// the frames handed to the link. One block reached through one global
// pointer; in link play it is what both cabinets keep equal.
//
// On every cabinet slot 0 is the local player and slot 1 the other one (in
// link play the peer). Every access answers 1, or 0 and changes nothing when
// the block is missing, a pointer is null or an index or offset is out of
// range. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/chara/player_sync/input_frame.h"

constexpr int32_t PLAYER_STATUS_SIZE = 40;
constexpr int32_t PLAYER_SHARED_SIZE = 16;

// Status bytes this subsystem and its neighbours fix.
enum : int32_t {
    PLAYER_STATUS_PLAY_TYPE = 2,  // 0 story; 1, 2 versus play
    PLAYER_STATUS_LINK_PLAY = 6,  // slot 0: link play
    PLAYER_STATUS_STAGE = 8,      // slot 0: stage number
    PLAYER_STATUS_MISSION_POINT = 20,
};

// One player's status area, written by the game flow byte by byte.
struct PlayerStatus {
    uint8_t byte[PLAYER_STATUS_SIZE];
};
static_assert(sizeof(PlayerStatus) == 40);

struct PlayerSyncSlot {
    InputFrame input;
    PlayerStatus status;
};
static_assert(sizeof(PlayerSyncSlot) == 60);

struct PlayerSyncBlock {
    PlayerSyncSlot slot[2];
    uint8_t sharedIn[PLAYER_SHARED_SIZE];   // the values in force in this frame
    uint8_t sharedOut[PLAYER_SHARED_SIZE];  // the values written in this frame
    InputFrame received[2];                 // received frame pair, zeroed when none arrives
    InputFrame sent[2];                     // the last frame each controller handed out
    int32_t samplingEnabled[2];
    int32_t flag240;
    uint8_t reserved[8];
    int32_t flag252;
    int32_t flag256;
};
static_assert(sizeof(PlayerSyncBlock) == 260);
static_assert(offsetof(PlayerSyncBlock, slot[1]) == 60);
static_assert(offsetof(PlayerSyncBlock, sharedIn) == 120);
static_assert(offsetof(PlayerSyncBlock, sharedOut) == 136);
static_assert(offsetof(PlayerSyncBlock, received) == 152);
static_assert(offsetof(PlayerSyncBlock, sent) == 192);
static_assert(offsetof(PlayerSyncBlock, samplingEnabled) == 232);
static_assert(offsetof(PlayerSyncBlock, flag252) == 252);

namespace PlayerSync {

// Makes the block (sampling on for both players, status defaults, centred
// cursors, shared and frame areas clear); 1, or 0 when it exists already or
// cannot be allocated.
int Create();
// Frees the block; 0 when there was none.
int Destroy();
// The block, null while it does not exist.
const PlayerSyncBlock* GetBlock();

// First in every frame: the peer's status; the received pair; in link play
// both slots' frames and the shared values from the link and the common
// frame step, otherwise both players sampled locally and the shared values
// passed on one step later. 0 without a block.
int Exchange();
// After the link's step: in link play player 0 sampled and handed to the
// link, and on the master the outgoing shared values. 0 without a block.
int SampleAll();

int GetInput(InputFrame* destination, int32_t player);
int GetStatus(PlayerStatus* destination, int32_t player);
// Copies into the status area at the offset (length clipped to the area)
// and asks the link to send the whole area.
int WriteStatus(const void* bytes, int32_t offset, int32_t length, int32_t player);
// The status defaults, then the area handed to the link.
int ResetStatus(int32_t player);
// Clears the slot's frame and centres its point on the screen.
int ResetCursor(int32_t player);
// Copies into the outgoing shared area (length clipped to the area).
int WriteShared(const void* bytes, int32_t offset, int32_t length);
// The frame into the player's sent-frame slot, stamped with the measured step.
int StoreSentInput(const InputFrame* frame, int32_t player);
// The player's frame of the received pair.
int GetLocalInput(InputFrame* destination, int32_t player);

// Operations of the block that the game does not use.
int WriteInput(const InputFrame* frame, int32_t player);
int WriteInputBytes(const void* bytes, int32_t offset, int32_t length, int32_t player);
int GetShared(uint8_t destination[PLAYER_SHARED_SIZE]);
int SetSampling(int32_t player, int32_t enabled);
int ClearShared();
int ClearFrameAreas();
// The screen clamp of sampling.
int ClampToScreen(int16_t* x, int16_t* y);

}  // namespace PlayerSync
