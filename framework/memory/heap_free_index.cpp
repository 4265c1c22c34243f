/*
 * Maps area addresses to size-index tables under one mutex. Attach reuses the area's own table,
 * then a spare, then makes a new one up to the limit; Find remembers its hit for the calling
 * thread; Detach returns the table to the spares. Without a table, the allocator walks its free
 * list from the head.
 */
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

}  // namespace

thread_local PlHeapFreeIndex::Cached PlHeapFreeIndex::t_cached;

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
            // The lookup above already inserted a null entry, which Find would dereference if it
            // stayed.
            r.byArea.erase(area);
            return nullptr;
        }
    }
    // An area formatted again at the same address keeps its table, whose old offsets must go.
    slot->Clear();
    slot->m_area = area;
    slot->m_enabled = true;
    return slot;
}

PlHeapFreeIndex* PlHeapFreeIndex::Find(const PlHeapArea* area) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto it = r.byArea.find(area);
    if (it == r.byArea.end()) return nullptr;
    // Only hits are remembered, so an area without a table takes the lock on every Find.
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

void PlHeapFreeIndex::Clear() {
    m_tail = 0;
    m_summary = 0;
    for (uint64_t& w : m_bits) w = 0;
    for (uint32_t& h : m_head) h = 0;
}
