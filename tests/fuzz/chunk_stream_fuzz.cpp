// Feeds arbitrary bytes to the chunk stream check; a stream it accepts is
// walked, handled and moved, all inside the bytes given.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/chunk/chunk.h"
#include "framework/chunk/chunk_utility.h"
#include "framework/core/debug.h"

namespace {

int g_seen = 0;
void Count(void*, PlChunkUtility*, uintptr_t, uintptr_t) { ++g_seen; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    std::vector<uint8_t> bytes(data, data + size);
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
