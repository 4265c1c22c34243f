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
    static PlHeapFreeIndex* Of(const PlHeapArea* area) {
        const Cached& c = t_cached;
        if (c.area == area && c.table->m_area == area)
            return c.table->m_enabled ? c.table : nullptr;
        return Find(area);
    }
    // Stops indexing the area: its list is walked from then on.
    static void Detach(const PlHeapArea* area);

    // First block of a class, or 0.
    uint32_t Head(uint32_t cls) const { return m_head[cls]; }
    uint32_t Tail() const { return m_tail; }

    // First non-empty class at or after cls, or kClasses.
    uint32_t NextClass(uint32_t cls) const {
        if (cls >= kClasses) return kClasses;
        uint32_t word = cls / 64;
        const uint64_t bits = m_bits[word] & (~uint64_t(0) << (cls % 64));
        if (bits != 0) return word * 64 + uint32_t(__builtin_ctzll(bits));
        const uint64_t later = word + 1 < 64 ? m_summary & (~uint64_t(0) << (word + 1)) : 0;
        if (later == 0) return kClasses;
        word = uint32_t(__builtin_ctzll(later));
        return word * 64 + uint32_t(__builtin_ctzll(m_bits[word]));
    }

    // Bookkeeping of one list change: block off (of class cls) went in before
    // the block at offset before (0 at the end), or came out of the list with
    // its neighbours prev and next (offsets, 0 for none; nextCls next's class).
    void Inserted(uint32_t cls, uint32_t off, uint32_t before) {
        if (m_head[cls] == 0 || m_head[cls] == before) SetHead(cls, off);
        if (before == 0) m_tail = off;
    }
    void Removed(uint32_t cls, uint32_t off, uint32_t prev, uint32_t next, uint32_t nextCls) {
        if (m_head[cls] == off) SetHead(cls, next != 0 && nextCls == cls ? next : 0);
        if (m_tail == off) m_tail = prev;
    }
    void Clear();

    const PlHeapArea* Area() const { return m_area; }

private:
    static constexpr uint32_t kWords = (kClasses + 63) / 64;
    static_assert(kWords <= 64, "one summary word");

    struct Cached {
        const PlHeapArea* area = nullptr;
        PlHeapFreeIndex* table = nullptr;
    };
    // The last table a thread looked up (tables are never freed).
    static thread_local Cached t_cached;

    static PlHeapFreeIndex* Find(const PlHeapArea* area);

    void SetHead(uint32_t cls, uint32_t off) {
        m_head[cls] = off;
        const uint32_t word = cls / 64;
        const uint64_t bit = uint64_t(1) << (cls % 64);
        if (off != 0) {
            m_bits[word] |= bit;
            m_summary |= uint64_t(1) << word;
        } else {
            m_bits[word] &= ~bit;
            if (m_bits[word] == 0) m_summary &= ~(uint64_t(1) << word);
        }
    }

    const PlHeapArea* m_area = nullptr;
    bool m_enabled = false;
    uint32_t m_tail = 0;
    uint64_t m_summary = 0;  // a bit per non-zero word of m_bits
    uint64_t m_bits[kWords] = {};
    uint32_t m_head[kClasses] = {};
};
