// The error buckets, the level word and the hook.
#include "graphics/objects/system/hy_error.h"

namespace {

const HyErrorEntry* g_buckets[HY_ERROR_BUCKETS] = {};
int32_t g_level = 0;
HyErrorReport g_last = {0, 0, 0};

// The mask works because the bucket count is a power of two. Codes 20 and 84 both land in bucket
// 20, so a lookup must still compare the code.
int BucketOf(int32_t code) { return int(uint32_t(code) & (HY_ERROR_BUCKETS - 1)); }

}  // namespace

void HyErrorTableInit() {
    // Emptying first lets the start-up run again without chaining an entry to itself.
    HyErrorTableClear();
    for (HyErrorEntry& e : HyErrorTable) {
        if (e.message == nullptr) break;
        const int b = BucketOf(e.code);
        e.next = g_buckets[b];
        g_buckets[b] = &e;
    }
}

void HyErrorTableClear() {
    for (const HyErrorEntry*& b : g_buckets) b = nullptr;
}

const char* HyErrorMessage(int32_t code) {
    for (const HyErrorEntry* e = g_buckets[BucketOf(code)]; e != nullptr; e = e->next) {
        if (e->code == code) return e->message;
    }
    return nullptr;
}

void HyErrorHook(int32_t level, int32_t code) {
    g_last.level = level;
    g_last.code = code;
    // The count runs on across restarts, since the table's start-up leaves it alone.
    g_last.count++;
}

int32_t HyGetErrorLevel() { return g_level; }
void HySetErrorLevel(int32_t level) { g_level = level; }

HyErrorReport HyErrorLastReport() { return g_last; }
