// An object that can stand in one listener table; it remembers the table so
// that its destruction takes it out again.
#pragma once

#include <cstdint>

class ListenerTable;

class CListenerLink {
public:
    CListenerLink() = default;
    // Frees every entry of the remembered table that holds this link.
    virtual ~CListenerLink();
    CListenerLink(const CListenerLink&) = delete;
    CListenerLink& operator=(const CListenerLink&) = delete;

    // Called by the table for an announcement; nothing here.
    virtual void* Notify(int32_t key, int32_t value);
    // Remembers the table; answers it. A second table overwrites the first.
    virtual ListenerTable* Attach(ListenerTable* table);
    // Forgets the table without touching it; answers the link.
    virtual CListenerLink* Detach();

    ListenerTable* GetTable() const { return m_Table; }

protected:
    void DestructBase();

private:
    ListenerTable* m_Table = nullptr;
};
