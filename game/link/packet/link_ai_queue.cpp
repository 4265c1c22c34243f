/*
 * Copies fixed-size records into and out of a ring, oldest first.
 */
#include "game/link/packet/link_ai_queue.h"

#include <cstring>

bool CLinkAiQueue::Put(const uint8_t record[kEntryBytes]) {
    // With m_read at 0, m_write at 1199 is full, as 1200 % 1200 is 0.
    if ((m_write + 1) % kEntries == m_read) return false;
    std::memcpy(&m_entries[size_t(m_write) * kEntryBytes], record, kEntryBytes);
    m_write = (m_write + 1) % kEntries;
    ++m_count;
    return true;
}

bool CLinkAiQueue::Get(uint8_t out[kEntryBytes]) {
    if (m_count == 0) return false;
    std::memcpy(out, &m_entries[size_t(m_read) * kEntryBytes], kEntryBytes);
    m_read = (m_read + 1) % kEntries;
    --m_count;
    return true;
}
