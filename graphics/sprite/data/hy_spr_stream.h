// Bounded reading of 2-D animation blocks: the stream primitives, the block
// opened on a "DBLK" header and a stream over a buffer of its own.
#pragma once

#include <cstddef>
#include <cstdint>

// Largest content a block may declare.
constexpr int32_t HY_SPR_BLOCK_MAX_CONTENT = 16 * 1024 * 1024;
constexpr uint32_t HY_SPR_BLOCK_HEADER_SIZE = 16;

class HySprStream {
public:
    HySprStream() = default;
    virtual ~HySprStream();
    HySprStream(const HySprStream&) = delete;
    HySprStream& operator=(const HySprStream&) = delete;

    // n values of 1, 2, 4 or 8 bytes: copies what is left up to n values,
    // advances by that much; true only when all n were copied. A closed or
    // exhausted stream reads nothing and answers true only for n = 0.
    bool Read8(void* dest, int32_t n = 1) { return ReadValues(dest, n, 1); }
    bool Read16(void* dest, int32_t n = 1) { return ReadValues(dest, n, 2); }
    bool Read32(void* dest, int32_t n = 1) { return ReadValues(dest, n, 4); }
    bool Read64(void* dest, int32_t n = 1) { return ReadValues(dest, n, 8); }
    // 'S', '>', a u16 length and the characters. Length 0 leaves *text as it
    // was; otherwise *text gets a new terminated buffer, which stays there
    // (for its owner to free) even when the characters fall short.
    bool ReadString(char** text);
    // Copies the content tag; false when it is longer than four characters.
    bool GetTag(char* out, size_t outSize) const;
    bool TagIs(const char* tag) const;

    bool IsOpen() const { return m_open; }
    bool AtEnd() const { return m_position >= m_size; }
    void Seek(int32_t position);
    int32_t Tell() const { return m_position; }
    const uint8_t* GetData() const { return m_data; }
    // Bytes the reads may still take.
    int32_t Left() const { return m_open && m_limit > m_position ? m_limit - m_position : 0; }
    uint32_t GetHeaderWord() const { return m_headerWord; }

protected:
    bool ReadValues(void* dest, int32_t n, int32_t width);

    char m_tag[5] = {0, 0, 0, 0, 0};
    uint32_t m_headerWord = 0;
    const uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_limit = 0;
    int32_t m_position = 0;
    bool m_ownsData = false;
    bool m_open = false;
};

// A block: "DBLK", the content tag, a kept word, the s32 content size, then
// the content.
class HySprDataBlock : public HySprStream {
public:
    // Opens the block at data whose item holds size bytes: refused under 16
    // bytes, for another magic, a negative content size or one above 16 MiB.
    // Reads stop at the smaller of the content size and the item's bytes.
    bool Open(const void* data, uint32_t size);
};

// A stream over a buffer it allocates (zero-filled on request) and frees.
class HySprBufferStream : public HySprStream {
public:
    HySprBufferStream(int32_t size, bool zeroFill);
    ~HySprBufferStream() override;
    uint8_t* GetBuffer() { return m_buffer; }

private:
    uint8_t* m_buffer = nullptr;
};
