// Side table of a heap area's size-ordered free list: for every size class
// the first free block of that class in list order, a bit per non-empty class
// and the list's last block. Allocation and insertion start at the right class
// instead of walking the list from its head; the list itself (and so the block
// every request gets) is unchanged. The table lives outside the area, found by
// the area's address; an area without one is served by the plain list walk.
#pragma once

#include <cstdint>

#include "framework/memory/heap_format.h"

class PlHeapFreeIndex {
public:
    // 128 classes 8 bytes wide below 1,024 bytes, then 128 per power of two:
    // a class holds few blocks, so the walk inside one stays short.
    static constexpr uint32_t kClasses = 128 + 22 * 128;

    static uint32_t ClassOf(uint32_t size) {
        if (size < 1024) return size >> 3;
        const uint32_t e = 31 - uint32_t(__builtin_clz(size));  // 10..31
        return 128 + (e - 10) * 128 + ((size >> (e - 7)) & 127);
    }

    // The table of the area (created empty, or emptied when it existed), or
    // null when no more tables can be kept (the area then walks its list).
    static PlHeapFreeIndex* Attach(PlHeapArea* area);
    // The area's table, or null.
    static PlHeapFreeIndex* Of(const PlHeapArea* area);
    // Stops indexing the area: its list is walked from then on.
    static void Detach(const PlHeapArea* area);

    // First block of a class, or 0.
    uint32_t Head(uint32_t cls) const { return m_head[cls]; }
    // First non-empty class at or after cls, or kClasses.
    uint32_t NextClass(uint32_t cls) const;
    uint32_t Tail() const { return m_tail; }

    // Bookkeeping of one list change: block off (of class cls) went in before
    // the block at offset before (0 at the end), or came out of the list with
    // its neighbours prev and next (offsets, 0 for none; nextCls next's class).
    void Inserted(uint32_t cls, uint32_t off, uint32_t before);
    void Removed(uint32_t cls, uint32_t off, uint32_t prev, uint32_t next, uint32_t nextCls);
    void Clear();

    const PlHeapArea* Area() const { return m_area; }

private:
    static constexpr uint32_t kWords = (kClasses + 63) / 64;
    static_assert(kWords <= 64, "one summary word");

    void SetHead(uint32_t cls, uint32_t off);

    const PlHeapArea* m_area = nullptr;
    bool m_enabled = false;
    uint32_t m_tail = 0;
    uint64_t m_summary = 0;  // a bit per non-zero word of m_bits
    uint64_t m_bits[kWords] = {};
    uint32_t m_head[kClasses] = {};
};
