// Listener links.
#include "game/collision/listener/listener_link.h"

#include "game/collision/listener/listener_table.h"

// Ties a listener to the one table it remembers: Attach and Detach only change that pointer, while
// destruction first has the table free the link's entries.
CListenerLink::~CListenerLink() { DestructBase(); }

void CListenerLink::DestructBase() {
    if (m_Table != nullptr) m_Table->Forget(this);
    m_Table = nullptr;
}

void* CListenerLink::Notify(int32_t, int32_t) { return nullptr; }

ListenerTable* CListenerLink::Attach(ListenerTable* table) {
    m_Table = table;
    return table;
}

CListenerLink* CListenerLink::Detach() {
    m_Table = nullptr;
    return this;
}
