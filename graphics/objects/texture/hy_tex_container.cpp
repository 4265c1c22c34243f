// Texture container chunks, read against the bytes the caller holds.
#include "graphics/objects/texture/hy_tex_container.h"

#include <cstring>

#include "graphics/lib/debug/qv_error.h"

namespace {

// Finds DDS images and tables inside little-endian tagged chunks by pointer arithmetic alone.
// HyTexTagIs is the test the lookups build on, ChunkExtent tells whether a whole chunk fits, and
// HyTexFindImageChunk walks from chunk to chunk through HyTexNextChunk. Nothing is copied, so
// returned pointers lie in the caller's buffer and last only as long as it does.
constexpr int32_t kQvErrBadTextureData = 8;

uint32_t ContainerRead32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Bytes from the chunk's start to its end (8 + size), or 0 when it does not fit.
uint32_t ChunkExtent(const uint8_t* p, uint32_t size) {
    if (size < 8) return 0;
    // Added in 64 bits because a large size would wrap: 0xFFFFFFFC + 8 would become 4 and seem to
    // fit.
    const uint64_t extent = 8 + uint64_t(ContainerRead32(p + 4));
    return extent <= size ? uint32_t(extent) : 0;
}

}  // namespace

bool HyTexTagIs(const void* chunk, uint32_t size, const char tag[5]) {
    return chunk != nullptr && size >= 4 && std::memcmp(chunk, tag, 4) == 0;
}

const uint8_t* HyTexFindDds(const void* chunk, uint32_t size, uint32_t* imageSize) {
    const uint8_t* p = static_cast<const uint8_t*>(chunk);
    const uint8_t* image = nullptr;
    uint32_t bytes = 0;
    if (HyTexTagIs(p, size, "DDS ")) {
        image = p;
        bytes = size;
    } else if (HyTexTagIs(p, size, "DSCK") || HyTexTagIs(p, size, "PVRT")) {
        // With size 100 the extent is 108, which leaves 92 image bytes in a DSCK chunk and 100 in
        // a PVRT chunk.
        const uint32_t skip = p[0] == 'D' ? 16 : 8;
        const uint32_t extent = ChunkExtent(p, size);
        // A chunk that does not fit has extent 0, below either skip, so image stays null and the
        // error is reported.
        if (extent >= skip) {
            image = p + skip;
            bytes = extent - skip;
        }
    }
    if (image == nullptr) {
        qvReportError(3, kQvErrBadTextureData);
        return nullptr;
    }
    if (imageSize != nullptr) *imageSize = bytes;
    return image;
}

const uint8_t* HyTexNextChunk(const void* chunk, uint32_t size, uint32_t* restSize) {
    const uint8_t* p = static_cast<const uint8_t*>(chunk);
    if (p == nullptr || size < 8) return nullptr;
    const uint64_t step = 8 + uint64_t(ContainerRead32(p + 4) & ~3u);
    // A step equal to size passes: the result then points at the end with 0 bytes left, which
    // stops the loop in HyTexFindImageChunk.
    if (step > size) return nullptr;
    *restSize = size - uint32_t(step);
    return p + step;
}

const uint8_t* HyTexFindImageChunk(const void* chunk, uint32_t size, uint32_t* chunkSize) {
    const uint8_t* p = static_cast<const uint8_t*>(chunk);
    uint32_t rest = size;
    while (p != nullptr && rest >= 8) {
        if (HyTexTagIs(p, rest, "DSCK") || HyTexTagIs(p, rest, "PVRT")) {
            const uint32_t extent = ChunkExtent(p, rest);
            if (extent == 0) return nullptr;
            if (chunkSize != nullptr) *chunkSize = extent;
            return p;
        }
        if (!HyTexTagIs(p, rest, "DDM ") && !HyTexTagIs(p, rest, "DSFN") &&
            !HyTexTagIs(p, rest, "GBIX") && !HyTexTagIs(p, rest, "PVMH")) {
            return nullptr;
        }
        // Each step is at least 8 bytes, so the walk ends even over chunks of size 0.
        p = HyTexNextChunk(p, rest, &rest);
    }
    return nullptr;
}

int32_t HyTexMultiImageCount(const void* chunk, uint32_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(chunk);
    if (p == nullptr || size < 12) return -1;
    const uint16_t raw = uint16_t(p[10] | p[11] << 8);
    // The bytes FF FF read as -1 under PVMH and as 65535 under another tag.
    return HyTexTagIs(p, size, "PVMH") ? int32_t(int16_t(raw)) : int32_t(raw);
}

bool HyTexListTable(const void* chunk, uint32_t size, uint32_t* count, const uint8_t** entries) {
    const uint8_t* p = static_cast<const uint8_t*>(chunk);
    if (!HyTexTagIs(p, size, "BTTH") || size < 12) return false;
    const uint64_t offset = ContainerRead32(p + 8);
    if (offset + 4 > size) return false;
    const uint32_t n = ContainerRead32(p + offset);
    // In 32 bits n = 0x40000000 times 4 would wrap to 0 and pass.
    if (offset + 4 + uint64_t(n) * 4 > size) return false;
    *count = n;
    *entries = p + offset + 4;
    return true;
}

// n is not checked here; it must be below the count from HyTexListTable.
uint32_t HyTexListEntry(const uint8_t* entries, uint32_t n) { return ContainerRead32(entries + 4 * n); }
