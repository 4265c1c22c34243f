/*
 * Forwards each call to PlFrameworkHeap with the area as its first argument; Init turns the
 * returned area or null into 1 or 0.
 */
#include "framework/memory/heap_policy.h"

int PlHeapArea::Init(void* memory, uint32_t size, uint32_t alignment, uint32_t callerTag) {
    return PlFrameworkHeap::Init(memory, size, alignment, callerTag) != nullptr ? 1 : 0;
}

void* PlHeapArea::Alloc(uint32_t size, uint32_t callerTag) {
    return PlFrameworkHeap::Alloc(this, size, callerTag);
}

void PlHeapArea::Free(void* block, uint32_t callerTag) {
    PlFrameworkHeap::Free(this, block, callerTag);
}
