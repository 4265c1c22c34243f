/*
 * Stores packets in a ring whose entries are linked by index, so the read and write positions move
 * by following `next` instead of by arithmetic. A push fills the entry at the write index and a
 * pop empties the one at the read index. The two indices are equal both when the ring is full and
 * when it is empty, so the count alone tells these cases apart.
 */
#include "sound/port/ar_command_queue.h"

#include <algorithm>
#include <cstring>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"

ArCommandQueue::ArCommandQueue(uint16_t capacity) {
    if (capacity > 0) {
        m_entries = static_cast<Entry*>(PlHeapAlloc(uint32_t(sizeof(Entry)) * capacity, 0));
    }
    if (m_entries == nullptr) {
        PlWarningPrintf("[Ar] Error: Cannot allocate command queue. ( Host Command )\n");
        return;
    }
    // Set only once the entries exist: after a failed allocation it stays 0, and the loop in Reset
    // then touches nothing.
    m_capacity = capacity;
    for (uint16_t i = 0; i < capacity; ++i) {
        // The modulo closes the ring: with a capacity of 4 the links are 1, 2, 3, 0.
        new (&m_entries[i]) Entry{ArCommandPacket{}, uint16_t((i + 1) % capacity)};
    }
}

ArCommandQueue::~ArCommandQueue() {
    if (m_entries != nullptr) PlHeapFree(m_entries, 0);
}

bool ArCommandQueue::Push(int16_t command, uint8_t value, uint8_t size, const void* data) {
    ArCommandPacket packet;
    packet.command = command;
    packet.value = value;
    packet.size = size;
    if (data != nullptr) std::memcpy(packet.data, data, std::min<size_t>(size, sizeof(packet.data)));
    return PushPacket(packet);
}

bool ArCommandQueue::PushPacket(const ArCommandPacket& packet) {
    if (m_entries == nullptr || m_count >= m_capacity) return false;
    m_entries[m_write].packet = packet;
    m_write = m_entries[m_write].next;
    ++m_count;
    return true;
}

ArCommandPacket ArCommandQueue::Pop() {
    ArCommandPacket packet;
    packet.command = 0;
    if (m_entries == nullptr || m_count == 0) return packet;
    Entry& e = m_entries[m_read];
    packet = e.packet;
    e.packet = ArCommandPacket{};
    m_read = e.next;
    --m_count;
    return packet;
}

void ArCommandQueue::Reset() {
    // Only the packets are cleared; the links must survive, as nothing after the constructor
    // builds them again.
    for (uint16_t i = 0; i < m_capacity; ++i) m_entries[i].packet = ArCommandPacket{};
    m_count = 0;
    m_read = 0;
    m_write = 0;
}
