/*
 * Sorts a draw list in place by key, largest first, without heap memory. A quicksort splits ranges
 * around a pivot and keeps the postponed right parts on a small local stack, and short ranges are
 * finished by insertion sort. Splitting may reorder equal keys.
 */
#include "effects/runtime/emitter/lck_emitter.h"

namespace {

constexpr int32_t kInsertionSpan = 10;  // last - first: at most 11 entries
constexpr int32_t kStackSize = 32;

void InsertionSort(LckDrawListEntry* e, int32_t first, int32_t last) {
    for (int32_t i = first + 1; i <= last; ++i) {
        const LckDrawListEntry moving = e[i];
        int32_t j = i;
        // The strict comparison stops at an equal key, which keeps equal entries in order.
        while (j > first && e[j - 1].key < moving.key) {
            e[j] = e[j - 1];
            --j;
        }
        e[j] = moving;
    }
}

}  // namespace

void LckSortByKey(LckDrawListEntry* entries, int32_t count) {
    if (entries == nullptr || count < 2) return;
    struct Range {
        int32_t first, last;
    };
    Range stack[kStackSize];
    int32_t pending = 0;
    int32_t first = 0, last = count - 1;
    for (;;) {
        // A full stack also ends the splitting: the range is insertion sorted whatever its length,
        // so no push can overflow.
        if (last - first <= kInsertionSpan || pending == kStackSize) {
            InsertionSort(entries, first, last);
            if (pending == 0) return;
            --pending;
            first = stack[pending].first;
            last = stack[pending].last;
            continue;
        }
        // End keys of 8 and 2 give a pivot of 5; larger keys gather on the left.
        const float pivot = (entries[first].key + entries[last].key) * 0.5f;
        int32_t i = first, j = last;
        while (i <= j) {
            while (entries[i].key > pivot) ++i;
            while (entries[j].key < pivot) --j;
            if (i <= j) {
                const LckDrawListEntry t = entries[i];
                entries[i] = entries[j];
                entries[j] = t;
                ++i;
                --j;
            }
        }
        // Left part [first, j], right part [i, last].
        if (first < j && i < last) {
            // An entry left between j and i equals the pivot and is already in place.
            stack[pending++] = {i, last};
            last = j;
        } else if (first < j) {
            last = j;
        } else if (i < last) {
            first = i;
        } else {
            if (pending == 0) return;
            --pending;
            first = stack[pending].first;
            last = stack[pending].last;
        }
    }
}
