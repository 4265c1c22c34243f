// Block queries on any user pointer: used or free heap blocks, malloc blocks.
#include "framework/memory/heap_policy.h"

namespace {

// A used heap block or a malloc block, else null after the message.
PlHeapBlockHeader* UsedBlock(const void* block, uint32_t callerTag) {
    PlHeapBlockRef ref = PlFrameworkHeap::Classify(block);
    // An area block must carry the used tag, so a free one is refused; a malloc block has no area
    // and passes as soon as Classify finds it.
    if (ref.block == nullptr || (ref.area != nullptr && ref.block->tag != PL_HEAP_USED_TAG)) {
        PlWarningPrintf("Illegal heap block @ %x", callerTag);
        return nullptr;
    }
    return ref.block;
}

}  // namespace

void* PlHeapAddRef(void* block, uint32_t callerTag) {
    PlHeapBlockHeader* b = UsedBlock(block, callerTag);
    if (b == nullptr) return nullptr;
    // refCount holds the references beyond the first: a new malloc block starts at 0 and
    // PlHeapMallocFree releases it only at 0. Wrapping from 0xFFFFFFFF to 0 would let the next
    // free release a block still in use.
    if (b->refCount == 0xFFFFFFFFu) {
        PlDebugPrintf("INFO: Too many references. @ %x", callerTag);
        return nullptr;
    }
    b->refCount++;
    return block;
}

uint32_t PlHeapGetSize(const void* block, uint32_t callerTag) {
    PlHeapBlockRef ref = PlFrameworkHeap::Classify(block);
    if (ref.block == nullptr) {
        PlWarningPrintf("Illegal heap block @ %x", callerTag);
        return 0;
    }
    return ref.block->size;
}

int PlHeapGetBlockKind(const void* block, uint32_t callerTag) {
    (void)callerTag;
    PlHeapBlockRef ref = PlFrameworkHeap::Classify(block);
    if (ref.block == nullptr) return PL_HEAP_BLOCK_NONE;
    if (ref.area != nullptr && ref.block->tag == PL_HEAP_FREE_TAG) return PL_HEAP_BLOCK_FREE;
    return PL_HEAP_BLOCK_USED;
}

uint32_t PlHeapGetCallerTag(const void* block, uint32_t callerTag) {
    PlHeapBlockHeader* b = UsedBlock(block, callerTag);
    return b != nullptr ? b->callerTag : 0;
}

uint32_t PlHeapGetRefCount(const void* block, uint32_t callerTag) {
    PlHeapBlockHeader* b = UsedBlock(block, callerTag);
    // A refused block also answers 0; only the warning tells it from one without added references.
    return b != nullptr ? b->refCount : 0;
}

uint64_t PlHeapGetUserData(const void* block, uint32_t callerTag) {
    PlHeapBlockHeader* b = UsedBlock(block, callerTag);
    return b != nullptr ? b->serial : 0;
}

void* PlHeapGetNext(const void* block, uint32_t callerTag) {
    PlHeapBlockRef ref = PlFrameworkHeap::Classify(block);
    // Malloc blocks have no area to walk, so they end here without a warning; past this point
    // ref.area is dereferenced.
    if (ref.IsMalloc()) return nullptr;
    if (ref.block == nullptr) {
        PlWarningPrintf("Illegal heap block @ %x", callerTag);
        return nullptr;
    }
    // listNext is an offset from the area's base to a header; adding the header size gives the
    // user address Find takes. Offset 0 ends the list, and whatever Find answers for it is
    // dropped.
    PlHeapBlockHeader* next = PlFrameworkHeap::Find(
        ref.area, ref.area->Base() + ref.block->listNext + PL_HEAP_HEADER_SIZE);
    return ref.block->listNext != 0 && next != nullptr ? next->User() : nullptr;
}
