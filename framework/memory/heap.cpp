/*
 * Wraps a memory area supplied by the caller as a heap object. The constructor has PlFrameworkHeap
 * set up the area, and the methods hand that area to the same layer together with a caller tag.
 * Alloc and Free also carry the fill state from one call to the next. The queries check first that
 * the area is recognised and otherwise answer null, zero or an empty record.
 */
#include "framework/memory/heap.h"

#include "framework/memory/heap_policy.h"

PlHeap::PlHeap(void* area, uint32_t size, uint32_t alignment) {
    m_tag = PlMakeTag("HEAP");
    m_area = PlFrameworkHeap::Init(area, size, alignment, 0);
    // Init's null result becomes the failed status, so creators must check IsFailed before using
    // the heap.
    m_status |= m_area != nullptr ? PL_STATUS_HEAP_VALID : PL_STATUS_FAILED;
}

PlHeap::~PlHeap() {
    // The area's memory is not released; it stays with whoever supplied it.
    if (m_area != nullptr) PlHeapFreeIndex::Detach(m_area);
}

void* PlHeap::Alloc(uint32_t size, uint32_t callerTag) {
    PlHeapFill fill{m_fillFlags, m_fillState, m_fillByte, m_fillMask};
    void* p = PlFrameworkHeap::RecordAlloc(m_area, fill, size, callerTag);
    // fill is a local copy, so its advanced state must be written back or the next call would
    // start from the old one.
    m_fillState = fill.state;
    return p;
}

void PlHeap::Free(void* block, uint32_t callerTag) {
    PlHeapFill fill{m_fillFlags, m_fillState, m_fillByte, m_fillMask};
    PlFrameworkHeap::RecordFree(m_area, fill, block, callerTag);
    m_fillState = fill.state;
}

void PlHeap::GetInfo(PlHeapInfo* info, uint32_t callerTag) {
    if (info == nullptr) return;
    if (!PlFrameworkHeap::IsArea(m_area)) {
        *info = PlHeapInfo{};
        PlWarningPrintf("Illegal heap area @ %x", callerTag);
        return;
    }
    PlFrameworkHeap::GetInfo(m_area, info);
}

uint32_t PlHeap::GetAreaSize(uint32_t callerTag) {
    if (!PlFrameworkHeap::IsArea(m_area)) {
        PlWarningPrintf("Illegal heap area @ %x", callerTag);
        return 0;
    }
    return m_area->size;
}

uint32_t PlHeap::GetAlignment(uint32_t callerTag) {
    if (!PlFrameworkHeap::IsArea(m_area)) {
        PlWarningPrintf("Illegal heap area @ %x", callerTag);
        return 0;
    }
    return m_area->alignment;
}

int PlHeap::Check(uint32_t callerTag) { return PlFrameworkHeap::Check(m_area, callerTag); }

void* PlHeap::GetFirstFree(uint32_t callerTag) {
    (void)callerTag;
    if (!PlFrameworkHeap::IsArea(m_area)) return nullptr;
    // firstFree is an offset from the area's base, and adding the header size gives the user
    // address that Find receives. Offset 0 means that there is no free block; the lookup result is
    // then ignored.
    PlHeapBlockHeader* b =
        PlFrameworkHeap::Find(m_area, m_area->Base() + m_area->firstFree + PL_HEAP_HEADER_SIZE);
    return m_area->firstFree != 0 && b != nullptr ? b->User() : nullptr;
}

void* PlHeap::GetFirstUsed(uint32_t callerTag) {
    (void)callerTag;
    if (!PlFrameworkHeap::IsArea(m_area)) return nullptr;
    PlHeapBlockHeader* b =
        PlFrameworkHeap::Find(m_area, m_area->Base() + m_area->firstUsed + PL_HEAP_HEADER_SIZE);
    return m_area->firstUsed != 0 && b != nullptr ? b->User() : nullptr;
}

uint32_t PlHeap::Compact(PlHeapTestFunction test, PlHeapMoveFunction move, void* userData,
                         uint32_t callerTag) {
    return PlFrameworkHeap::Compact(m_area, test, move, userData, callerTag);
}
