#include "framework/memory/heap_free_index.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Tables are never freed, so a pointer cached by a thread stays valid; a table
// given up by one area is handed to the next one attached.
constexpr size_t kMaxTables = 1024;

struct Registry {
    std::mutex lock;
    std::unordered_map<const PlHeapArea*, PlHeapFreeIndex*> byArea;
    std::vector<PlHeapFreeIndex*> spare;
    size_t made = 0;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

struct CachedTable {
    const PlHeapArea* area = nullptr;
    PlHeapFreeIndex* table = nullptr;
};
thread_local CachedTable t_cached;

}  // namespace

PlHeapFreeIndex* PlHeapFreeIndex::Attach(PlHeapArea* area) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    PlHeapFreeIndex*& slot = r.byArea[area];
    if (slot == nullptr) {
        if (!r.spare.empty()) {
            slot = r.spare.back();
            r.spare.pop_back();
        } else if (r.made < kMaxTables) {
            slot = new PlHeapFreeIndex;
            r.made++;
        } else {
            r.byArea.erase(area);
            return nullptr;
        }
    }
    slot->Clear();
    slot->m_area = area;
    slot->m_enabled = true;
    return slot;
}

PlHeapFreeIndex* PlHeapFreeIndex::Of(const PlHeapArea* area) {
    if (t_cached.area == area && t_cached.table->m_area == area) {
        return t_cached.table->m_enabled ? t_cached.table : nullptr;
    }
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto it = r.byArea.find(area);
    if (it == r.byArea.end()) return nullptr;
    t_cached = {area, it->second};
    return it->second->m_enabled ? it->second : nullptr;
}

void PlHeapFreeIndex::Detach(const PlHeapArea* area) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto it = r.byArea.find(area);
    if (it == r.byArea.end()) return;
    it->second->m_enabled = false;
    it->second->m_area = nullptr;
    r.spare.push_back(it->second);
    r.byArea.erase(it);
}

uint32_t PlHeapFreeIndex::NextClass(uint32_t cls) const {
    if (cls >= kClasses) return kClasses;
    uint32_t word = cls / 64;
    const uint64_t bits = m_bits[word] & (~uint64_t(0) << (cls % 64));
    if (bits != 0) return word * 64 + uint32_t(__builtin_ctzll(bits));
    const uint64_t later = word + 1 < 64 ? m_summary & (~uint64_t(0) << (word + 1)) : 0;
    if (later == 0) return kClasses;
    word = uint32_t(__builtin_ctzll(later));
    return word * 64 + uint32_t(__builtin_ctzll(m_bits[word]));
}

void PlHeapFreeIndex::SetHead(uint32_t cls, uint32_t off) {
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

void PlHeapFreeIndex::Inserted(uint32_t cls, uint32_t off, uint32_t before) {
    if (m_head[cls] == 0 || m_head[cls] == before) SetHead(cls, off);
    if (before == 0) m_tail = off;
}

void PlHeapFreeIndex::Removed(uint32_t cls, uint32_t off, uint32_t prev, uint32_t next,
                              uint32_t nextCls) {
    if (m_head[cls] == off) SetHead(cls, next != 0 && nextCls == cls ? next : 0);
    if (m_tail == off) m_tail = prev;
}

void PlHeapFreeIndex::Clear() {
    m_tail = 0;
    m_summary = 0;
    for (uint64_t& w : m_bits) w = 0;
    for (uint32_t& h : m_head) h = 0;
}
