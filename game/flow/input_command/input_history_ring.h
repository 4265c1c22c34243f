// The input history of the command detector: the last 539 input records of
// player 0, newest first, in a ring of 540 from the framework heap.
#pragma once

#include <cstdint>

#include "game/chara/player_sync/input_frame.h"

class CInputHistoryRing {
public:
    using DropHook = void (*)(CInputHistoryRing* ring, const InputFrame* record);
    static constexpr uint32_t kCapacity = 540;

    CInputHistoryRing();
    ~CInputHistoryRing();
    CInputHistoryRing(const CInputHistoryRing&) = delete;
    CInputHistoryRing& operator=(const CInputHistoryRing&) = delete;

    // The record becomes the newest; when full the oldest is dropped first.
    // Nothing without storage.
    void Push(const InputFrame& record);
    // Every record handed to the drop hook, then empty.
    void Clear();
    uint32_t Count() const { return m_count; }
    // Record i counted from the newest (0); i below Count().
    const InputFrame& At(uint32_t i) const { return m_storage[(m_head + i) % kCapacity]; }
    bool HasStorage() const { return m_storage != nullptr; }

private:
    DropHook m_dropHook;
    uint32_t m_capacity = kCapacity;
    uint32_t m_count = 0;
    uint32_t m_head = 0;
    uint32_t m_tail = 0;
    InputFrame* m_storage = nullptr;
};
