// Framework heap: best-fit block allocator over caller-given memory areas,
// and global allocation through a current heap or malloc blocks.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

struct PlHeapArea;  // area header, framework/memory/heap_format.h

// Statistics of one heap (user sizes; headers are not counted).
struct PlHeapInfo {
    uint32_t areaSize;
    uint32_t blockCount;
    uint32_t usedBytes;
    uint32_t largestUsed;
    uint32_t usedCount;
    uint32_t freeBytes;
    uint32_t largestFree;
    uint32_t freeCount;
};

// Compaction callbacks: the test function answers flags (PL_HEAP_COMPACT_*)
// for moving a block to a target; the move function must update every pointer
// into the moved block.
using PlHeapTestFunction = uint32_t (*)(void* block, void* target, void* userData);
using PlHeapMoveFunction = void (*)(void* oldBlock, void* newBlock, void* userData);

enum : uint32_t {
    PL_HEAP_COMPACT_STOP = 2,
    PL_HEAP_COMPACT_MOVE = 4,
};

// Global fill flags.
enum : uint32_t {
    PL_HEAP_FILL_NEW = 1,
    PL_HEAP_FILL_RELEASED = 2,
};

// Block kinds answered by PlHeapGetBlockKind.
enum : int {
    PL_HEAP_BLOCK_NONE = 0,
    PL_HEAP_BLOCK_FREE = 1,
    PL_HEAP_BLOCK_USED = 2,
};

// One heap over one area; the area must outlive the heap and is never freed by it.
class PlHeap : public PlObject {
public:
    PlHeap(void* area, uint32_t size, uint32_t alignment);
    // Drops the area's size index; the area itself is left as it is.
    ~PlHeap() override;

    void* Alloc(uint32_t size, uint32_t callerTag);
    void Free(void* block, uint32_t callerTag);
    void GetInfo(PlHeapInfo* info, uint32_t callerTag);
    uint32_t GetAreaSize(uint32_t callerTag);
    uint32_t GetAlignment(uint32_t callerTag);
    int Check(uint32_t callerTag);
    void* GetFirstFree(uint32_t callerTag);
    void* GetFirstUsed(uint32_t callerTag);
    uint32_t Compact(PlHeapTestFunction test, PlHeapMoveFunction move, void* userData,
                     uint32_t callerTag);

    // Null when the area was rejected.
    PlHeapArea* GetArea() const { return m_area; }

private:
    PlHeapArea* m_area = nullptr;
    // Fill settings of a heap object: start at 0 and nothing changes them.
    uint32_t m_fillFlags = 0;
    uint32_t m_fillState = 0;
    uint8_t m_fillByte = 0;
    uint8_t m_fillMask = 0;
};

// Global allocation: the current heap, or 32-byte aligned malloc blocks without one.
void* PlHeapAlloc(uint32_t size, uint32_t callerTag);
// Alignment applies to malloc blocks only; a current heap uses its own.
void* PlHeapAllocAligned(uint32_t size, uint32_t alignment, uint32_t callerTag);
void PlHeapFree(void* block, uint32_t callerTag);
// The current heap's statistics, all 0 without one.
void PlHeapGetInfo(PlHeapInfo* info, uint32_t callerTag);

void PlHeapSetCurrent(PlHeap* heap);
PlHeap* PlHeapGetCurrent();
void PlHeapSetFillMode(uint32_t flags);
// Answers the fill byte.
uint8_t PlHeapSetFillPattern(uint8_t fillByte, uint8_t mask);
// Clears the fill settings and the current heap.
void PlHeapReset();

// malloc blocks with a heap block header ("!USE" / "FREE").
void* PlHeapMallocAlloc(uint32_t size, uint32_t alignment, uint32_t callerTag);
void PlHeapMallocFree(void* block, uint32_t callerTag);

// Block queries on any user pointer (heap block or malloc block).
void* PlHeapAddRef(void* block, uint32_t callerTag);
uint32_t PlHeapGetSize(const void* block, uint32_t callerTag);
int PlHeapGetBlockKind(const void* block, uint32_t callerTag);
uint32_t PlHeapGetCallerTag(const void* block, uint32_t callerTag);
uint32_t PlHeapGetRefCount(const void* block, uint32_t callerTag);
uint64_t PlHeapGetUserData(const void* block, uint32_t callerTag);
void* PlHeapGetNext(const void* block, uint32_t callerTag);
