// The bounded text log.
#include "program/shell/log_buffer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"

namespace {

constexpr size_t kWorkSize = 1024;

}  // namespace

CLogBuffer::~CLogBuffer() { Release(); }

int CLogBuffer::Allocate(uint32_t size) {
    // Runs before the size check, so Allocate(0) also frees the old buffer and answers 0.
    Release();
    if (size == 0) return 0;
    char* base = static_cast<char*>(PlHeapAlloc(size, 0));
    if (base == nullptr) return 0;
    std::memset(base, 0, size);
    m_base = m_cursor = base;
    m_capacity = size;
    return 1;
}

int CLogBuffer::Append(const char* format, ...) {
    if (m_base == nullptr || format == nullptr) return 0;
    char work[kWorkSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(work, sizeof work, format, args);
    va_end(args);
    if (n < 0) return 0;
    // Measured again because n counts the uncut text: for 1500 characters n is 1500, while work
    // holds 1023.
    const size_t length = std::strlen(work);
    // The text and its terminating zero must lie inside the buffer.
    if (size_t(m_cursor - m_base) + length >= m_capacity) return 0;
    std::memcpy(m_cursor, work, length + 1);
    // Steps over the text but not its zero, so the next text overwrites that zero and the buffer
    // stays one string. With capacity 8, "abc" then "defg" leaves the cursor at 7 and the zero in
    // the last byte; one more character is refused.
    m_cursor += length;
    return 1;
}

int CLogBuffer::Clear() {
    if (m_base == nullptr) return 0;
    std::memset(m_base, 0, m_capacity);
    m_cursor = m_base;
    return 1;
}

int CLogBuffer::Release() {
    if (m_base == nullptr) return 0;
    PlHeapFree(m_base, 0);
    // The null base makes a second Release, or the destructor after one, do nothing.
    m_base = m_cursor = nullptr;
    m_capacity = 0;
    return 1;
}

int CLogBuffer::Save(const char* path, int overwrite) const {
    if (m_base == nullptr || path == nullptr) return 0;
    FILE* file = std::fopen(path, overwrite != 0 ? "w" : "a+");
    if (file == nullptr) {
        PlDebugPrintf("log save failure");
        return 0;
    }
    const size_t length = size_t(m_cursor - m_base);
    const bool written = std::fwrite(m_base, 1, length, file) == length;
    // Closes even after a short write, and counts as part of it: buffered text may reach the disk,
    // and fail, only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        PlDebugPrintf("log save failure");
        return 0;
    }
    return 1;
}
