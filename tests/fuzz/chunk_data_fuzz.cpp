// Chunk data files made of arbitrary bytes: finds with buffers of every size,
// then a set and an erase. A set that reports success must be readable back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/disk/am_chunk_data.h"
#include "platform/atomic_file.h"
#include "platform/state_paths.h"
#include "tests/fuzz/fuzz_state_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStateDir();
    amChunkDataInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Input: 4-byte tag, 1-byte buffer size, 1-byte data length, then the file.
    if (size < 6) return 0;
    char tag[4];
    std::memcpy(tag, data, 4);
    uint32_t capacity = data[4];
    uint32_t length = data[5];
    const uint8_t* file = data + 6;
    size_t fileSize = size - 6;
    const char* path = "/tmp/vexaboot/fuzzchunks";
    std::string mapped = PlatformMapPath(path);
    if (!PlatformWriteFileAtomic(mapped, file, fileSize)) return 0;

    std::vector<uint8_t> buffer(capacity + 1);
    uint32_t got = capacity;
    amChunkDataGet(path, tag, buffer.data(), &got);
    if (got > capacity) std::abort();
    AmChunkDataPosition position;
    AmChunkDataBuffer probe{nullptr, 0};
    if (amChunkDataFind(path, tag, &probe, &position) != -3 && position.end > fileSize)
        std::abort();
    if (fileSize >= 4)
        amChunkDataGet(path, reinterpret_cast<const char*>(file), buffer.data(), &got);

    std::vector<uint8_t> value(length, uint8_t(length));
    if (amChunkDataSet(path, tag, value.data(), length) == 0) {
        std::vector<uint8_t> back(length + 1);
        uint32_t n = length + 1;
        if (amChunkDataGet(path, tag, back.data(), &n) != 0 || n != length ||
            (length > 0 && std::memcmp(back.data(), value.data(), length) != 0)) {
            std::abort();
        }
    }
    amChunkDataErase(path, tag);
    return 0;
}
