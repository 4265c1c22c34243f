// Stands in for the object layer's chunk-file reader until it is built.
#include "graphics/objects/hy_chunk_file_placeholder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/address_word.h"
#include "framework/core/debug.h"

namespace {

// File header and list fields (byte offsets).
constexpr size_t kHeaderSize = 24;
// Turns the listed offset words of a loaded file image into address words, in place.
// HyRelocateData finds the first chunk and the relocation list through the header, checks their
// bounds, then has Validate check the listed words before the first write. It returns the chunk's
// data inside the same image, or null after reporting an error. As the words are overwritten, an
// image should go through it only once.
constexpr size_t kChunkOffsetAt = 12;
constexpr size_t kListOffsetAt = 20;
constexpr size_t kListCountAt = 8;
constexpr size_t kListEntriesAt = 16;
constexpr size_t kChunkDataOffsetAt = 8;

uint32_t Read32(const uint8_t* p) {
    uint32_t v;
    // The copy allows a read at any alignment and takes the bytes in the host's order.
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool Fail(const char* what) {
    PlErrorPrintf("HyRelocateData: %s", what);
    return false;
}

// Checks every word the list names before anything is written, so a bad
// image is refused whole.
bool Validate(const uint8_t* image, size_t size, uint64_t base,
              const std::vector<uint32_t>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        const uint64_t at = base + words[i];
        // The sum is done in 64 bits, so a large base and offset cannot wrap round and pass the
        // test.
        if (at + 4 > size) return Fail("listed word outside the image");
        const uint32_t offset = Read32(image + at);
        // A zero word points nowhere and skips the remaining checks.
        if (offset == 0) continue;
        const uint64_t target = base + offset;
        // A target exactly at the end of the image is accepted.
        if (target > size) return Fail("listed word points outside the image");
        if (target == at) return Fail("listed word points at itself");
        // Works because the words arrive sorted, which puts equal ones side by side. A word listed
        // twice would be relocated twice.
        if (i > 0 && words[i] == words[i - 1]) return Fail("word listed twice");
    }
    return true;
}

}  // namespace

void* HyRelocateData(void* file, size_t size) {
    uint8_t* image = static_cast<uint8_t*>(file);
    if (image == nullptr || size < kHeaderSize) {
        Fail("image too small for a header");
        return nullptr;
    }
    const uint64_t base = Read32(image + kChunkOffsetAt);
    const uint64_t list = Read32(image + kListOffsetAt);
    if (base + kChunkDataOffsetAt + 4 > size) {
        Fail("first chunk outside the image");
        return nullptr;
    }
    if (list + kListEntriesAt > size) {
        Fail("relocation list outside the image");
        return nullptr;
    }
    // Read as signed, so a count of 0xFFFFFFFF is -1 and is treated as an empty list.
    const int32_t count = int32_t(Read32(image + list + kListCountAt));
    const uint64_t entries = count > 0 ? uint64_t(count) : 0;
    // Also limits the vector below to what the image can really hold.
    if (list + kListEntriesAt + entries * 4 > size) {
        Fail("relocation list runs past the image");
        return nullptr;
    }
    const uint64_t data = base + Read32(image + base + kChunkDataOffsetAt);
    if (data > size) {
        Fail("chunk data outside the image");
        return nullptr;
    }

    std::vector<uint32_t> words(entries);
    for (uint64_t i = 0; i < entries; ++i) {
        // Drops the low two bits, so 0x1E becomes 0x1C; the final address is 4-byte aligned only
        // if the chunk itself is.
        words[i] = Read32(image + list + kListEntriesAt + i * 4) & ~3u;
    }
    // Sorts a copy, so relocation still follows the list's own order.
    std::vector<uint32_t> sorted = words;
    std::sort(sorted.begin(), sorted.end());
    if (!Validate(image, size, base, sorted)) return nullptr;

    for (uint32_t word : words) {
        PlAddrWordRelocate(reinterpret_cast<uint32_t*>(image + base + word), image + base, image,
                           image + size);
    }
    return image + data;
}
