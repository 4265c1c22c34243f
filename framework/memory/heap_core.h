// The heap allocator's core, shared by every heap instance. An instance
// supplies a small policy:
//   static void Debug(const char* format, uint32_t callerTag);    // one %x
//   static void Warning(const char* format, uint32_t callerTag);
//   static void Error(const char* format, uint32_t callerTag);
//   static void MemMove(void* dst, const void* src, size_t n);
//   static void MemSet(void* dst, int value, size_t n);
//   static uint32_t FillNoise();
//   static uint32_t MallocUsedTag();                                // "!USE"
//   static constexpr const char* kAllocFail;                       // failure message
// Every link is followed only after checking that it stays inside the area,
// so a corrupted or foreign pointer never makes the heap write outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/memory/heap.h"
#include "framework/memory/heap_format.h"
#include "framework/memory/heap_free_index.h"

// Fill settings of a heap record or of the global functions.
struct PlHeapFill {
    uint32_t flags = 0;
    uint32_t state = 0;
    uint8_t byte = 0;
    uint8_t mask = 0;
};

// Classification of a user pointer handed to the global queries.
struct PlHeapBlockRef {
    PlHeapArea* area = nullptr;          // heap block: its area
    PlHeapBlockHeader* block = nullptr;  // heap or malloc block header
    bool IsMalloc() const { return block != nullptr && area == nullptr; }
};

template <class P>
class PlHeapCore {
public:
    using Block = PlHeapBlockHeader;

    // Formats an area; answers it, or null after the message.
    static PlHeapArea* Init(void* memory, uint32_t size, uint32_t alignment, uint32_t callerTag) {
        if (memory == nullptr || alignment == 0) {
            P::Warning("Illegal memory area @ %x", callerTag);
            return nullptr;
        }
        const uint64_t base = reinterpret_cast<uintptr_t>(memory);
        const uint64_t r = (base + PL_HEAP_AREA_PREFIX) % alignment;
        const uint64_t offset = r == 0 ? PL_HEAP_AREA_PREFIX : alignment - r + PL_HEAP_AREA_PREFIX;
        if (uint64_t(size) <= offset) {
            P::Error("too small heap area @ %x", callerTag);
            return nullptr;
        }
        const uint32_t first = uint32_t(offset) - PL_HEAP_HEADER_SIZE;
        PlHeapArea* area = static_cast<PlHeapArea*>(memory);
        area->tag = PL_HEAP_AREA_TAG;
        area->headerWord = 12;
        area->self = base;
        area->size = size;
        area->alignment = alignment;
        area->firstBlock = first;
        area->firstFree = first;
        area->firstUsed = 0;
        area->blockCount = 1;
        area->usedCount = 0;
        area->freeCount = 1;
        area->callerTag = callerTag;
        area->serial = PL_HEAP_FIRST_SERIAL;
        Block* b = area->Header(first);
        std::memset(static_cast<void*>(b), 0, sizeof(Block));
        b->tag = PL_HEAP_FREE_TAG;
        b->callerTag = callerTag;
        b->areaOffset = first;
        b->size = size - uint32_t(offset);
        if (PlHeapFreeIndex* index = PlHeapFreeIndex::Attach(area)) {
            index->Inserted(PlHeapFreeIndex::ClassOf(b->size), first, 0);
        }
        return area;
    }

    static bool IsArea(const PlHeapArea* area) {
        return area != nullptr && area->tag == PL_HEAP_AREA_TAG &&
               area->self == reinterpret_cast<uintptr_t>(area);
    }

    // Best fit from the size-ordered free list, cut from the end of the block.
    static void* Alloc(PlHeapArea* area, uint32_t size, uint32_t callerTag) {
        if (!IsArea(area)) {
            P::Warning("Illegal heap area @ %x", callerTag);
            return nullptr;
        }
        PlHeapFreeIndex* index = PlHeapFreeIndex::Of(area);
        bool broken = false;
        Block* c = FirstFit(area, index, size, broken);
        if (broken) return BadFreeChain(callerTag);
        if (c == nullptr) return nullptr;
        if (c->tag != PL_HEAP_FREE_TAG || !ValidHeader(area, area->OffsetOf(c))) {
            return BadFreeChain(callerTag);
        }
        UnlinkFree(area, index, c);

        const uintptr_t user = reinterpret_cast<uintptr_t>(c->User());
        const uintptr_t end = user + c->size;
        const uintptr_t s = RoundDown(end - size, area->alignment);
        const uintptr_t h = s - PL_HEAP_HEADER_SIZE;
        if (h > reinterpret_cast<uintptr_t>(c) + 2 * PL_HEAP_HEADER_SIZE) {
            Block* b = reinterpret_cast<Block*>(h);
            const uint32_t off = area->OffsetOf(b);
            b->tag = PL_HEAP_USED_TAG;
            b->callerTag = callerTag;
            b->listPrev = b->listNext = 0;
            b->addrPrev = area->OffsetOf(c);
            b->addrNext = c->addrNext;
            b->areaOffset = off;
            b->size = uint32_t(end - s);
            b->serial = area->serial++;
            b->refCount = 0;
            b->spare = 0;
            if (Block* next = Link(area, c->addrNext)) next->addrPrev = off;
            c->addrNext = off;
            c->size = uint32_t(h - reinterpret_cast<uintptr_t>(c) - PL_HEAP_HEADER_SIZE);
            PushUsed(area, b);
            InsertFree(area, index, c);
            area->blockCount++;
            area->usedCount++;
            return b->User();
        }
        c->tag = PL_HEAP_USED_TAG;
        c->callerTag = callerTag;
        c->serial = area->serial++;
        c->refCount = 0;
        c->spare = 0;
        PushUsed(area, c);
        area->usedCount++;
        area->freeCount--;
        return c->User();
    }

    // Release of a pointer that must belong to the given area.
    static void Free(PlHeapArea* area, void* p, uint32_t callerTag) {
        if (p == nullptr) {
            P::Debug("INFO: pointer is NULL. @ %x.", callerTag);
            return;
        }
        Block* b = IsArea(area) ? Find(area, p) : nullptr;
        if (b == nullptr) {
            P::Error("Illegal free call @ %x.", callerTag);
            return;
        }
        FreeBlock(area, b, callerTag);
    }

    // Release of a checked header of the area.
    static void FreeBlock(PlHeapArea* area, Block* b, uint32_t callerTag) {
        if (b->tag != PL_HEAP_USED_TAG) {
            P::Error("Illegal free call @ %x.", callerTag);
            return;
        }
        if (b->refCount > 0) {
            b->refCount--;
            return;
        }
        b->tag = PL_HEAP_FREE_TAG;
        Unlink(area, &PlHeapArea::firstUsed, b);
        PlHeapFreeIndex* index = PlHeapFreeIndex::Of(area);
        Block* next = Link(area, b->addrNext);
        if (next != nullptr && IsFreeBlock(area, next)) {
            UnlinkFree(area, index, next);
            Absorb(area, b, next);
        }
        Block* prev = Link(area, b->addrPrev);
        if (prev != nullptr && IsFreeBlock(area, prev)) {
            UnlinkFree(area, index, prev);
            Absorb(area, prev, b);
            b = prev;
        }
        area->usedCount--;
        area->freeCount++;
        InsertFree(area, index, b);
    }

    // Header of a user pointer lying inside the area, or null.
    static Block* Find(PlHeapArea* area, const void* p) {
        const uintptr_t base = reinterpret_cast<uintptr_t>(area);
        const uintptr_t u = reinterpret_cast<uintptr_t>(p);
        if (u < base + area->firstBlock + PL_HEAP_HEADER_SIZE || u > base + area->size)
            return nullptr;
        const uint32_t off = uint32_t(u - base - PL_HEAP_HEADER_SIZE);
        return ValidHeader(area, off) ? area->At(off) : nullptr;
    }

    // Any user pointer: a checked heap block with its area, a malloc block, or nothing.
    static PlHeapBlockRef Classify(const void* p) {
        PlHeapBlockRef ref;
        if (p == nullptr) return ref;
        Block* b = Block::Of(p);
        if (b->areaOffset == 0) {
            if (b->tag == P::MallocUsedTag()) ref.block = b;
            return ref;
        }
        if ((b->tag & PL_HEAP_BLOCK_TAG_MASK) != PL_HEAP_FREE_TAG) return ref;
        const uintptr_t h = reinterpret_cast<uintptr_t>(b);
        if (b->areaOffset > h) return ref;
        PlHeapArea* area = reinterpret_cast<PlHeapArea*>(h - b->areaOffset);
        if (!IsArea(area) || Find(area, p) != b) return ref;
        ref.area = area;
        ref.block = b;
        return ref;
    }

    static int Check(PlHeapArea* area, uint32_t callerTag) {
        if (area == nullptr || area->tag != PL_HEAP_AREA_TAG) {
            P::Debug("Bad heap area @ %x", callerTag);
            return 0;
        }
        if (area->freeCount + area->usedCount != area->blockCount) {
            P::Debug("Bad heap block count @ %x", callerTag);
            return 0;
        }
        if (!CheckChain(area, area->firstBlock, area->blockCount, &Block::addrNext, 0, true)) {
            P::Debug("Bad heap block chain @ %x", callerTag);
            return 0;
        }
        if (!CheckChain(area, area->firstUsed, area->usedCount, &Block::listNext, PL_HEAP_USED_TAG,
                        false)) {
            P::Debug("Bad heap use block chain @ %x", callerTag);
            return 0;
        }
        if (!CheckChain(area, area->firstFree, area->freeCount, &Block::listNext, PL_HEAP_FREE_TAG,
                        false)) {
            P::Debug("Bad heap free block chain @ %x", callerTag);
            return 0;
        }
        return 1;
    }

    // Statistics from a walk in address order.
    static void GetInfo(PlHeapArea* area, PlHeapInfo* info) {
        *info = PlHeapInfo{};
        info->areaSize = area->size;
        uint32_t limit = MaxBlocks(area);
        for (Block* b = Link(area, area->firstBlock); b != nullptr && limit-- > 0;
             b = Link(area, b->addrNext)) {
            info->blockCount++;
            if (b->tag == PL_HEAP_USED_TAG) {
                info->usedBytes += b->size;
                info->usedCount++;
                if (b->size > info->largestUsed) info->largestUsed = b->size;
            } else {
                info->freeBytes += b->size;
                info->freeCount++;
                if (b->size > info->largestFree) info->largestFree = b->size;
            }
        }
    }

    // Slides live blocks towards the end of the area; answers the number moved.
    static uint32_t Compact(PlHeapArea* area, PlHeapTestFunction test, PlHeapMoveFunction move,
                            void* userData, uint32_t callerTag) {
        if (!IsArea(area)) {
            P::Warning("Illegal heap area @ %x", callerTag);
            return 0;
        }
        uint32_t limit = MaxBlocks(area);
        Block* b = Link(area, area->firstBlock);
        if (b == nullptr) return 0;
        for (Block* n; (n = Link(area, b->addrNext)) != nullptr && limit-- > 0;) b = n;

        uint32_t moved = 0;
        limit = 2 * MaxBlocks(area);
        for (; b != nullptr && limit-- > 0; b = Link(area, b->addrPrev)) {
            if (b->tag != PL_HEAP_USED_TAG) continue;
            Block* n = Link(area, b->addrNext);
            if (n == nullptr || !IsFreeBlock(area, n)) continue;
            const uintptr_t user = reinterpret_cast<uintptr_t>(b->User());
            const uintptr_t t = RoundDown(user + n->size + PL_HEAP_HEADER_SIZE, area->alignment);
            if (t - PL_HEAP_HEADER_SIZE < user) continue;
            void* target = reinterpret_cast<void*>(t);
            const uint32_t flags = test != nullptr ? test(b->User(), target, userData) : 5;
            if (flags & PL_HEAP_COMPACT_MOVE) {
                void* old = b->User();
                b = MoveBlock(area, b, n, reinterpret_cast<Block*>(t - PL_HEAP_HEADER_SIZE),
                              callerTag);
                moved++;
                if (move != nullptr) move(old, target, userData);
            }
            if (flags & PL_HEAP_COMPACT_STOP) return moved;
        }
        return moved;
    }

    // Fills n bytes with the fill byte, mixing noise under the mask.
    static void Fill(void* p, uint32_t n, PlHeapFill& fill) {
        if (fill.mask == 0) {
            P::MemSet(p, fill.byte, n);
            return;
        }
        uint8_t* bytes = static_cast<uint8_t*>(p);
        for (uint32_t i = 0; i < n; ++i) {
            fill.state ^= P::FillNoise();
            bytes[i] = uint8_t((fill.byte & ~fill.mask) | (fill.mask & fill.state));
        }
    }

    // Allocation and release of a heap record (area pointer plus fill settings).
    static void* RecordAlloc(PlHeapArea* area, PlHeapFill& fill, uint32_t size,
                             uint32_t callerTag) {
        if (area == nullptr) return nullptr;
        void* p = Alloc(area, size, callerTag);
        if (p == nullptr) {
            P::Debug(P::kAllocFail, callerTag);
            return nullptr;
        }
        if (fill.flags & PL_HEAP_FILL_NEW) Fill(p, Block::Of(p)->size, fill);
        return p;
    }

    static void RecordFree(PlHeapArea* area, PlHeapFill& fill, void* p, uint32_t callerTag) {
        if (p != nullptr && area != nullptr && (fill.flags & PL_HEAP_FILL_RELEASED) &&
            IsArea(area)) {
            Block* b = Find(area, p);
            if (b != nullptr && b->tag == PL_HEAP_USED_TAG && b->refCount == 0)
                Fill(p, b->size, fill);
        }
        Free(area, p, callerTag);
    }

private:
    static uintptr_t RoundDown(uintptr_t value, uint32_t alignment) {
        return value - value % alignment;
    }

    static void* BadFreeChain(uint32_t callerTag) {
        P::Warning("Bad heap free block chain @ %x", callerTag);
        return nullptr;
    }

    static uint32_t MaxBlocks(const PlHeapArea* area) {
        return area->size / PL_HEAP_HEADER_SIZE + 1;
    }

    static bool InRange(const PlHeapArea* area, uint32_t off) {
        return off >= area->firstBlock && off <= area->size - PL_HEAP_HEADER_SIZE;
    }

    // The header at a link offset, or null for 0 or an offset outside the area.
    static Block* Link(PlHeapArea* area, uint32_t off) {
        return off != 0 && InRange(area, off) ? area->At(off) : nullptr;
    }

    static bool ValidHeader(PlHeapArea* area, uint32_t off) {
        if (!InRange(area, off)) return false;
        const Block* b = area->At(off);
        if (b->tag != PL_HEAP_USED_TAG && b->tag != PL_HEAP_FREE_TAG) return false;
        if (b->areaOffset != off) return false;
        if (uint64_t(off) + PL_HEAP_HEADER_SIZE + b->size > area->size) return false;
        return LinkInRange(area, b->listPrev) && LinkInRange(area, b->listNext) &&
               LinkInRange(area, b->addrPrev) && LinkInRange(area, b->addrNext);
    }

    static bool LinkInRange(const PlHeapArea* area, uint32_t link) {
        return link == 0 || InRange(area, link);
    }

    static bool IsFreeBlock(PlHeapArea* area, Block* b) {
        return b->tag == PL_HEAP_FREE_TAG && ValidHeader(area, area->OffsetOf(b));
    }

    static bool CheckChain(PlHeapArea* area, uint32_t off, uint32_t count, uint32_t Block::*next,
                           uint32_t tag, bool prefixOnly) {
        for (uint32_t i = 0; i < count && off != 0; ++i) {
            if (!InRange(area, off)) return false;
            const Block* b = area->At(off);
            if (prefixOnly ? (b->tag & PL_HEAP_BLOCK_TAG_MASK) != PL_HEAP_FREE_TAG
                           : b->tag != tag) {
                return false;
            }
            off = b->*next;
        }
        return true;
    }

    static void Unlink(PlHeapArea* area, uint32_t PlHeapArea::*head, Block* b) {
        Block* prev = Link(area, b->listPrev);
        Block* next = Link(area, b->listNext);
        if (prev != nullptr) {
            prev->listNext = b->listNext;
        } else {
            area->*head = b->listNext;
        }
        if (next != nullptr) next->listPrev = b->listPrev;
        b->listPrev = b->listNext = 0;
    }

    // The first free block in list order whose size is at least the given one:
    // the walk starts at the first block of the size's class (or of the next
    // class holding any) when the area has a size index, else at the head.
    // Sets broken when the walk runs longer than the list can be.
    static Block* FirstFit(PlHeapArea* area, PlHeapFreeIndex* index, uint32_t size, bool& broken) {
        Block* c;
        if (index != nullptr) {
            const uint32_t cls = index->NextClass(PlHeapFreeIndex::ClassOf(size));
            c = cls < PlHeapFreeIndex::kClasses ? Link(area, index->Head(cls)) : nullptr;
        } else {
            c = Link(area, area->firstFree);
        }
        for (uint32_t steps = 0; c != nullptr && c->size < size; ++steps) {
            if (steps > area->freeCount) {
                broken = true;
                return nullptr;
            }
            c = Link(area, c->listNext);
        }
        return c;
    }

    // Takes a block out of the free list, keeping the size index in step.
    static void UnlinkFree(PlHeapArea* area, PlHeapFreeIndex* index, Block* b) {
        if (index == nullptr) {
            Unlink(area, &PlHeapArea::firstFree, b);
            return;
        }
        const uint32_t off = area->OffsetOf(b);
        const uint32_t prev = b->listPrev;
        Block* next = Link(area, b->listNext);
        Unlink(area, &PlHeapArea::firstFree, b);
        index->Removed(PlHeapFreeIndex::ClassOf(b->size), off, prev, area->OffsetOf(next),
                       next != nullptr ? PlHeapFreeIndex::ClassOf(next->size) : 0);
    }

    static void PushUsed(PlHeapArea* area, Block* b) {
        const uint32_t off = area->OffsetOf(b);
        b->listPrev = 0;
        b->listNext = area->firstUsed;
        if (Block* head = Link(area, area->firstUsed)) head->listPrev = off;
        area->firstUsed = off;
    }

    // Before the first free block whose size is at least the block's own.
    static void InsertFree(PlHeapArea* area, PlHeapFreeIndex* index, Block* b) {
        const uint32_t off = area->OffsetOf(b);
        Block* prev = nullptr;
        Block* cur = Link(area, area->firstFree);
        const uint32_t cls = PlHeapFreeIndex::ClassOf(b->size);
        if (index != nullptr) {
            // Every block before the first of the class (or of the next class
            // holding any) is smaller; the last block is known.
            const uint32_t start = index->NextClass(cls);
            cur = start < PlHeapFreeIndex::kClasses ? Link(area, index->Head(start)) : nullptr;
            prev = Link(area, cur != nullptr ? cur->listPrev : index->Tail());
        }
        for (uint32_t limit = MaxBlocks(area);
             cur != nullptr && cur->size < b->size && limit-- > 0;) {
            prev = cur;
            cur = Link(area, cur->listNext);
        }
        if (index != nullptr) index->Inserted(cls, off, area->OffsetOf(cur));
        b->listPrev = area->OffsetOf(prev);
        b->listNext = area->OffsetOf(cur);
        if (prev != nullptr) {
            prev->listNext = off;
        } else {
            area->firstFree = off;
        }
        if (cur != nullptr) cur->listPrev = off;
    }

    // The block grows over its free successor in address order.
    static void Absorb(PlHeapArea* area, Block* b, Block* next) {
        b->size = uint32_t(next->User() + next->size - b->User());
        b->addrNext = next->addrNext;
        if (Block* after = Link(area, next->addrNext)) after->addrPrev = area->OffsetOf(b);
        next->tag = 0;
        area->freeCount--;
        area->blockCount--;
    }

    // Moves used block b up to target (inside b and its free successor n) and
    // releases the space left at b's old place; answers the moved header.
    static Block* MoveBlock(PlHeapArea* area, Block* b, Block* n, Block* target,
                            uint32_t callerTag) {
        const uint32_t oldOff = area->OffsetOf(b);
        const uint32_t newOff = area->OffsetOf(target);
        const uint32_t distance = newOff - oldOff;
        const uint32_t after = n->addrNext;
        const uint32_t grow = n->size + PL_HEAP_HEADER_SIZE - distance;
        UnlinkFree(area, PlHeapFreeIndex::Of(area), n);
        area->freeCount--;

        P::MemMove(target, b, PL_HEAP_HEADER_SIZE + size_t(b->size));
        Block* m = target;
        m->size += grow;
        m->areaOffset = newOff;
        m->addrNext = after;
        if (Block* a = Link(area, after)) a->addrPrev = newOff;
        if (Block* prev = Link(area, m->listPrev)) {
            prev->listNext = newOff;
        } else {
            area->firstUsed = newOff;
        }
        if (Block* next = Link(area, m->listNext)) next->listPrev = newOff;

        // The space left behind becomes a used block released the ordinary way.
        Block* f = area->Header(oldOff);
        const uint32_t prevOff = m->addrPrev;
        std::memset(static_cast<void*>(f), 0, sizeof(Block));
        f->tag = PL_HEAP_USED_TAG;
        f->callerTag = callerTag;
        f->addrPrev = prevOff;
        f->addrNext = newOff;
        f->areaOffset = oldOff;
        f->size = distance - PL_HEAP_HEADER_SIZE;
        m->addrPrev = oldOff;
        PushUsed(area, f);
        area->usedCount++;
        FreeBlock(area, f, callerTag);
        return m;
    }
};
