// Byte ring over a caller's buffer; a FIFO read streams a file into one.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

class PlByteRing : public PlObject {
public:
    PlByteRing(void* buffer, uint32_t size);
    ~PlByteRing() override = default;

    uint32_t GetUsed() const;
    uint32_t GetFree() const;
    // Bytes written (0 when full).
    uint32_t Write(const void* source, uint32_t count);
    // Bytes read (0 when empty).
    uint32_t Read(void* destination, uint32_t count);

    uint32_t GetSize() const { return m_size; }
    uint64_t GetTotalRead() const { return m_totalRead; }
    bool IsEmpty() const { return m_empty != 0; }

private:
    uint8_t* m_buffer;
    uint32_t m_size;
    uint32_t m_write = 0;
    uint32_t m_read = 0;
    uint32_t m_empty = 1;  // equal positions mean empty, or full when clear
    uint64_t m_totalRead = 0;
};
