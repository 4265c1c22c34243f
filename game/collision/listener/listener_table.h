// A fixed table of 16 {key, listener} entries through which an object
// announces events to the links entered in it. An entry is free when its
// listener is null; keys need not be unique and a listener may stand in
// several entries.
#pragma once

#include <cstdint>

class CListenerLink;

class ListenerTable {
public:
    static constexpr int kEntries = 16;

    struct Entry {
        int32_t key;
        CListenerLink* listener;
    };

    // All entries {0, null}.
    void Init();
    // Stores {key, listener} in the lowest free entry and answers what the
    // listener's Attach answers (the table's address); a full table changes
    // nothing and answers 16. No check for an existing entry.
    uintptr_t Register(int32_t key, CListenerLink* listener);
    // Frees every entry with the key; the listeners are not told.
    void UnregisterKey(int32_t key);
    // Frees every entry holding both the key and the listener.
    void Unregister(int32_t key, CListenerLink* listener);
    // Calls Notify(key, value) of every entry with the key, in index order.
    void Notify(int32_t key, int32_t value);
    // Detaches every listener in index order; the entries stay.
    void DetachAll();
    // Frees every entry whose listener is the link (the link's destruction).
    void Forget(const CListenerLink* listener);

    const Entry& GetEntry(int index) const { return m_Entries[index]; }

private:
    Entry m_Entries[kEntries];
};
