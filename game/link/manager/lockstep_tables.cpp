// The lockstep tables: input rows (0 local, 1 remote) and the shared table,
// three entries each, an entry free while its synchronisation value is 0.
#include <cstring>

#include "game/link/manager/private_network_mgr.h"

namespace {

// Gives the first free entry, or null when all three are taken; the senders below then drop the
// record instead of overwriting one not yet read.
template <typename Entry, int32_t N>
Entry* FreeEntry(Entry (&table)[N]) {
    for (Entry& e : table)
        if (e.value == 0) return &e;
    return nullptr;
}

// A value of 0 would match a free entry, so callers must rule it out, as GetInput and GetShared
// do.
template <typename Entry, int32_t N>
Entry* EntryOf(Entry (&table)[N], int32_t value) {
    for (Entry& e : table)
        if (e.value == value) return &e;
    return nullptr;
}

}  // namespace

// Zeroed bytes are enough to free the entries, since a value of 0 marks a free one.
void CPrivateNetworkMgr::ClearTables() {
    std::memset(m_rows, 0, sizeof m_rows);
    std::memset(m_shared, 0, sizeof m_shared);
}

// Only looks: the entry stays in the table for GetInput to take.
bool CPrivateNetworkMgr::HasPeerInput(int32_t value) { return EntryOf(m_rows[1], value) != nullptr; }

void CPrivateNetworkMgr::SendInput(int32_t row, const InputFrame* frame) {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || !m->Synchronous() || frame == nullptr || row < 0 || row > 1) return;
    InputEntry* e = FreeEntry(m->m_rows[row]);
    if (e == nullptr) return;
    *e = {LINK_RECORD_INPUT, m->m_synchValue, *frame};
    // Row 0 is this cabinet's own input and also goes to the peer; row 1 is only stored.
    if (row == 0) m->Send(LINK_RECORD_INPUT, &m->m_synchValue, 1, frame, int32_t(sizeof *frame));
}

int32_t CPrivateNetworkMgr::GetInput(int32_t row, InputFrame* out) {
    CPrivateNetworkMgr* m = s_instance;
    // Nothing is handed out until a synchronisation value of the peer has come, even if the entry
    // is already there.
    if (m == nullptr || out == nullptr || row < 0 || row > 1 || m->m_peerSynchValue <= 0) return 0;
    InputEntry* e = EntryOf(m->m_rows[row], m->m_synchValue);
    if (e == nullptr || m->m_synchValue == 0) return 0;
    *out = e->frame;
    // Frees the entry, so a second call for the same row and value answers 0 and the three entries
    // can be used again.
    std::memset(static_cast<void*>(e), 0, sizeof *e);
    if (m->m_trace) m->TraceInput(row, *out);
    return 1;
}

void CPrivateNetworkMgr::SendShared(const uint8_t block[LINK_SHARED_BYTES]) {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || !m->Synchronous() || block == nullptr) return;
    SharedEntry* e = FreeEntry(m->m_shared);
    if (e == nullptr) return;
    e->type = LINK_RECORD_SHARED;
    e->value = m->m_synchValue;
    std::memcpy(e->block, block, LINK_SHARED_BYTES);
    // Either role stores its block under the current value, but only role 0 sends it.
    if (m->m_role == 0) m->Send(LINK_RECORD_SHARED, &m->m_synchValue, 1, block, LINK_SHARED_BYTES);
}

int32_t CPrivateNetworkMgr::GetShared(uint8_t out[LINK_SHARED_BYTES]) {
    CPrivateNetworkMgr* m = s_instance;
    // The test for 0 comes before the search, which would otherwise find a free entry and copy out
    // its zeroes.
    if (m == nullptr || out == nullptr || m->m_peerSynchValue <= 0 || m->m_synchValue == 0) return 0;
    SharedEntry* e = EntryOf(m->m_shared, m->m_synchValue);
    if (e == nullptr) return 0;
    std::memcpy(out, e->block, LINK_SHARED_BYTES);
    std::memset(static_cast<void*>(e), 0, sizeof *e);
    return 1;
}
