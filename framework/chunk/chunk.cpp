/*
 * Reads, walks and checks chunk streams laid out in memory. The walks step by header size plus
 * data size, refuse a header size below 16 and rely on an end chunk to stop. PlChunkStreamCheck is
 * given the buffer's length and tests each chunk against it, so it has to run first on outside
 * data. PlChunkFindNth walks through PlChunkNext and does not reach the end chunk, while the
 * searches built on FindWithin test it too.
 */
#include "framework/chunk/chunk.h"

#include <cstring>

#include "framework/core/debug.h"

namespace {

const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }

// A header size below 16 would let a walk stand still or step backwards.
bool WellFormed(const void* chunk, const char* who) {
    const PlChunkHeader h = PlChunkReadHeader(chunk);
    if (h.headerSize >= PL_CHUNK_HEADER_SIZE) return true;
    PlErrorPrintf("%s: chunk %08x at %p has header size %u (below 16).", who,
                  PlChunkGetTag(chunk), chunk, h.headerSize);
    return false;
}

const void* Step(const void* chunk) { return Bytes(chunk) + PlChunkSize(chunk); }

// The (n+1)-th chunk with the tag from stream on, counting the end chunk too.
void* FindWithin(const void* stream, uint32_t tag, uint32_t n, uint32_t limit, const char* who) {
    if (stream == nullptr) return nullptr;
    const void* c = stream;
    uint64_t stepped = 0;
    for (;;) {
        // Checked before the tag, so a malformed chunk is not returned even when its tag matches.
        if (!WellFormed(c, who)) return nullptr;
        if (PlChunkGetTag(c) == tag) {
            if (n == 0) return const_cast<void*>(c);
            --n;
        }
        // Tested after the tag comparison, which is what lets a search for the end tag succeed.
        if (PlChunkIsEnd(c)) return nullptr;
        stepped += PlChunkSize(c);
        // Counts bytes stepped over: with 32-byte chunks and a limit of 64, the chunks at 0 and 32
        // are tested and the one at 64 is not.
        if (limit != 0 && stepped >= limit) return nullptr;
        c = Step(c);
    }
}

}  // namespace

PlChunkHeader PlChunkReadHeader(const void* chunk) {
    PlChunkHeader h;
    std::memcpy(&h, chunk, sizeof h);
    return h;
}

uint32_t PlChunkGetTag(const void* chunk) {
    const uint8_t* b = Bytes(chunk);
    // Built from single bytes, so the result does not depend on the host's byte order: "EOFC"
    // gives 0x454F4643.
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

uint64_t PlChunkSize(const void* chunk) {
    if (chunk == nullptr) return 0;
    const PlChunkHeader h = PlChunkReadHeader(chunk);
    // Added in 64 bits: header size 16 with data size 0xFFFFFFF0 would wrap to 0 in 32 bits, and a
    // walk would stand still.
    return uint64_t(h.headerSize) + h.dataSize;
}

int PlChunkIsEnd(const void* chunk) {
    return chunk != nullptr && PlChunkGetTag(chunk) == PL_CHUNK_TAG_END;
}

void* PlChunkNext(const void* chunk) {
    if (chunk == nullptr || PlChunkIsEnd(chunk)) return nullptr;
    if (!WellFormed(chunk, "PlChunkNext")) return nullptr;
    const void* next = Step(chunk);
    if (PlChunkIsEnd(next)) return nullptr;
    return const_cast<void*>(next);
}

void* PlChunkFindNth(const void* chunk, uint32_t tag, uint32_t n) {
    if (chunk == nullptr || PlChunkIsEnd(chunk)) return nullptr;
    for (const void* c = chunk; c != nullptr; c = PlChunkNext(c)) {
        if (PlChunkGetTag(c) != tag) continue;
        if (n == 0) return const_cast<void*>(c);
        --n;
    }
    return nullptr;
}

uint64_t PlChunkStreamSize(const void* chunk) {
    if (chunk == nullptr) return 0;
    uint64_t total = 0;
    for (const void* c = chunk;; c = Step(c)) {
        if (!WellFormed(c, "PlChunkStreamSize")) return 0;
        // Added before the end test, so the end chunk's own size is part of the total.
        total += PlChunkSize(c);
        if (PlChunkIsEnd(c)) return total;
    }
}

void* PlChunkFind(const void* stream, uint32_t tag, uint32_t limit) {
    return FindWithin(stream, tag, 0, limit, "PlChunkFind");
}

void* PlChunkFindNthWithin(const void* stream, uint32_t tag, uint32_t n, uint32_t limit) {
    return FindWithin(stream, tag, n, limit, "PlChunkFindNthWithin");
}

int PlChunkWriteEnd(void* address) {
    if (address == nullptr) return 0;
    // An end chunk is a bare header without data, so the address needs 16 writable bytes, at any
    // alignment.
    PlChunkHeader h = {{'E', 'O', 'F', 'C'}, 0, PL_CHUNK_HEADER_SIZE, 0, 0};
    std::memcpy(address, &h, sizeof h);
    return 1;
}

uint64_t PlChunkStreamCheck(const void* stream, uint64_t bytes) {
    if (stream == nullptr) {
        PlErrorPrintf("PlChunkStreamCheck: no stream.");
        return 0;
    }
    uint64_t pos = 0;
    for (;;) {
        // pos never passes bytes, because the size test below holds each step inside the buffer;
        // the subtraction cannot wrap.
        if (bytes - pos < PL_CHUNK_HEADER_SIZE) {
            PlErrorPrintf("PlChunkStreamCheck: stream of %llu bytes ends without an end chunk.",
                          static_cast<unsigned long long>(bytes));
            return 0;
        }
        const void* c = Bytes(stream) + pos;
        if (!WellFormed(c, "PlChunkStreamCheck")) return 0;
        const uint64_t size = PlChunkSize(c);
        if (size > bytes - pos) {
            PlErrorPrintf("PlChunkStreamCheck: chunk %08x at offset %llu runs past the end of "
                          "the stream (%llu bytes).",
                          PlChunkGetTag(c), static_cast<unsigned long long>(pos),
                          static_cast<unsigned long long>(bytes));
            return 0;
        }
        pos += size;
        // Bytes after the end chunk are not examined, so the answer can be smaller than the length
        // passed in.
        if (PlChunkIsEnd(c)) return pos;
    }
}
