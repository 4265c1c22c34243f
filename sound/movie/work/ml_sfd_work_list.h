// List operations shared by the work heap's record lists (records with next
// and prev links; the source lists also with a priority).
#pragma once

#include <cstring>

#include "framework/memory/heap.h"

// A zero-filled record from the framework heap, or null.
template <typename Entry>
Entry* MlSfdNewEntry() {
    Entry* e = static_cast<Entry*>(PlHeapAlloc(uint32_t(sizeof(Entry)), 0));
    if (e != nullptr) std::memset(static_cast<void*>(e), 0, sizeof(Entry));
    return e;
}

template <typename Entry>
void MlSfdPushFront(Entry*& head, Entry* e) {
    e->prev = nullptr;
    e->next = head;
    if (head != nullptr) head->prev = e;
    head = e;
}

// Before the first entry of larger priority: equal priorities keep the order
// of registration.
template <typename Entry>
void MlSfdInsertByPriority(Entry*& head, Entry* e) {
    Entry* after = nullptr;
    for (Entry* p = head; p != nullptr && p->priority <= e->priority; p = p->next) after = p;
    if (after == nullptr) {
        MlSfdPushFront(head, e);
        return;
    }
    e->prev = after;
    e->next = after->next;
    if (after->next != nullptr) after->next->prev = e;
    after->next = e;
}

template <typename Entry>
void MlSfdUnlink(Entry*& head, Entry* e) {
    if (e->prev != nullptr) e->prev->next = e->next;
    else head = e->next;
    if (e->next != nullptr) e->next->prev = e->prev;
    e->next = e->prev = nullptr;
}

// The found entry unlinked for a new place, or a new one (null when none can
// be had).
template <typename Entry>
Entry* MlSfdTakeEntry(Entry*& head, Entry* found) {
    if (found == nullptr) return MlSfdNewEntry<Entry>();
    MlSfdUnlink(head, found);
    return found;
}

// A source's pieces and priority, and its place in the list.
template <typename Entry>
void MlSfdPlaceSource(Entry*& head, Entry* e, uint32_t largest, uint32_t smallest, uint32_t priority) {
    e->largest = largest;
    e->smallest = smallest;
    e->priority = priority;
    MlSfdInsertByPriority(head, e);
}
