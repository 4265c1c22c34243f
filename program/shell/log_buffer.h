// A bounded text log: one zero-filled buffer that formatted texts are
// appended to until it is full; a text that does not fit is dropped whole.
#pragma once

#include <cstdint>

class CLogBuffer {
public:
    CLogBuffer() = default;
    ~CLogBuffer();
    CLogBuffer(const CLogBuffer&) = delete;
    CLogBuffer& operator=(const CLogBuffer&) = delete;

    // Frees an existing buffer, then allocates and zero-fills size bytes; 0
    // when the allocation fails (no buffer then), else 1.
    int Allocate(uint32_t size);
    // Formats into a 1024-byte work buffer (longer texts are cut there) and
    // appends the text with its terminating zero; 0 without a buffer or when
    // the text does not fit before the last byte of the capacity, else 1.
    int Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Zero-fills the buffer and resets the cursor; 0 without a buffer.
    int Clear();
    // Frees the buffer; 0 without one.
    int Release();
    // Writes the text (overwrite: "w", else "a+"); "log save failure" and 0
    // when the file cannot be opened (or written), else 1. 0 without a buffer.
    int Save(const char* path, int overwrite) const;

    const char* GetText() const { return m_base; }
    uint32_t GetLength() const { return uint32_t(m_cursor - m_base); }
    uint32_t GetCapacity() const { return m_capacity; }

private:
    char* m_base = nullptr;
    char* m_cursor = nullptr;
    uint32_t m_capacity = 0;
};
