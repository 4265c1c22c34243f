#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "framework/memory/heap_policy.h"

namespace {

// A large block (a file loaded whole) asks for 2 MiB pages over the part of
// it they can cover: faulting a fresh block in with 4 KiB pages costs more
// than reading the file into it. Only a hint: the kernel may decline.
constexpr size_t kLargePageBlock = 4u << 20;
constexpr uintptr_t kLargePage = 2u << 20;

void AdviseLargePages(void* block, size_t size) {
    const uintptr_t start =
        (reinterpret_cast<uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(kLargePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

void* PlHeapMallocAlloc(uint32_t size, uint32_t alignment, uint32_t callerTag) {
    (void)callerTag;
    if (alignment == 0) return nullptr;
    uint8_t* raw =
        static_cast<uint8_t*>(std::malloc(size_t(size) + alignment + PL_HEAP_HEADER_SIZE));
    if (raw == nullptr) return nullptr;
    if (size >= kLargePageBlock)
        AdviseLargePages(raw, size_t(size) + alignment + PL_HEAP_HEADER_SIZE);
    uintptr_t user = reinterpret_cast<uintptr_t>(raw) + alignment + PL_HEAP_HEADER_SIZE;
    user -= user % alignment;
    PlHeapBlockHeader* b = PlHeapBlockHeader::Of(reinterpret_cast<void*>(user));
    std::memset(static_cast<void*>(b), 0, sizeof(PlHeapBlockHeader));
    b->tag = PL_HEAP_MALLOC_USED_TAG;
    b->callerTag = callerTag;
    b->addrPrev = uint32_t(reinterpret_cast<uint8_t*>(b) - raw);
    b->areaOffset = 0;
    b->size = size;
    return b->User();
}

void PlHeapMallocFree(void* block, uint32_t callerTag) {
    if (block == nullptr) {
        PlErrorPrintf("Illegal free call @ %x.", callerTag);
        return;
    }
    PlHeapBlockRef ref = PlFrameworkHeap::Classify(block);
    if (ref.area != nullptr) {
        PlFrameworkHeap::FreeBlock(ref.area, ref.block, callerTag);
        return;
    }
    if (!ref.IsMalloc()) {
        PlErrorPrintf("Illegal free call @ %x.", callerTag);
        return;
    }
    PlHeapBlockHeader* b = ref.block;
    if (b->refCount > 0) {
        b->refCount--;
        return;
    }
    b->tag = PL_HEAP_MALLOC_FREE_TAG;
    std::free(reinterpret_cast<uint8_t*>(b) - b->addrPrev);
}
