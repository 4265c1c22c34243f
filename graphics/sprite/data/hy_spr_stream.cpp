/*
 * Reads blocks through a cursor that cannot pass the bytes actually held. Opening a block checks
 * its header and sets two ends: the declared content size, used by Seek and AtEnd, and the limit
 * where reads stop. The reads all go through one bounded copy, which strings use as well. The
 * buffer stream puts the same reading over memory it owns.
 */
#include "graphics/sprite/data/hy_spr_stream.h"

#include <cstring>
#include <new>

#include "framework/core/debug.h"

HySprStream::~HySprStream() = default;

bool HySprStream::ReadValues(void* dest, int32_t n, int32_t width) {
    if (n <= 0) return n == 0;
    if (!m_open || m_position >= m_limit) return false;
    // With 10 bytes left, a request for four 32-bit values wants 16, copies 10, moves to the limit
    // and answers false.
    const int64_t wanted = int64_t(n) * width;
    const int64_t left = int64_t(m_limit) - m_position;
    const int64_t copied = wanted < left ? wanted : left;
    std::memcpy(dest, m_data + m_position, size_t(copied));
    m_position += int32_t(copied);
    return copied == wanted;
}

bool HySprStream::ReadString(char** text) {
    char mark[2] = {0, 0};
    uint16_t length = 0;
    if (!Read8(mark, 2) || mark[0] != 'S' || mark[1] != '>') return false;
    if (!Read16(&length)) return false;
    if (length == 0) return true;
    delete[] *text;
    *text = new (std::nothrow) char[size_t(length) + 1]();
    if (*text == nullptr) return false;
    return Read8(*text, length);
}

bool HySprStream::GetTag(char* out, size_t outSize) const {
    const size_t length = std::strlen(m_tag);
    if (length > 4 || outSize <= length) return false;
    std::memcpy(out, m_tag, length + 1);
    return true;
}

// Comparing five characters takes in the terminator, so a longer tag with the same first four does
// not match.
bool HySprStream::TagIs(const char* tag) const { return std::strncmp(m_tag, tag, 5) == 0; }

void HySprStream::Seek(int32_t position) {
    if (position < 0) position = 0;
    m_position = position < m_size ? position : m_size;
}

bool HySprDataBlock::Open(const void* data, uint32_t size) {
    // Closed first, so a refused block does not leave an earlier one readable.
    m_open = false;
    m_data = nullptr;
    m_size = m_limit = m_position = 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size < HY_SPR_BLOCK_HEADER_SIZE) {
        PlErrorPrintf("HySprDataBlock: block of %u bytes, under its header", size);
        return false;
    }
    if (std::memcmp(bytes, "DBLK", 4) != 0) {
        PlErrorPrintf("HySprDataBlock: not a DBLK block");
        return false;
    }
    std::memcpy(m_tag, bytes + 4, 4);
    m_tag[4] = 0;
    std::memcpy(&m_headerWord, bytes + 8, 4);
    int32_t content = 0;
    std::memcpy(&content, bytes + 12, 4);
    if (content < 0 || content > HY_SPR_BLOCK_MAX_CONTENT) {
        PlErrorPrintf("HySprDataBlock: content size %d refused", content);
        return false;
    }
    const uint32_t held = size - HY_SPR_BLOCK_HEADER_SIZE;
    m_data = bytes + HY_SPR_BLOCK_HEADER_SIZE;
    m_size = content;
    // An item of 80 bytes holds 64 after the header; if 100 are declared, reads stop at 64.
    m_limit = uint32_t(content) < held ? content : int32_t(held);
    m_open = true;
    return true;
}

HySprBufferStream::HySprBufferStream(int32_t size, bool zeroFill) {
    if (size <= 0) return;
    m_buffer = zeroFill ? new (std::nothrow) uint8_t[size_t(size)]() : new (std::nothrow) uint8_t[size_t(size)];
    if (m_buffer == nullptr) return;
    m_data = m_buffer;
    m_size = m_limit = size;
    m_ownsData = true;
    m_open = true;
}

HySprBufferStream::~HySprBufferStream() { delete[] m_buffer; }
