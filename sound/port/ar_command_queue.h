// The host command queue: a ring of 64-byte packets with a fixed capacity.
// Command -1 marks an empty (or disabled) packet.
#pragma once

#include <cstdint>

struct ArCommandPacket {
    int16_t command = -1;
    uint8_t value = 0;
    uint8_t size = 0;
    uint8_t data[60] = {};
};
static_assert(sizeof(ArCommandPacket) == 64);

class ArCommandQueue {
public:
    // Prints "[Ar] Error: Cannot allocate command queue. ( Host Command )"
    // and stays unusable when the entries cannot be allocated.
    explicit ArCommandQueue(uint16_t capacity);
    ~ArCommandQueue();
    ArCommandQueue(const ArCommandQueue&) = delete;
    ArCommandQueue& operator=(const ArCommandQueue&) = delete;

    bool IsUsable() const { return m_entries != nullptr; }
    // Copies up to 60 bytes of data; false when full or unusable.
    bool Push(int16_t command, uint8_t value, uint8_t size, const void* data);
    bool PushPacket(const ArCommandPacket& packet);
    // The oldest packet, cleared and marked empty in the ring; an empty queue
    // yields an all-zero packet.
    ArCommandPacket Pop();
    void Reset();

    uint16_t Count() const { return m_count; }
    uint16_t Capacity() const { return m_capacity; }

private:
    struct Entry {
        ArCommandPacket packet;
        uint16_t next;
    };

    Entry* m_entries = nullptr;
    uint16_t m_count = 0;
    uint16_t m_read = 0;
    uint16_t m_write = 0;
    uint16_t m_capacity = 0;
};
