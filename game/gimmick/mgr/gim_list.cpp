// The gimmick manager's lists.
#include "game/gimmick/mgr/gim_list.h"

#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "framework/memory/mem_util.h"

namespace {

// Stores gimmick pointers in registration order in one heap array. Append enlarges the array when
// it is full, and the removals close the gap so the order survives. Only the array belongs to the
// list: removing an entry or destroying the list leaves the gimmicks alone.
constexpr uint32_t kGimListHeapTag = 0x47494D4C;  // "GIML"

CGimBase** GimListAlloc(int32_t entries) {
    return static_cast<CGimBase**>(PlHeapAlloc(uint32_t(entries) * sizeof(CGimBase*), kGimListHeapTag));
}

}  // namespace

CGimList::CGimList() {
    m_items = GimListAlloc(kStep);
    // If the allocation fails, count and capacity are both 0, so the next Append sees a full list
    // and tries again.
    m_capacity = m_items != nullptr ? kStep : 0;
}

CGimList::~CGimList() {
    if (m_items != nullptr) PlHeapFree(m_items, kGimListHeapTag);
}

bool CGimList::Append(CGimBase* gimmick) {
    if (m_count == m_capacity) {
        // The old array stays in place until the new one exists, so a failure loses nothing. With
        // 32 of 32 used, the new array holds 64.
        CGimBase** grown = GimListAlloc(m_capacity + m_step);
        if (grown == nullptr) {
            PlErrorPrintf("[GimMgr] cannot grow a gimmick list beyond %d entries; not registered", m_capacity);
            return false;
        }
        if (m_count > 0) PlMemMove32(grown, m_items, size_t(m_count) * sizeof(CGimBase*));
        if (m_items != nullptr) PlHeapFree(m_items, kGimListHeapTag);
        m_items = grown;
        m_capacity += m_step;
    }
    m_items[m_count++] = gimmick;
    return true;
}

void CGimList::RemoveAt(int32_t i) {
    if (i < 0 || i >= m_count) return;
    for (int32_t j = i; j + 1 < m_count; ++j) m_items[j] = m_items[j + 1];
    --m_count;
}

bool CGimList::Remove(const CGimBase* gimmick) {
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_items[i] != gimmick) continue;
        RemoveAt(i);
        return true;
    }
    return false;
}
