// The lockstep's trace lines (GAME_TRACE_LINK=1), which two cabinets'
// traces can be compared by.
#include <utility>

#include "framework/core/debug.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/link/manager/private_network_mgr.h"

namespace {
// Counted in synchronisation values, not in the manager's own frames, so both cabinets print for
// the same lockstep frames: 60, 120, 180 and so on.
constexpr int32_t kTraceInputFrames = 60;
constexpr int32_t kTraceStatusBytes[3] = {16, 17, 26};
}  // namespace

// GetInput calls this for each record it hands out. Row 0 is only kept; row 1 completes the pair,
// so row 0 has to be read first within the same synchronisation value, or no line is printed.
void CPrivateNetworkMgr::TraceInput(int32_t row, const InputFrame& frame) {
    if (row == 0) {
        m_tracedOwn = frame;
        m_tracedOwnValue = m_synchValue;
        return;
    }
    if (m_synchValue % kTraceInputFrames != 0 || m_tracedOwnValue != m_synchValue) return;
    InputFrame both[2] = {m_tracedOwn, frame};
    // Row 0 is the local record, so the two cabinets hold the pair in opposite order. Swapping on
    // the nonzero role puts role 0's record first on both, and equal inputs give equal CRCs.
    if (m_role != 0) std::swap(both[0], both[1]);
    const uint32_t crc = LinkCrc32(both, int32_t(sizeof both));
    PlPrintf("link: inputs %d %08x\n", int(m_synchValue), unsigned(crc));
}

// ExitSynchOn calls this before it resets anything.
void CPrivateNetworkMgr::TraceBattle() const {
    PlayerStatus slots[2] = {};
    for (int32_t slot = 0; slot < 2; ++slot) PlayerSync::GetStatus(&slots[slot], slot);
    PlPrintf("link: battle slot0 %d %d %d slot1 %d %d %d\n", slots[0].byte[kTraceStatusBytes[0]],
             slots[0].byte[kTraceStatusBytes[1]], slots[0].byte[kTraceStatusBytes[2]],
             slots[1].byte[kTraceStatusBytes[0]], slots[1].byte[kTraceStatusBytes[1]],
             slots[1].byte[kTraceStatusBytes[2]]);
}

void CPrivateNetworkMgr::TraceScreen(const char* screen, int32_t number) {
    if (s_instance != nullptr && s_instance->m_trace) PlPrintf("link: %s %d\n", screen, int(number));
}
