// Chunk streams: self-describing blocks laid end to end and closed by an
// "EOFC" end chunk.
//
// Chunk header (16 bytes, little-endian): tag (four characters in reading
// order), data size, header size (at least 16: these 16 bytes plus any further
// header bytes), two 16-bit fields. The data follows the header; the next chunk
// starts at the chunk plus header size plus data size.
//
// The walks below trust the stream's sizes: run PlChunkStreamCheck once over
// outside data (a file image of known length) before walking it. The walks
// still refuse a header size below 16 with a message, so a malformed stream
// can never make them loop.
#pragma once

#include <cstddef>
#include <cstdint>

// A four-character tag as compared in code: the first character is the most
// significant byte ('EOFC' reads E, O, F, C from the chunk's first bytes).
constexpr uint32_t PlChunkTag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
           uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}

constexpr uint32_t PL_CHUNK_TAG_END = PlChunkTag("EOFC");
constexpr uint32_t PL_CHUNK_HEADER_SIZE = 16;

// The fixed part of a chunk header as stored.
struct PlChunkHeader {
    char tag[4];
    uint32_t dataSize;
    uint32_t headerSize;
    uint16_t field0;
    uint16_t field1;
};
static_assert(sizeof(PlChunkHeader) == 16);

// Reads the fixed header of a chunk (no alignment needed).
PlChunkHeader PlChunkReadHeader(const void* chunk);
// The chunk's tag as a big-endian number (comparable with PlChunkTag).
uint32_t PlChunkGetTag(const void* chunk);

// Header size plus data size (0 for null).
uint64_t PlChunkSize(const void* chunk);
// 1 for a non-null chunk tagged "EOFC".
int PlChunkIsEnd(const void* chunk);
// The next chunk; null for a null chunk, an end chunk, a malformed chunk, or
// when the next one is the end chunk.
void* PlChunkNext(const void* chunk);
// From the given chunk on, the (n+1)-th chunk with the tag (n = 0: the chunk
// itself when it matches); null when the stream ends first.
void* PlChunkFindNth(const void* chunk, uint32_t tag, uint32_t n);
// Bytes from the chunk to the end of the end chunk (0 for null or malformed).
uint64_t PlChunkStreamSize(const void* chunk);
// The first chunk with the tag, testing each chunk before stepping on; stops
// after the end chunk has been tested or once the bytes stepped reach a
// non-zero limit. The end chunk can be found by its own tag.
void* PlChunkFind(const void* stream, uint32_t tag, uint32_t limit);
// The (n+1)-th match under the rules of PlChunkFind.
void* PlChunkFindNthWithin(const void* stream, uint32_t tag, uint32_t n, uint32_t limit);
// Writes the end chunk at the address; 1, or 0 for null.
int PlChunkWriteEnd(void* address);

// Checks a stream held in `bytes` bytes: every header size at least 16, every
// chunk inside the bytes, an end chunk before they run out. Answers the
// stream's size (PlChunkStreamSize), or 0 with an error message.
uint64_t PlChunkStreamCheck(const void* stream, uint64_t bytes);
