// Effect data and resource chunks ("LBDA", "LBRS") on arbitrary bytes: the
// first byte picks the reader. A refused chunk must keep every byte; an
// accepted one is walked through its accessors and unfixed again, which must
// give back the bytes as they came but for the flags.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/runtime/chunk/lck_chunk.h"
#include "framework/core/debug.h"

namespace {

volatile uint8_t g_sink;

uint32_t Word(const uint8_t* p, uint64_t at) {
    uint32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}

void Walk(bool lbda, uint8_t* chunk) {
    const uint32_t count = lbda ? LckLbdaGetCount(chunk) : LckLbrsGetCount(chunk);
    for (uint32_t i = 0; i < count && i < 4096; ++i) {
        if (lbda) {
            const uint8_t* record = static_cast<uint8_t*>(LckLbdaGetItem(chunk, i));
            g_sink = uint8_t(LckLbdaGetItemWord(chunk, i));
            if (record != nullptr) g_sink = record[3];
        } else {
            const uint8_t* record = static_cast<uint8_t*>(LckLbrsGetEntry(chunk, i));
            g_sink = uint8_t(LckLbrsGetKey(chunk, i));
            if (record != nullptr) g_sink = record[3];
        }
    }
    g_sink = uint8_t(lbda ? LckLbdaIsValid(chunk) : LckLbrsIsValid(chunk));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const bool quiet = (PlDebugSetLevel(0), true);
    (void)quiet;
    const bool lbda = (data[0] & 1) != 0;
    std::vector<uint8_t> chunk(data + 1, data + size);
    const std::vector<uint8_t> before = chunk;
    void* read = lbda ? LckReadLbda(chunk.data(), chunk.size()) : LckReadLbrs(chunk.data(), chunk.size());
    if (read == nullptr) {
        if (chunk != before) __builtin_trap();
        return 0;
    }
    if (read != chunk.data()) __builtin_trap();
    Walk(lbda, chunk.data());

    const uint8_t* c = chunk.data();
    if ((before[13] & 0x01) != 0) {  // already marked fixed up: returned as it was
        if (chunk != before) __builtin_trap();
        return 0;
    }
    const uint64_t fullSize = uint64_t(Word(c, 4)) + Word(c, 8);
    const uint64_t pof0 = Word(c, 24);
    const uint64_t listAt = pof0 + Word(c, pof0 + 8);
    if (fullSize > chunk.size() || listAt + 4 > fullSize) __builtin_trap();
    if (LckUnapplyPof0(chunk.data(), c + listAt, fullSize, fullSize - listAt) != 1) __builtin_trap();
    chunk[12] = before[12];
    chunk[13] = before[13];
    if (chunk != before) __builtin_trap();
    return 0;
}
