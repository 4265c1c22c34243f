// Listener tables: straight scans of the 16 entries.
#include "game/collision/listener/listener_table.h"

#include "game/collision/listener/listener_link.h"

// Keeps the table's side of the listener links in linear scans, where a null listener marks a free
// entry. Init must run before anything else, since the entries have no initial values. Register
// also makes the listener remember the table, whereas the unregister calls and Forget clear
// entries without touching the listener.
void ListenerTable::Init() {
    for (Entry& e : m_Entries) e = {0, nullptr};
}

uintptr_t ListenerTable::Register(int32_t key, CListenerLink* listener) {
    for (Entry& e : m_Entries) {
        if (e.listener == nullptr) {
            e = {key, listener};
            return reinterpret_cast<uintptr_t>(listener->Attach(this));
        }
    }
    return kEntries;
}

void ListenerTable::UnregisterKey(int32_t key) {
    for (Entry& e : m_Entries) {
        // Free entries have key 0 too; rewriting them changes nothing.
        if (e.key == key) e = {0, nullptr};
    }
}

void ListenerTable::Unregister(int32_t key, CListenerLink* listener) {
    for (Entry& e : m_Entries) {
        if (e.key == key && e.listener == listener) e = {0, nullptr};
    }
}

void ListenerTable::Notify(int32_t key, int32_t value) {
    for (Entry& e : m_Entries) {
        if (e.listener != nullptr && e.key == key) e.listener->Notify(key, value);
    }
}

void ListenerTable::DetachAll() {
    for (Entry& e : m_Entries) {
        if (e.listener != nullptr) e.listener->Detach();
    }
}

void ListenerTable::Forget(const CListenerLink* listener) {
    for (Entry& e : m_Entries) {
        if (e.listener == listener) e = {0, nullptr};
    }
}
