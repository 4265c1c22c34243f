/*
 * Keeps a FIFO of bytes in a buffer the caller owns, with positions that wrap at its end. Equal
 * positions could mean full or empty, so Write clears a shared flag and Read sets it when it
 * drains the ring.
 */
#include "framework/file/byte_ring.h"

#include <cstring>

// A null buffer gets size 0, so both loops stop before the copy and before the modulo by m_size.
PlByteRing::PlByteRing(void* buffer, uint32_t size)
    : m_buffer(static_cast<uint8_t*>(buffer)), m_size(buffer != nullptr ? size : 0) {}

uint32_t PlByteRing::GetUsed() const {
    if (m_write == m_read) return m_empty != 0 ? 0 : m_size;
    return m_write > m_read ? m_write - m_read : m_size - m_read + m_write;
}

uint32_t PlByteRing::GetFree() const { return m_size - GetUsed(); }

uint32_t PlByteRing::Write(const void* source, uint32_t count) {
    const uint8_t* from = static_cast<const uint8_t*>(source);
    uint32_t done = 0;
    // Two runs cover the wrap. With size 8, write 6 and read 2, a request for 5 copies 2 bytes,
    // then 2 more, and returns 4.
    for (int run = 0; run < 2 && done < count && GetFree() > 0; ++run) {
        const uint32_t limit = m_write < m_read ? m_read - m_write : m_size - m_write;
        const uint32_t n = count - done < limit ? count - done : limit;
        std::memcpy(m_buffer + m_write, from + done, n);
        done += n;
        m_write = (m_write + n) % m_size;
        // Written bytes make the ring non-empty; an empty write changes nothing.
        m_empty = 0;
    }
    return done;
}

uint32_t PlByteRing::Read(void* destination, uint32_t count) {
    uint8_t* to = static_cast<uint8_t*>(destination);
    uint32_t done = 0;
    for (int run = 0; run < 2 && done < count && GetUsed() > 0; ++run) {
        const uint32_t limit = m_read < m_write ? m_write - m_read : m_size - m_read;
        const uint32_t n = count - done < limit ? count - done : limit;
        std::memcpy(to + done, m_buffer + m_read, n);
        done += n;
        m_read = (m_read + n) % m_size;
        if (m_read == m_write) m_empty = 1;
    }
    m_totalRead += done;
    return done;
}
