/*
 * Runs a heap on its own reserved area and makes it current for the object's life.
 */
#include "tests/support/test_heap.h"

#include "framework/memory/address_reservation.h"
#include "framework/memory/heap.h"

TestHeap::TestHeap(uint32_t areaSize)
    : m_area(PlReservationAlloc(areaSize, 32)), m_heap(new PlHeap(m_area, areaSize, 32)) {
    if (!IsFailed()) PlHeapSetCurrent(m_heap);
}

TestHeap::~TestHeap() {
    // Order matters: the heap stops being current before it is deleted, and its area is freed
    // last.
    PlHeapSetCurrent(nullptr);
    delete m_heap;
    PlReservationFree(m_area);
}

bool TestHeap::IsFailed() const { return m_heap->IsFailed(); }

uint32_t TestHeap::UsedBlocks() const {
    PlHeapInfo info{};
    m_heap->GetInfo(&info, 0);
    return info.usedCount;
}

int TestHeap::Check() const { return m_heap->Check(0); }
