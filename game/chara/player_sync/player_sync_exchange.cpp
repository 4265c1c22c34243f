// The block's two frame steps: the exchange with the link first in the
// frame, the link play sampling after the link's own step.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_input.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/chara/player_sync/player_sync_internal.h"
#include "game/link/manager/private_network_mgr.h"

namespace {

// The frame timer's longest step (20 ticks of 5 a frame).
constexpr float kLongestStep = 4.0f;
constexpr int32_t kPairBytes = 2 * int32_t(sizeof(InputFrame));

bool IsLinkPlay(const PlayerSyncBlock& b) {
    return b.slot[0].status.byte[PLAYER_STATUS_LINK_PLAY] != 0 &&
           CPrivateNetworkMgr::IsState6() != 0;
}

// A frame from the link made like a local sample: X and Y on the screen,
// flags 0 or 1, a stamp that is finite and at most the longest step (one
// that is not finite counts as none).
void CheckReceivedFrame(InputFrame* frame) {
    PlayerInput::ClampToScreen(&frame->x, &frame->y);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(frame);
    for (int32_t i = INPUT_FRAME_FLAGS_BEGIN; i < INPUT_FRAME_FLAGS_END; ++i) {
        bytes[i] = bytes[i] != 0 ? 1 : 0;
    }
    frame->unused = 0;
    if (!std::isfinite(frame->stamp)) frame->stamp = 0.0f;
    if (frame->stamp > kLongestStep) frame->stamp = kLongestStep;
}

// Both cabinets run the larger of their two measured steps; 1.0 when either
// is below one frame.
float CommonStep(float a, float b) {
    if (a >= 1.0f && b >= 1.0f) return std::max(a, b);
    return 1.0f;
}

void TakeReceivedPair(PlayerSyncBlock* b) {
    uint8_t pair[kPairBytes];
    if (CPrivateNetworkMgr::ReadAiRecord(pair) != 0) {
        std::memcpy(b->received, pair, sizeof pair);
        CheckReceivedFrame(&b->received[0]);
        CheckReceivedFrame(&b->received[1]);
    } else {
        b->received[0] = InputFrame{};
        b->received[1] = InputFrame{};
    }
}

void TakeLinkFrames(PlayerSyncBlock* b) {
    for (int32_t player = 0; player < 2; ++player) {
        InputFrame& frame = b->slot[player].input;
        frame = InputFrame{};
        if (CPrivateNetworkMgr::GetInput(player, &frame) != 0) CheckReceivedFrame(&frame);
    }
    std::memset(b->sharedIn, 0, PLAYER_SHARED_SIZE);
    CPrivateNetworkMgr::GetShared(b->sharedIn);
    CFrameTimer::SetPausedStep(CommonStep(b->slot[0].input.stamp, b->slot[1].input.stamp));
}

}  // namespace

int PlayerSync::Exchange() {
    PlayerSyncBlock* b = g_PlayerSyncBlock;
    if (b == nullptr) return 0;
    CPrivateNetworkMgr::TakeStatus(b->slot[1].status.byte);
    TakeReceivedPair(b);
    if (IsLinkPlay(*b)) {
        TakeLinkFrames(b);
        return 1;
    }
    for (int32_t player = 0; player < 2; ++player) {
        if (b->samplingEnabled[player] != 0) PlayerInput::Sample(&b->slot[player].input, player);
    }
    if (b->slot[0].status.byte[PLAYER_STATUS_LINK_PLAY] == 0) {
        std::memcpy(b->sharedIn, b->sharedOut, PLAYER_SHARED_SIZE);
    }
    return 1;
}

int PlayerSync::SampleAll() {
    PlayerSyncBlock* b = g_PlayerSyncBlock;
    if (b == nullptr) return 0;
    if (!IsLinkPlay(*b)) return 1;
    InputFrame frame = {};
    if (b->samplingEnabled[0] != 0) PlayerInput::Sample(&frame, 0);
    frame.stamp = CFrameTimer::GetRawStep();
    CPrivateNetworkMgr::SendInput(0, &frame);
    if (CPrivateNetworkMgr::IsMaster() != 0) CPrivateNetworkMgr::SendShared(b->sharedOut);
    return 1;
}
