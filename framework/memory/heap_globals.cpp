/*
 * Routes allocation, free and info requests to the current heap when one is set, and otherwise
 * serves them from malloc blocks with headers. The heap pointer and the fill settings are plain
 * globals read at each request, so a change takes effect at the next one. The fill settings are
 * applied here only on the malloc path; a current heap receives just the request and the caller
 * tag.
 */
#include "framework/memory/heap_policy.h"

namespace {

PlHeap* g_current = nullptr;
PlHeapFill g_fill;

constexpr uint32_t kMallocAlignment = 32;

}  // namespace

PlHeapFill& PlHeapGlobalFill() { return g_fill; }

void* PlHeapAllocAligned(uint32_t size, uint32_t alignment, uint32_t callerTag) {
    if (g_current != nullptr) return g_current->Alloc(size, callerTag);
    void* p = PlHeapMallocAlloc(size, alignment, callerTag);
    if (p == nullptr) {
        PlDebugPrintf("plheap alloc fail @ %x", callerTag);
        return nullptr;
    }
    if (g_fill.flags & PL_HEAP_FILL_NEW) PlFrameworkHeap::Fill(p, size, g_fill);
    return p;
}

void* PlHeapAlloc(uint32_t size, uint32_t callerTag) {
    return PlHeapAllocAligned(size, kMallocAlignment, callerTag);
}

void PlHeapFree(void* block, uint32_t callerTag) {
    if (g_current != nullptr) {
        g_current->Free(block, callerTag);
        return;
    }
    if (g_fill.flags & PL_HEAP_FILL_RELEASED) {
        // Only a block that checks out is filled; anything else is refused below.
        PlHeapBlockRef ref = PlFrameworkHeap::Classify(block);
        // The fill has to come before PlHeapMallocFree, which may hand the memory back. For a
        // malloc block with a non-zero refCount that call only drops one reference, so the
        // contents must stay intact for the remaining holders.
        if (ref.block != nullptr && ref.block->tag != PL_HEAP_FREE_TAG &&
            ref.block->refCount == 0) {
            PlFrameworkHeap::Fill(block, ref.block->size, g_fill);
        }
    }
    PlHeapMallocFree(block, callerTag);
}

void PlHeapGetInfo(PlHeapInfo* info, uint32_t callerTag) {
    if (info == nullptr) return;
    if (g_current == nullptr) {
        *info = PlHeapInfo{};
        return;
    }
    g_current->GetInfo(info, callerTag);
}

void PlHeapSetCurrent(PlHeap* heap) { g_current = heap; }

PlHeap* PlHeapGetCurrent() { return g_current; }

void PlHeapSetFillMode(uint32_t flags) { g_fill.flags = flags; }

uint8_t PlHeapSetFillPattern(uint8_t fillByte, uint8_t mask) {
    g_fill.byte = fillByte;
    g_fill.mask = mask;
    return fillByte;
}

void PlHeapReset() {
    g_fill = PlHeapFill{};
    g_current = nullptr;
}
