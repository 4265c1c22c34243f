// Allocation and release of works from the work heap's sources.
#include <cstdint>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "sound/movie/work/ml_sfd_work.h"
#include "sound/movie/work/ml_sfd_work_list.h"

namespace {

// The alignment must be a power of two: 0x1003 aligned to 16 gives 0x1010. It is 64 bits wide so
// that the inverted mask keeps the upper half of a 64-bit address.
uintptr_t AlignUp(uintptr_t value, uint64_t alignment) {
    return uintptr_t((value + (alignment - 1)) & ~(alignment - 1));
}

// A power of two has a single bit set: 16 & 15 is 0, while 12 & 11 is 8 and is refused.
bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

void Record(MlSfdWorkEntry* w, int32_t kind, void* address, uint32_t size, void* block,
            uint64_t blockSize) {
    w->kind = kind;
    w->address = address;
    w->size = size;
    w->block = block;
    // The narrowing loses nothing, as each caller has bounded the block size to 32 bits.
    w->blockSize = uint32_t(blockSize);
}

}  // namespace

// Tries the direct areas, then the registered heaps, then the framework heap. The size check keeps
// the padded sizes computed later within 32 bits.
void* MlSfdWork::Alloc(uint32_t size, uint32_t alignment) {
    if (!IsPowerOfTwo(alignment) || uint64_t(size) + alignment > UINT32_MAX) {
        PlErrorPrintf("[mlsfd]err: work alloc refused.<%u byte, align %u>", size, alignment);
        return nullptr;
    }
    // The record is taken before the memory, so a failure here leaves no block behind without a
    // record.
    MlSfdWorkEntry* w = MlSfdNewEntry<MlSfdWorkEntry>();
    if (w == nullptr) return nullptr;
    void* address = AllocDirect(w, size, alignment);
    if (address == nullptr) address = AllocHeap(w, size, alignment);
    if (address == nullptr) address = AllocFramework(w, size, alignment);
    if (address == nullptr) {
        PlHeapFree(w, 0);
        PlWarningPrintf("[mlsfd]err: work alloc fail.<%u byte>\n", size);
        return nullptr;
    }
    MlSfdPushFront(m_works, w);
    return address;
}

// Places the piece at the fill level of the first area that accepts the size and has room. With
// 100 bytes used in an area at 0x10000, 5000 bytes aligned to 64 start at 0x10080; the 28 skipped
// bytes count too, so the level becomes 5128.
void* MlSfdWork::AllocDirect(MlSfdWorkEntry* w, uint32_t size, uint32_t alignment) {
    for (MlSfdMemoryEntry* e = m_direct; e != nullptr; e = e->next) {
        if (size < e->smallest || size > e->largest) continue;
        const uintptr_t fill = reinterpret_cast<uintptr_t>(e->address) + e->used;
        const uintptr_t aligned = AlignUp(fill, alignment);
        const uint64_t blockSize = uint64_t(size) + (aligned - fill);
        if (uint64_t(e->used) + blockSize > e->size) continue;
        Record(w, MLSFD_WORK_DIRECT, reinterpret_cast<void*>(aligned), size,
               reinterpret_cast<void*>(fill), blockSize);
        e->used += uint32_t(blockSize);
        return w->address;
    }
    return nullptr;
}

void* MlSfdWork::AllocHeap(MlSfdWorkEntry* w, uint32_t size, uint32_t alignment) {
    for (MlSfdHeapEntry* e = m_heaps; e != nullptr; e = e->next) {
        uint32_t granule = e->heap->GetAlignment(0);
        if (granule == 0) granule = 1;
        // Rounds up to the heap's granule and adds a full alignment when the granule is the
        // smaller: 1000 bytes, granule 16, alignment 64 give 1008 + 64 = 1072. That leaves room to
        // move the start forward inside the block.
        const uint64_t blockSize = (uint64_t(size) + granule - 1) / granule * granule +
                                   (granule < alignment ? alignment : 0);
        if (size < e->smallest || size > e->largest) continue;
        if (uint64_t(e->used) + blockSize > e->sizeLimit) continue;
        void* block = e->heap->Alloc(uint32_t(blockSize), 0);
        // A heap that is full in spite of its limit is passed over for the next one.
        if (block == nullptr) continue;
        const uintptr_t aligned = AlignUp(reinterpret_cast<uintptr_t>(block), alignment);
        Record(w, MLSFD_WORK_HEAP, reinterpret_cast<void*>(aligned), size, block, blockSize);
        e->used += uint32_t(blockSize);
        return w->address;
    }
    return nullptr;
}

// A current framework heap keeps its own alignment: a block that misses the
// asked one is taken again with room to align inside it.
void* MlSfdWork::AllocFramework(MlSfdWorkEntry* w, uint32_t size, uint32_t alignment) {
    void* block = PlHeapAllocAligned(size, alignment, 0);
    if (block == nullptr) return nullptr;
    if (reinterpret_cast<uintptr_t>(block) % alignment == 0) {
        Record(w, MLSFD_WORK_FRAMEWORK, block, size, block, size);
        return block;
    }
    PlHeapFree(block, 0);
    // Aligning moves the start by at most alignment - 1 bytes: 1000 bytes aligned to 64 need 1063.
    const uint64_t blockSize = uint64_t(size) + alignment - 1;
    block = PlHeapAllocAligned(uint32_t(blockSize), alignment, 0);
    if (block == nullptr) return nullptr;
    Record(w, MLSFD_WORK_FRAMEWORK,
           reinterpret_cast<void*>(AlignUp(reinterpret_cast<uintptr_t>(block), alignment)), size,
           block, blockSize);
    return w->address;
}

// Finds the record by the exact address handed out, then returns the block behind it, whose start
// may lie lower. An unknown address only prints a warning.
void MlSfdWork::Free(void* address) {
    MlSfdWorkEntry* w = m_works;
    while (w != nullptr && w->address != address) w = w->next;
    if (w == nullptr) {
        PlWarningPrintf("[mlsfd]war: request ptr(%p) is not exist.\n", address);
        return;
    }
    const uintptr_t p = reinterpret_cast<uintptr_t>(address);
    if (w->kind == MLSFD_WORK_FRAMEWORK) {
        PlHeapFree(w->block, 0);
    } else if (w->kind == MLSFD_WORK_HEAP) {
        for (MlSfdHeapEntry* e = m_heaps; e != nullptr; e = e->next) {
            const uintptr_t start = reinterpret_cast<uintptr_t>(e->heap->GetArea());
            // The record does not name its heap, so the area containing the address decides.
            // Subtracting the start avoids an overflow in start + size.
            if (start == 0 || p < start || p - start >= e->heap->GetAreaSize(0)) continue;
            e->heap->Free(w->block, 0);
            // Takes off the padded size, the same amount that AllocHeap added.
            e->used -= w->blockSize;
            break;
        }
    } else {
        for (MlSfdMemoryEntry* e = m_direct; e != nullptr; e = e->next) {
            const uintptr_t start = reinterpret_cast<uintptr_t>(e->address);
            if (p < start || p - start >= e->size) continue;
            e->used -= w->blockSize;
            break;
        }
    }
    // Unlinking needs the record's links, so it comes before the record is freed.
    MlSfdUnlink(m_works, w);
    PlHeapFree(w, 0);
}

// Compares only the upper bound, so a size below a source's smallest piece still answers 0. The
// framework heap is not asked: without registered sources every size answers 1, though Alloc may
// still succeed.
int MlSfdWork::TooLarge(uint32_t size) {
    for (const MlSfdMemoryEntry* e = m_direct; e != nullptr; e = e->next) {
        if (e->largest >= size) return 0;
    }
    for (const MlSfdHeapEntry* e = m_heaps; e != nullptr; e = e->next) {
        if (e->largest >= size) return 0;
    }
    return 1;
}
