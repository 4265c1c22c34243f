// The effect runtime's heap: the framework heap's allocator over one area,
// with its messages on the runtime's warning output and no malloc fallback.
#pragma once

#include <cstdint>

struct PlHeapArea;

// Heap record of the effect runtime (a plain record).
struct LckHeap {
    PlHeapArea* area = nullptr;  // null when the area was rejected
    uint32_t fillFlags = 0;
    uint32_t fillState = 0;
    uint8_t fillByte = 0;
    uint8_t fillMask = 0;

    // Formats the area with caller tag 0; answers 1, or 0 with a null area.
    int Init(void* memory, uint32_t size, uint32_t alignment);
    void* Alloc(uint32_t size, uint32_t callerTag);
    void Free(void* block, uint32_t callerTag);
};

// Current-heap forms: null / nothing without a current heap.
void* LckHeapAlloc(uint32_t size, uint32_t callerTag);
// The alignment is not used; the current heap's own applies.
void* LckHeapAlloc(uint32_t size, uint32_t alignment, uint32_t callerTag);
void LckHeapFree(void* block, uint32_t callerTag);
void LckHeapSetCurrent(LckHeap* heap);
LckHeap* LckHeapGetCurrent();
// Allocations the runtime's heaps have refused since start-up. A refused
// block leaves its heap as it was, so a loop that makes objects one after
// another stops once this changes: every later one would be refused too.
uint32_t LckHeapRefusalCount();
// Clears the current heap.
void LckHeapReset();
// Fill words nothing reads: these setters have no effect.
void LckHeapSetFillMode(uint32_t flags);
uint8_t LckHeapSetFillPattern(uint8_t fillByte, uint8_t mask);

// The runtime's registered-system slot: Set answers 1 and stores the pointer
// when the slot is empty, else 0 and changes nothing.
int LckSystemSet(void* system);
void* LckSystemGet();
void LckSystemClear();
