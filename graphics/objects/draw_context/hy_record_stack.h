// A stack of record pointers kept in a chain of blocks from the graphics
// system heap, 30 entries a block; push chains a new block when the last is
// full, pop frees a block when it becomes empty.
#pragma once

#include <cstdint>

class HyRecordStack {
public:
    HyRecordStack() = default;
    ~HyRecordStack() { Release(); }
    HyRecordStack(const HyRecordStack&) = delete;
    HyRecordStack& operator=(const HyRecordStack&) = delete;

    // 1, or 0 when no block could be had.
    int Push(const void* record);
    // The last pushed record, or null when empty.
    const void* Pop();
    bool IsEmpty() const { return m_first == nullptr; }
    // Frees every block.
    void Release();

private:
    static constexpr int32_t kEntries = 30;
    struct Block {
        Block* next;
        int32_t count;
        const void* entries[kEntries];
    };

    Block* m_first = nullptr;
};
