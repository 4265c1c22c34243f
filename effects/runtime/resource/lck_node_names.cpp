/*
 * Checks a node-name table whose links are address words into the file image, then looks names up
 * in it. The check has to pass before a lookup, because the lookup follows the entry and name
 * words without testing bounds.
 */
#include "effects/runtime/resource/lck_node_names.h"

#include <cstring>

#include "framework/core/address_word.h"

namespace {

bool NamesInside(const void* p, uint64_t bytes, const void* begin, const void* end) {
    // Comparing bytes with e - at, instead of adding bytes to at, keeps a huge size from wrapping:
    // with 12 bytes left, a size of 16 fails.
    const auto at = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(begin),
               e = reinterpret_cast<uintptr_t>(end);
    return p != nullptr && at >= b && at <= e && bytes <= e - at;
}

const LckNodeNameEntry* NameEntries(const LckNodeNames* table) {
    return PlAddrWordGet<const LckNodeNameEntry>(&table->entries);
}

const char* EntryName(const LckNodeNameEntry& entry) { return PlAddrWordGet<const char>(&entry.name); }

}  // namespace

int LckNodeNamesCheck(const LckNodeNames* table, const void* begin, const void* end,
                      int32_t nodeCount) {
    if (!NamesInside(table, sizeof(LckNodeNames), begin, end)) return 0;
    const LckNodeNameEntry* entries = NameEntries(table);
    // An empty table passes whatever its entries word holds, since a lookup reads no entry of it.
    if (table->count == 0) return 1;
    // The product is taken in 64 bits: 0x20000000 entries of 8 bytes would wrap to 0 in 32 bits
    // and pass.
    if (!NamesInside(entries, uint64_t(table->count) * sizeof(LckNodeNameEntry), begin, end)) return 0;
    for (uint32_t i = 0; i < table->count; ++i) {
        // A negative nodeCount acts as 0, so the first entry is refused.
        if (entries[i].node >= uint32_t(nodeCount < 0 ? 0 : nodeCount)) return 0;
        const char* name = EntryName(entries[i]);
        if (!NamesInside(name, 1, begin, end)) return 0;
        const size_t room = reinterpret_cast<uintptr_t>(end) - reinterpret_cast<uintptr_t>(name);
        if (std::memchr(name, 0, room) == nullptr) return 0;
    }
    return 1;
}

int32_t LckNodeNamesFind(const LckNodeNames* table, const char* name) {
    if (table == nullptr || name == nullptr) return -1;
    const LckNodeNameEntry* entries = NameEntries(table);
    if (table->kind == 1) {
        // Signed bounds let high reach -1, which ends the search at once for an empty table.
        // Halving relies on entries ascending in strcmp order.
        int64_t low = 0, high = int64_t(table->count) - 1;
        while (low <= high) {
            const int64_t mid = (low + high) / 2;
            const int c = std::strcmp(name, EntryName(entries[mid]));
            if (c == 0) return int32_t(entries[mid].node);
            if (c < 0) high = mid - 1;
            else low = mid + 1;
        }
        return -1;
    }
    for (uint32_t i = 0; i < table->count; ++i) {
        if (std::strcmp(name, EntryName(entries[i])) == 0) return int32_t(entries[i].node);
    }
    return -1;
}
