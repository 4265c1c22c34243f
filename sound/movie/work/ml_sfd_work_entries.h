// Records of the movie work heap: registered framework heaps, registered
// plain memory areas ("direct" areas) and the works handed out. Each is taken
// from the framework heap, zero-filled, and kept in a doubly linked list.
#pragma once

#include <cstdint>

class PlHeap;

struct MlSfdHeapEntry {
    PlHeap* heap;
    uint32_t sizeLimit;  // the most this entry hands out in total
    uint32_t largest;    // largest piece
    uint32_t smallest;   // smallest piece
    uint32_t used;       // total handed out
    MlSfdHeapEntry* next;
    MlSfdHeapEntry* prev;
    uint32_t priority;
};

struct MlSfdMemoryEntry {
    uint8_t* address;
    uint32_t size;
    uint32_t largest;
    uint32_t smallest;
    uint32_t used;  // fill level
    MlSfdMemoryEntry* next;
    MlSfdMemoryEntry* prev;
    uint32_t priority;
};

enum : int32_t {
    MLSFD_WORK_FRAMEWORK = 0,  // framework heap
    MLSFD_WORK_HEAP = 1,       // a registered heap
    MLSFD_WORK_DIRECT = 2,     // a direct area
};

struct MlSfdWorkEntry {
    int32_t kind;
    void* address;  // handed out, aligned
    uint32_t size;  // requested
    void* block;    // start of what was taken from the source
    uint32_t blockSize;
    MlSfdWorkEntry* next;
    MlSfdWorkEntry* prev;
};
