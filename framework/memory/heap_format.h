// In-memory formats of heap areas and blocks, shared by every heap instance.
// Links are 32-bit byte offsets from the start of the area (0 = none), so the
// 48-byte block header and the 112-byte area prefix hold on 64-bit builds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/object.h"

constexpr uint32_t PL_HEAP_AREA_TAG = PlMakeTag("PLHL");
constexpr uint32_t PL_HEAP_BLOCK_TAG_MASK = 0x00FFFFFFu;  // the "PLH" characters
constexpr uint32_t PL_HEAP_FREE_TAG = PlMakeTag("PLH_") & PL_HEAP_BLOCK_TAG_MASK;
constexpr uint32_t PL_HEAP_USED_BIT = 0x80000000u;  // status byte 0x80
constexpr uint32_t PL_HEAP_USED_TAG = PL_HEAP_FREE_TAG | PL_HEAP_USED_BIT;
constexpr uint32_t PL_HEAP_MALLOC_USED_TAG = PlMakeTag("!USE");
constexpr uint32_t PL_HEAP_MALLOC_FREE_TAG = PlMakeTag("FREE");

constexpr uint32_t PL_HEAP_HEADER_SIZE = 48;
constexpr uint32_t PL_HEAP_AREA_PREFIX = 112;  // first user data at or after area + 112
constexpr uint64_t PL_HEAP_FIRST_SERIAL = 16;

// 48 bytes in front of every user block.
struct [[gnu::packed]] PlHeapBlockHeader {
    uint32_t tag;  // "PLH" + status byte, or "!USE"/"FREE" for malloc blocks
    uint32_t callerTag;
    uint32_t listPrev;  // used or free list
    uint32_t listNext;
    uint32_t addrPrev;  // malloc block: distance from the malloc pointer to this header
    uint32_t addrNext;
    uint32_t areaOffset;  // distance from the area header to this header; 0 for malloc blocks
    uint32_t size;        // user size
    uint64_t serial;
    uint32_t refCount;
    uint32_t spare;

    uint8_t* User() { return reinterpret_cast<uint8_t*>(this) + PL_HEAP_HEADER_SIZE; }
    static PlHeapBlockHeader* Of(const void* user) {
        return reinterpret_cast<PlHeapBlockHeader*>(
            const_cast<uint8_t*>(static_cast<const uint8_t*>(user)) - PL_HEAP_HEADER_SIZE);
    }
};
static_assert(sizeof(PlHeapBlockHeader) == 48, "block header is 48 bytes");

// Header written at the start of a managed area.
struct [[gnu::packed]] PlHeapArea {
    uint32_t tag;         // "PLHL"
    uint32_t headerWord;  // 12, not read
    uint64_t self;        // address of the area itself
    uint32_t size;
    uint32_t alignment;
    uint32_t firstBlock;  // address order
    uint32_t firstFree;   // ascending by user size
    uint32_t firstUsed;   // latest allocation first
    uint32_t blockCount;
    uint32_t usedCount;
    uint32_t freeCount;
    uint32_t callerTag;  // given at formatting
    uint64_t serial;

    uint8_t* Base() { return reinterpret_cast<uint8_t*>(this); }
    PlHeapBlockHeader* At(uint32_t offset) {
        return offset ? reinterpret_cast<PlHeapBlockHeader*>(Base() + offset) : nullptr;
    }
    PlHeapBlockHeader* Header(uint32_t offset) {
        return reinterpret_cast<PlHeapBlockHeader*>(Base() + offset);
    }
    uint32_t OffsetOf(const PlHeapBlockHeader* block) {
        return block ? uint32_t(reinterpret_cast<const uint8_t*>(block) - Base()) : 0;
    }
    uint32_t GetCallerTag() const { return callerTag; }

    // Framework instance: formats an area (1, or 0 after the message), and
    // allocates from / releases to it.
    static int Init(void* memory, uint32_t size, uint32_t alignment, uint32_t callerTag);
    void* Alloc(uint32_t size, uint32_t callerTag);
    void Free(void* block, uint32_t callerTag);
};
static_assert(sizeof(PlHeapArea) <= PL_HEAP_AREA_PREFIX - PL_HEAP_HEADER_SIZE,
              "area header fits in front of the first block header");
