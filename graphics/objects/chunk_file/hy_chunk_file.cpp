/*
 * Fixes up a chunk file image in place and gives access to its start. HyChunkFileBegin hands back
 * the chunk count and first chunk, HyRelocateData only the first chunk's data. Each performs the
 * fix-up itself, so one copy can go through just one of them, and their failures reach the error
 * hook under the same level and code.
 */
#include "graphics/objects/chunk_file/hy_chunk_file.h"

#include <cstring>

#include "framework/core/debug.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/objects/system/hy_error.h"

namespace {

constexpr int32_t kErrorLevel = 3;
constexpr int32_t kBadModelChunk = 62;

uint32_t Read32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

size_t HyChunkFileSize(const void* file, size_t size) { return qvModelFileLength(file, size); }

int HyChunkFileBegin(void* file, size_t size, int32_t* count, uint8_t** firstChunk) {
    *count = 0;
    *firstChunk = nullptr;
    if (!qvChunkFileFixUp(file, size, "HyChunkFileBegin")) {
        HyErrorHook(kErrorLevel, kBadModelChunk);
        return 0;
    }
    // Read only after the fix-up has accepted the file: the count sits at byte 8, the first
    // chunk's offset from the image start at byte 12.
    uint8_t* image = static_cast<uint8_t*>(file);
    *count = int32_t(Read32(image + 8));
    *firstChunk = image + Read32(image + 12);
    return 1;
}

void* HyRelocateData(void* file, size_t size) {
    static const char kWho[] = "HyRelocateData";
    // The first chunk's data offset is checked by the fix-up's walk only
    // when the count reaches it: look before anything is written.
    void* data = nullptr;
    const int walked = qvChunkFileWalk(
        file, size, kWho,
        [](const QvChunk* chunk, void* out) {
            *static_cast<void**>(out) = chunk->data;
            // Zero ends the walk, so data comes from the first chunk alone.
            return 0;
        },
        &data);
    if (!walked || data == nullptr) {
        if (walked) PlErrorPrintf("%s: no chunk data", kWho);
        HyErrorHook(kErrorLevel, kBadModelChunk);
        return nullptr;
    }
    if (!qvChunkFileFixUp(file, size, kWho)) {
        HyErrorHook(kErrorLevel, kBadModelChunk);
        return nullptr;
    }
    return data;
}
