/*
 * Finds the id of a name by linear scan or bisection; both go through Compare, so they agree on
 * what counts as equal.
 */
#include <cstring>

#include "graphics/lib/lookup/qv_lookup.h"

namespace {

const char* Name(const QvNameTableEntry& e) { return PlAddrWordGet<const char>(&e.name); }

int Compare(const QvNameTableEntry& e, const char* name) {
    const char* n = Name(e);
    // A name word of 0 compares as the empty string, so strcmp never gets null; in a binary-search
    // table such entries must therefore sort first.
    return std::strcmp(n != nullptr ? n : "", name);  // strcmp orders by unsigned bytes
}

}  // namespace

int32_t qvNameTableFind(const QvNameTable* table, const char* name) {
    if (table == nullptr || name == nullptr) return -1;
    const QvNameTableEntry* e = table->entries;
    if (table->mode == 0) {
        for (int32_t i = 0; i < table->count; ++i) {
            if (Compare(e[i], name) == 0) return e[i].id;
        }
        return -1;
    }
    if (table->mode != 1) return -1;
    int32_t lo = 0, hi = table->count - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int c = Compare(e[mid], name);
        if (c == 0) return e[mid].id;
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}
