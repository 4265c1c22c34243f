// The effect runtime's readers on arbitrary bytes, up to their GL calls: the
// first byte picks a chunk-file finder on a copy, the main-chunk tag, a DDS
// check or a DDM walk with the check of every image. A refused copy keeps
// its bytes, a second finder call leaves them as they are, found data lies
// inside the copy, and every byte the uploader would hand to GL is touched.
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/runtime/reader/lck_chunk_walk.h"
#include "effects/runtime/reader/lck_dds_upload.h"
#include "framework/core/debug.h"
#include "tests/fuzz/fuzz_file_copy.h"

namespace {

volatile uint8_t g_sink;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

using Finder = int (*)(void** a, void** b, void* file, size_t size);

const Finder kFinders[] = {
    [](void** a, void** b, void* f, size_t s) { return LckChunkFindModel(a, b, f, s); },
    [](void** a, void**, void* f, size_t s) { return LckChunkFindMotion(a, f, s); },
    [](void** a, void**, void* f, size_t s) { return LckChunkFindMorphMotion(a, f, s); },
    [](void** a, void**, void* f, size_t s) { return LckChunkFindMaterialMotion(a, f, s); },
    [](void** a, void**, void* f, size_t s) { return LckChunkFindMaterial(a, f, s); },
    [](void** a, void**, void* f, size_t s) { return LckChunkFindNodeNames(a, f, s); },
    [](void** a, void**, void* f, size_t s) { return LckChunkFindLight(a, f, s); },
    [](void** a, void** b, void* f, size_t s) { return LckChunkFindLightAndMotion(a, b, f, s); },
    [](void** a, void**, void* f, size_t s) { return LckChunkFindCamera(a, f, s); },
    [](void** a, void** b, void* f, size_t s) { return LckChunkFindCameraAndMotion(a, b, f, s); },
    [](void** a, void**, void* f, size_t s) { return LckChunkFindMaterialNoReloc(a, f, s); },
    [](void** a, void**, void* f, size_t s) { return LckChunkFindNodeNamesNoReloc(a, f, s); },
};
constexpr int kFinderCount = int(sizeof kFinders / sizeof kFinders[0]);

void RunFinder(Finder find, const uint8_t* data, size_t size) {
    FuzzFileCopy copy(data, size);
    const std::vector<uint8_t> file = copy.Bytes();
    void* a = nullptr;
    void* b = nullptr;
    if (find(&a, &b, copy.bytes, copy.size) == 0) {
        Require(copy.Same(file));
        return;
    }
    Require(copy.Inside(a) && copy.Inside(b));
    const std::vector<uint8_t> walked = copy.Bytes();
    void* a2 = nullptr;
    void* b2 = nullptr;
    Require(find(&a2, &b2, copy.bytes, copy.size) == 1);
    Require(copy.Same(walked) && a2 == a && b2 == b);
}

// Every byte the uploader hands to GL: each level as GL reads it (width x
// height pixels, or the compressed level's bytes).
void TouchDds(const uint8_t* image, uint32_t size) {
    HyDdsInfo info;
    if (!LckDdsCheck(image, size, &info)) return;
    const bool compressed = info.format == 0;
    HyDdsLevel levels[LCK_DDS_MAX_LEVELS];
    const int32_t count = LckDdsUploadLevels(info, levels);
    Require(count > 0);
    for (int32_t i = 0; i < count; ++i) {
        const HyDdsLevel& level = levels[i];
        const uint64_t bytes = compressed ? level.sliceBytes
                                          : uint64_t(level.width) * uint64_t(level.height) *
                                                uint64_t(info.bitsPerPixel) / 8;
        Require(bytes > 0 && uint64_t(level.offset) + bytes <= size);
        g_sink = image[level.offset];
        g_sink = image[level.offset + bytes - 1];
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0xFFFFFFFFu) return 0;
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    const int pick = data[0] % (kFinderCount + 3);
    if (pick < kFinderCount) {
        RunFinder(kFinders[pick], rest, n);
    } else if (pick == kFinderCount) {
        FuzzFileCopy copy(rest, n);
        const std::vector<uint8_t> file = copy.Bytes();
        g_sink = uint8_t(LckChunkMainTag(copy.bytes, copy.size));
        Require(copy.Same(file));
    } else {
        // Exactly the input's bytes, so that a read past them shows.
        std::vector<uint8_t> exact(rest, rest + n);
        const uint8_t* bytes = exact.data();
        if (pick == kFinderCount + 1) {
            TouchDds(bytes, uint32_t(n));
        } else {
            const int32_t count = LckDdmWalk(
                bytes, uint32_t(n),
                [](const uint8_t* image, uint32_t imageSize, int32_t, void* context) {
                    const auto* file = static_cast<const std::vector<uint8_t>*>(context);
                    Require(image >= file->data() && image + imageSize <= file->data() + file->size());
                    TouchDds(image, imageSize);
                },
                &exact);
            Require(count == -1 || count == LckDdmCount(bytes, uint32_t(n)));
        }
    }
    return 0;
}
