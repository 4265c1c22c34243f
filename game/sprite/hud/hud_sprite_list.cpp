/*
 * Keeps sprite pointers in call order in one heap array, so a whole group can be shown or hidden
 * with one call.
 */
#include "game/sprite/hud/hud_sprite_list.h"

#include "framework/memory/heap.h"
#include "framework/memory/mem_util.h"
#include "game/sprite/task/tc_spr.h"

HudSpriteList::HudSpriteList() {
    m_items = static_cast<TCSpr**>(PlHeapAlloc(uint32_t(m_capacity) * uint32_t(sizeof(TCSpr*)), 0));
    // Capacity 0 equals the count of 0, so the first Append tries the allocation again, for 32
    // entries.
    if (m_items == nullptr) m_capacity = 0;
}

HudSpriteList::~HudSpriteList() {
    if (m_items != nullptr) PlHeapFree(m_items, 0);
    m_items = nullptr;
}

void HudSpriteList::Append(TCSpr* sprite) {
    if (m_count == m_capacity) {
        // Pointer-sized entries: a 4-byte growth would overrun on 64 bits.
        const int32_t capacity = m_capacity + m_growStep;
        auto* items = static_cast<TCSpr**>(PlHeapAlloc(uint32_t(capacity) * uint32_t(sizeof(TCSpr*)), 0));
        // The old array and its count are still untouched here, so a failed growth loses only the
        // new sprite.
        if (items == nullptr) return;
        if (m_items != nullptr) {
            PlMemMove32(items, m_items, size_t(m_count) * sizeof(TCSpr*));
            PlHeapFree(m_items, 0);
        }
        m_items = items;
        m_capacity = capacity;
    }
    m_items[m_count++] = sprite;
}

// Null entries are legal, since Append stores what it gets.
void HudSpriteList::ShowAll() const {
    for (int32_t i = 0; i < m_count; ++i)
        if (m_items[i] != nullptr) m_items[i]->Show();
}

void HudSpriteList::HideAll() const {
    for (int32_t i = 0; i < m_count; ++i)
        if (m_items[i] != nullptr) m_items[i]->Hide();
}
