// Feeds arbitrary bytes to the chunk stream check; a stream it accepts is
// walked, handled and moved, all inside the bytes given. With the first
// byte's low bit set the rest is first made a well-formed stream (each
// header and data size cut to what is left, an end chunk appended), so that
// mutations of the chunks' contents reach the walks.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/chunk/chunk.h"
#include "framework/chunk/chunk_utility.h"
#include "framework/core/debug.h"

namespace {

int g_seen = 0;
void Count(void*, PlChunkUtility*, uintptr_t, uintptr_t) { ++g_seen; }

// Cuts every chunk's sizes to the bytes left, stops at an end chunk and
// appends one when the stream has none.
void FixUp(std::vector<uint8_t>& bytes) {
    size_t pos = 0;
    while (bytes.size() - pos >= PL_CHUNK_HEADER_SIZE) {
        uint8_t* c = bytes.data() + pos;
        if (PlChunkIsEnd(c)) {
            std::memset(c + 4, 0, 4);
            bytes.resize(pos + PL_CHUNK_HEADER_SIZE);
            return;
        }
        PlChunkHeader h = PlChunkReadHeader(c);
        const size_t left = bytes.size() - pos;
        h.headerSize = PL_CHUNK_HEADER_SIZE + h.headerSize % 32;
        if (h.headerSize > left) h.headerSize = PL_CHUNK_HEADER_SIZE;
        if (h.dataSize > left - h.headerSize) h.dataSize = uint32_t(left - h.headerSize);
        std::memcpy(c + 4, &h.dataSize, 4);
        std::memcpy(c + 8, &h.headerSize, 4);
        pos += h.headerSize + h.dataSize;
    }
    bytes.resize(pos);
    uint8_t end[PL_CHUNK_HEADER_SIZE] = {'E', 'O', 'F', 'C', 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), end, end + sizeof end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    if (size == 0) return 0;
    const bool fix = data[0] & 1;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (fix) FixUp(bytes);
    size = bytes.size();
    const uint64_t streamSize = PlChunkStreamCheck(bytes.data(), bytes.size());
    if (streamSize == 0) return 0;
    if (streamSize > size || PlChunkStreamSize(bytes.data()) != streamSize) __builtin_trap();

    uint8_t* first = bytes.data();
    const uint32_t tag = PlChunkGetTag(first);
    for (void* c = first; c != nullptr; c = PlChunkNext(c)) (void)PlChunkSize(c);
    PlChunkFindNth(first, tag, 2);
    PlChunkFind(first, PlChunkTag("EOFC"), 0);
    PlChunkFindNthWithin(first, tag, 1, uint32_t(size / 2));

    PlChunkUtility u;
    const PlChunkHandler h = {tag, Count, Count, Count, {0, 0}};
    u.Register(&h);
    u.InitializeStream(first, 0, 0);
    u.ReleaseStream(first, 0, 0);

    // Move the stream up by 8 bytes inside a larger buffer and back down.
    std::vector<uint8_t> room(size_t(streamSize) + 8);
    std::memcpy(room.data(), first, size_t(streamSize));
    u.MoveStream(room.data() + 8, room.data());
    u.MoveStream(room.data(), room.data() + 8);
    if (std::memcmp(room.data(), first, size_t(streamSize)) != 0) __builtin_trap();
    return 0;
}
