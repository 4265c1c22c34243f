// The object layer's chunk-file readers on arbitrary bytes: the first byte
// picks the reader, the rest is a resource's copy of a model-library chunk
// file. A refused copy must keep its bytes; a found chunk lies inside the
// copy; a second fix-up is always refused; a fixed-up copy un-relocates to
// its file bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/debug.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/objects/chunk_file/hy_chunk_file.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/fuzz/fuzz_file_copy.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    FuzzFileCopy copy(data + 1, size - 1);
    const std::vector<uint8_t> file(copy.bytes, copy.bytes + copy.size);
    // A file that carries the fix-up mark already is refused by every reader.
    const bool markedFile = qvChunkFileIsFixedUp(copy.bytes, copy.size) != 0;
    void* found[2] = {nullptr, nullptr};
    int ok = 0;
    switch (data[0] % 6) {
        case 0: {
            QvObject* model = nullptr;
            ok = HyFindModelChunks(&model, &found[1], copy.bytes, copy.size);
            found[0] = model;
            if (ok) {
                void* material = nullptr;
                Require(HyFindMaterialChunk(&material, copy.bytes, copy.size) == 1);
                Require(copy.Inside(material));
            }
            break;
        }
        case 1: ok = HyFindMotionChunk(&found[0], copy.bytes, copy.size); break;
        case 2: ok = HyFindCameraChunk(&found[0], copy.bytes, copy.size); break;
        case 3:
        case 4: {
            HyPairedHolder pair{};
            const auto reader = data[0] % 6 == 3 ? HyFindCameraMotionChunks : HyFindLightChunks;
            ok = reader(&pair, copy.bytes, copy.size);
            found[0] = pair.record;
            found[1] = pair.motion;
            break;
        }
        default: {
            found[0] = HyRelocateData(copy.bytes, copy.size);
            ok = found[0] != nullptr;
            break;
        }
    }
    Require(copy.Inside(found[0]) && copy.Inside(found[1]));
    if (markedFile) {
        Require(!ok && std::memcmp(copy.bytes, file.data(), copy.size) == 0);
        return 0;
    }
    if (!qvChunkFileIsFixedUp(copy.bytes, copy.size)) {
        // Refused before or undone after the fix-up: the bytes are the file's.
        Require(copy.Same(file));
        return 0;
    }
    const std::vector<uint8_t> fixedUp(copy.bytes, copy.bytes + copy.size);
    Require(HyRelocateData(copy.bytes, copy.size) == nullptr);
    Require(std::memcmp(copy.bytes, fixedUp.data(), copy.size) == 0);
    Require(qvModelFileUnload(copy.bytes, copy.size) == 1);
    Require(copy.Same(file));
    return 0;
}
