// The frame-callback table: a free list and two active lists threaded
// through one fixed array of entries.
#include "graphics/objects/draw_pass/hy_frame_callback.h"

namespace {

struct Entry {
    uint16_t id;    // 1 to 32
    uint16_t list;  // 0 free, 1 or 2
    HyFrameCallback callback;
    Entry* prev;
    Entry* next;
};

struct List {
    Entry* head;
    Entry* tail;
};

Entry g_entries[HY_FRAME_CALLBACKS];
List g_lists[3];  // 0: free, 1 and 2: active

// An entry at either end has no neighbour on that side, so the list's head or tail is moved
// instead.
void Unlink(List& list, Entry* e) {
    (e->prev != nullptr ? e->prev->next : list.head) = e->next;
    (e->next != nullptr ? e->next->prev : list.tail) = e->prev;
    e->prev = e->next = nullptr;
}

void Append(List& list, Entry* e) {
    e->prev = list.tail;
    e->next = nullptr;
    (list.tail != nullptr ? list.tail->next : list.head) = e;
    list.tail = e;
}

// Takes the head of the free list, while removed entries join its tail. After Init the first two
// adds get ids 1 and 2; if 1 is then removed, ids 3 to 32 are handed out before 1 comes round
// again.
int32_t Add(uint16_t which, HyFrameCallback callback) {
    Entry* e = g_lists[0].head;
    if (e == nullptr || callback == nullptr) return 0;
    Unlink(g_lists[0], e);
    e->list = which;
    e->callback = callback;
    Append(g_lists[which], e);
    return e->id;
}

void Run(const List& list) {
    for (Entry* e = list.head; e != nullptr;) {
        // Read before the call: a callback that removes itself moves its entry to the tail of the
        // free list, where next is null, and the walk would stop early.
        Entry* next = e->next;
        e->callback();
        e = next;
    }
}

}  // namespace

void HyFrameCallbackInit() {
    HyFrameCallbackClear();
    for (int32_t i = 0; i < HY_FRAME_CALLBACKS; ++i) {
        // Ids start at 1, which leaves 0 free to mean failure and makes id - 1 the index.
        g_entries[i].id = uint16_t(i + 1);
        Append(g_lists[0], &g_entries[i]);
    }
}

void HyFrameCallbackClear() {
    for (Entry& e : g_entries) e = Entry{0, 0, nullptr, nullptr, nullptr};
    for (List& l : g_lists) l = List{nullptr, nullptr};
}

int32_t HyFrameCallbackAdd1(HyFrameCallback callback) { return Add(1, callback); }

int32_t HyFrameCallbackAdd2(HyFrameCallback callback) { return Add(2, callback); }

void HyFrameCallbackRemove(int32_t id) {
    if (id < 1 || id > HY_FRAME_CALLBACKS) return;
    Entry* e = &g_entries[id - 1];
    // Ignores a second removal of the same id, and any id once Clear has zeroed the entries.
    if (e->id != id || e->list == 0) return;
    Unlink(g_lists[e->list], e);
    e->list = 0;
    e->callback = nullptr;
    Append(g_lists[0], e);
}

void HyFrameCallbackRun1() { Run(g_lists[1]); }

void HyFrameCallbackRun2() { Run(g_lists[2]); }
