/*
 * Looks a key up by linear scan or by bisection, as the table's mode word says; bisection relies
 * on ascending keys and does not check them.
 */
#include "graphics/lib/lookup/qv_lookup.h"

int32_t qvIdTableFind(const QvIdTable* table, int32_t key) {
    if (table == nullptr) return 0;
    const QvIdTableEntry* e = table->entries;
    if (table->mode == 1) {
        for (int32_t i = 0; i < table->count; ++i) {
            if (e[i].key == key) return e[i].value;
        }
        return 0;
    }
    if (table->mode != 0) return 0;
    // A count of 0 makes hi -1, so the loop is skipped.
    int32_t lo = 0, hi = table->count - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (e[mid].key == key) return e[mid].value;
        if (e[mid].key < key) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return 0;
}
