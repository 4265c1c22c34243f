/*
 * Looks the heap up anew on each allocation and each free, so the system heap must be the same at
 * both calls for a block to return where it came from.
 */
#include "graphics/objects/draw_context/hy_sys_memory.h"

#include <cstdint>

#include "framework/memory/heap.h"
#include "graphics/objects/system/hy_system.h"

namespace {

constexpr uint32_t kCallerTag = 0x48454E56;  // "HENV"

}  // namespace

void* HyDrawSysAlloc(size_t size) {
    PlHeap* heap = HyGetSysHeap();
    return heap != nullptr ? heap->Alloc(uint32_t(size), kCallerTag) : PlHeapAlloc(uint32_t(size), kCallerTag);
}

void HyDrawSysFree(void* block) {
    if (block == nullptr) return;
    PlHeap* heap = HyGetSysHeap();
    if (heap != nullptr) {
        heap->Free(block, kCallerTag);
    } else {
        PlHeapFree(block, kCallerTag);
    }
}
