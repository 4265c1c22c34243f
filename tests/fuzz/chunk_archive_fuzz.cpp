// Feeds arbitrary bytes to the chunk archive and offset-list relocations:
// a bad image or list is refused without a write, an accepted one is
// relocated and un-relocated back to its bytes exactly.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/chunk/chunk_archive.h"
#include "framework/chunk/offset_list.h"
#include "framework/core/debug.h"

namespace {

void Nothing(void*, PlChunkUtility*, uintptr_t, uintptr_t) {}

void FuzzArchive(const uint8_t* data, size_t size) {
    std::vector<uint8_t> img(data, data + size);
    const std::vector<uint8_t> stored = img;
    const int checked = PlChunkArchive::Check(img.data(), img.size());
    // Taken from the input before Relocate runs, so it tells whether the bit was set already and
    // not whether the call set it; the size test keeps byte 13 in range.
    const bool flagged = size >= 14 && (img[13] & 0x01);
    const int relocated = PlChunkArchive::Relocate(img.data(), nullptr, img.size());
    if (!relocated || flagged) {
        if (img != stored) __builtin_trap();  // refused or left alone: no write
        return;
    }
    // A "PLCA" image that relocates must also have passed Check; images with another tag are
    // exempt.
    if (!checked && size >= 4 && std::memcmp(data, "PLCA", 4) == 0) __builtin_trap();
    const uint32_t lists = PlChunkArchive::GetListCount(img.data());
    // Both loops stop at 64, so huge counts in the input cannot stall a run.
    for (uint32_t i = 0; i < lists && i < 64; ++i) {
        const uint32_t n = PlChunkArchive::GetListLength(img.data(), i);
        for (uint32_t j = 0; j < n && j < 64; ++j) {
            const uint8_t* c = static_cast<uint8_t*>(PlChunkArchive::GetEntry(img.data(), i, j));
            // A null entry is allowed; any other needs its first 16 bytes inside the image.
            if (c != nullptr && (c < img.data() || c + 16 > img.data() + img.size())) {
                __builtin_trap();
            }
        }
    }
    // Besides testing the round trip, this puts the stored bytes back for the second Relocate
    // below.
    if (!PlChunkArchive::Unrelocate(img.data(), nullptr, img.size()) || img != stored) {
        __builtin_trap();
    }
    // Through the chunk handlers, nested archives included.
    PlChunkUtility u;
    u.Register(PlChunkArchiveGetHandler());
    const PlChunkHandler other = {PlChunkTag("ITEM"), Nothing, Nothing, Nothing, {0, 0}};
    u.Register(&other);
    if (PlChunkArchive::Relocate(img.data(), &u, img.size())) {
        u.ReleaseChunk(img.data(), 0, 0);
        PlChunkArchive::Unrelocate(img.data(), &u, img.size());
    }
}

void FuzzOffsetList(const uint8_t* data, size_t size) {
    if (size < 2) return;
    // The first two bytes, low byte first, give the list's length, cut to what is left. With size
    // 10, 03 00 gives a 3-byte list and a 5-byte block, while FF FF gives 8 and an empty block.
    const size_t split = std::min<size_t>(data[0] | size_t(data[1]) << 8, size - 2);
    std::vector<uint8_t> list(data + 2, data + 2 + split);
    std::vector<uint8_t> block(data + 2 + split, data + size);
    const std::vector<uint8_t> stored = block;
    if (!PlApplyOffsetList(block.data(), list.data(), block.size(), list.size())) {
        if (block != stored) __builtin_trap();
        return;
    }
    // The comparison comes second because the block matches its stored bytes only once the list is
    // unapplied.
    if (!PlUnapplyOffsetList(block.data(), list.data(), block.size(), list.size()) ||
        block != stored) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    FuzzArchive(data, size);
    FuzzOffsetList(data, size);
    return 0;
}
