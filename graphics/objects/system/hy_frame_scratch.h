// Temporary work of one call: a block of the per-frame work memory, given
// back when the call ends (when nothing was taken after it; else it stays
// until the frame end). With the heap fallback, a block the frame memory
// cannot hold comes from the framework heap instead.
#pragma once

#include <cstdint>

class HyFrameScratch {
public:
    HyFrameScratch(uint64_t bytes, bool heapFallback);
    ~HyFrameScratch();
    HyFrameScratch(const HyFrameScratch&) = delete;
    HyFrameScratch& operator=(const HyFrameScratch&) = delete;

    // 64-byte aligned from the frame memory, 16-byte aligned from the heap;
    // null when neither could give the block.
    void* Get() const { return m_block; }
    template <class T>
    T* As() const {
        return static_cast<T*>(m_block);
    }

private:
    void* m_block = nullptr;
    bool m_fromHeap = false;
};
