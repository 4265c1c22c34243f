/*
 * Takes a block from the per-frame memory without an error report, turns to the heap if that is
 * allowed, and remembers the source so that the destructor returns the block the right way.
 */
#include "graphics/objects/system/hy_frame_scratch.h"

#include "framework/memory/heap.h"
#include "graphics/objects/system/hy_system.h"

HyFrameScratch::HyFrameScratch(uint64_t bytes, bool heapFallback) {
    // Larger sizes would not survive the 32-bit casts below; Get then answers null.
    if (bytes > 0xFFFFFF00u) return;
    m_block = HyFrameTryAlloc(uint32_t(bytes));
    if (m_block != nullptr || !heapFallback) return;
    m_block = PlHeapAllocAligned(uint32_t(bytes), 16, 0);
    m_fromHeap = m_block != nullptr;
}

HyFrameScratch::~HyFrameScratch() {
    if (m_fromHeap) {
        PlHeapFree(m_block, 0);
    } else {
        HyFrameGiveBack(m_block);
    }
}
