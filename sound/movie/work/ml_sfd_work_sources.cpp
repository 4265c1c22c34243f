// Registration of the work heap's sources and the work part's destruction.
#include <algorithm>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/work/ml_sfd_work.h"
#include "sound/movie/work/ml_sfd_work_list.h"

namespace {

uint8_t* AreaStart(PlHeap* heap) { return reinterpret_cast<uint8_t*>(heap->GetArea()); }

}  // namespace

MlSfdWork::MlSfdWork() { m_tag = MLSFD_TAG_WORK; }

// Each loop passes the head entry to the unregistering method, which unlinks it on success, so the
// next entry becomes the head. A refusal ends the loop, which would otherwise try the same head
// forever.
MlSfdWork::~MlSfdWork() {
    if (m_works != nullptr) PlWarningPrintf("[mlsfd]err: exist allocate work.\n");
    while (m_heaps != nullptr && UnregistHeap(m_heaps->heap) == 1) {
    }
    while (m_direct != nullptr && UnregistMemory(m_direct->address) == 1) {
    }
}

MlSfdHeapEntry* MlSfdWork::FindHeap(const PlHeap* heap) const {
    for (MlSfdHeapEntry* e = m_heaps; e != nullptr; e = e->next) {
        if (e->heap == heap) return e;
    }
    return nullptr;
}

MlSfdMemoryEntry* MlSfdWork::FindMemory(const void* address) const {
    for (MlSfdMemoryEntry* e = m_direct; e != nullptr; e = e->next) {
        if (e->address == address) return e;
    }
    return nullptr;
}

// Only the start of a block counts, over the range from start up to but not including start +
// size: with start 0x1000 and size 0x100, a block at 0x10FF is inside and one at 0x1100 is not.
// Comparing the offset with size needs no end address, which could wrap.
bool MlSfdWork::HasWorkIn(const void* start, uint32_t size) const {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(start);
    for (const MlSfdWorkEntry* w = m_works; w != nullptr; w = w->next) {
        const uintptr_t block = reinterpret_cast<uintptr_t>(w->block);
        if (block >= begin && block - begin < size) return true;
    }
    return false;
}

int MlSfdWork::RegistHeap(PlHeap* heap, uint32_t sizeLimit, uint32_t largest, uint32_t smallest,
                          uint32_t priority) {
    if (heap == nullptr) return 0;
    // The order of the three limits gives smallest <= largest <= sizeLimit <= area size. For an
    // area of 1000, a call with 4000, 2000 and 1500 ends with 1000 for each.
    sizeLimit = std::min(sizeLimit, heap->GetAreaSize(0));
    largest = std::min(largest, sizeLimit);
    smallest = std::min(smallest, largest);
    if (sizeLimit == 0 || largest == 0) return 0;
    // A heap registered before has its entry unlinked and used again, so it stays in the list once
    // and moves to the place of its new priority. The refusals above come first and leave an
    // existing entry as it was.
    MlSfdHeapEntry* e = MlSfdTakeEntry(m_heaps, FindHeap(heap));
    if (e == nullptr) return 0;
    e->heap = heap;
    e->sizeLimit = sizeLimit;
    MlSfdPlaceSource(m_heaps, e, largest, smallest, priority);
    return 1;
}

int MlSfdWork::UnregistHeap(PlHeap* heap) {
    if (heap == nullptr) return 0;
    // This check comes before the lookup, so a heap that was not registered is also refused while
    // a work block starts in its area; otherwise it answers 1.
    if (heap->GetArea() != nullptr && HasWorkIn(AreaStart(heap), heap->GetAreaSize(0))) {
        PlWarningPrintf("[mlsfd]err: UnregistHeap fail.\n");
        return 0;
    }
    MlSfdHeapEntry* e = FindHeap(heap);
    if (e != nullptr) {
        MlSfdUnlink(m_heaps, e);
        PlHeapFree(e, 0);
    }
    return 1;
}

int MlSfdWork::RegistMemory(void* address, uint32_t size, uint32_t largest, uint32_t smallest,
                            uint32_t priority) {
    largest = std::min(largest, size);
    smallest = std::min(smallest, largest);
    if (address == nullptr || size == 0 || largest == 0) return 0;
    MlSfdMemoryEntry* found = FindMemory(address);
    // A known address may be registered again with another size, but that must be larger than the
    // entry's used value: with used at 4096, 4096 is refused and 4097 accepted. The reused entry
    // keeps its used value.
    if (found != nullptr && size <= found->used) return 0;
    MlSfdMemoryEntry* e = MlSfdTakeEntry(m_direct, found);
    if (e == nullptr) return 0;
    e->address = static_cast<uint8_t*>(address);
    e->size = size;
    MlSfdPlaceSource(m_direct, e, largest, smallest, priority);
    return 1;
}

int MlSfdWork::UnregistMemory(void* address) {
    if (address == nullptr) return 0;
    MlSfdMemoryEntry* e = FindMemory(address);
    if (e == nullptr) return 1;
    if (HasWorkIn(e->address, e->size)) {
        PlWarningPrintf("[mlsfd]err: UnregistMemory fail.\n");
        return 0;
    }
    MlSfdUnlink(m_direct, e);
    PlHeapFree(e, 0);
    return 1;
}
