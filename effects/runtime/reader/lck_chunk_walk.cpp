// The runtime's chunk-file finders over the library's bounded walk.
#include "effects/runtime/reader/lck_chunk_walk.h"

#include <cstring>

#include "graphics/lib/model/qv_model_file.h"
#include "graphics/objects/chunk_file/hy_chunk_file.h"

namespace {

constexpr char kChunkWalkWho[] = "LckChunkWalk";

// A tag in file order, as the library's walk gives it.
uint32_t FileTag(const char (&t)[5]) {
    uint32_t v;
    std::memcpy(&v, t, 4);
    return v;
}

bool IsChunkFile(const void* file, size_t size) {
    return file != nullptr && size >= 4 && std::memcmp(file, "QKIF", 4) == 0;
}

// Walks the file (fixed up first when asked) with a callable that answers
// false to stop: 1 when the walk ran to its end, 0 for a wrong magic, a
// refused fix-up or a walk that left the file.
template <class F>
int WalkChunks(void* file, size_t size, bool relocate, F visit) {
    if (!IsChunkFile(file, size)) return 0;
    if (relocate && LckChunkRelocate(file, size) == 0) return 0;
    return qvChunkFileWalk(
        file, size, kChunkWalkWho,
        [](const QvChunk* chunk, void* context) { return (*static_cast<F*>(context))(*chunk) ? 1 : 0; },
        &visit);
}

// One wanted tag: the first or the last chunk with it.
int FindOne(void** out, void* file, size_t size, bool relocate, const char (&tag)[5], bool first) {
    const uint32_t wanted = FileTag(tag);
    void* found = nullptr;
    bool seen = false;
    const int walked = WalkChunks(file, size, relocate, [&](const QvChunk& c) {
        if (c.tag != wanted) return true;
        found = c.data;
        seen = true;
        return !first;
    });
    if (walked && seen) *out = found;
    return walked;
}

// Two outputs: the last chunk of tagA into a, the last of tagB into b; with
// stopAtB, the first chunk of tagB ends the walk.
int FindPair(void** a, void** b, void* file, size_t size, const char (&tagA)[5],
             const char (&tagB)[5], bool stopAtB) {
    const uint32_t wantedA = FileTag(tagA), wantedB = FileTag(tagB);
    void* foundA = nullptr;
    void* foundB = nullptr;
    bool seenA = false, seenB = false;
    const int walked = WalkChunks(file, size, true, [&](const QvChunk& c) {
        if (c.tag == wantedA) {
            foundA = c.data;
            seenA = true;
        } else if (c.tag == wantedB) {
            foundB = c.data;
            seenB = true;
            return !stopAtB;
        }
        return true;
    });
    if (walked) {
        if (seenA) *a = foundA;
        if (seenB) *b = foundB;
    }
    return walked;
}

}  // namespace

int LckChunkRelocate(void* file, size_t size) {
    if (qvChunkFileIsFixedUp(file, size)) return 1;
    int32_t count = 0;
    uint8_t* first = nullptr;
    return HyChunkFileBegin(file, size, &count, &first);
}

int LckChunkFindModel(void** object, void** textureList, void* file, size_t size) {
    return FindPair(object, textureList, file, size, "QKOB", "QKTL", false);
}

int LckChunkFindMotion(void** motion, void* file, size_t size) {
    const uint32_t tags[4] = {FileTag("QKMA"), FileTag("QKMC"), FileTag("QKMM"), FileTag("QKMO")};
    void* found = nullptr;
    bool seen = false;
    const int walked = WalkChunks(file, size, true, [&](const QvChunk& c) {
        for (uint32_t t : tags) {
            if (c.tag == t) {
                found = c.data;
                seen = true;
            }
        }
        return true;
    });
    if (walked && seen) *motion = found;
    return walked;
}

int LckChunkFindMorphMotion(void** motion, void* file, size_t size) {
    return FindOne(motion, file, size, true, "QKMM", false);
}

int LckChunkFindMaterialMotion(void** motion, void* file, size_t size) {
    if (motion == nullptr) return 0;
    *motion = nullptr;
    return FindOne(motion, file, size, true, "QKMA", true);
}

int LckChunkFindMaterial(void** material, void* file, size_t size) {
    return FindOne(material, file, size, true, "QKMT", false);
}

int LckChunkFindNodeNames(void** names, void* file, size_t size) {
    if (names == nullptr) return 0;
    *names = nullptr;
    return FindOne(names, file, size, true, "QKQV", true);
}

int LckChunkFindLight(void** light, void* file, size_t size) {
    return FindOne(light, file, size, true, "QKLI", true);
}

int LckChunkFindLightAndMotion(void** light, void** motion, void* file, size_t size) {
    return FindPair(light, motion, file, size, "QKLI", "QKML", true);
}

int LckChunkFindCamera(void** camera, void* file, size_t size) {
    return FindOne(camera, file, size, true, "QKCA", true);
}

int LckChunkFindCameraAndMotion(void** camera, void** motion, void* file, size_t size) {
    return FindPair(camera, motion, file, size, "QKCA", "QKMC", true);
}

int LckChunkFindMaterialNoReloc(void** material, void* file, size_t size) {
    return FindOne(material, file, size, false, "QKMT", false);
}

int LckChunkFindNodeNamesNoReloc(void** names, void* file, size_t size) {
    if (names == nullptr) return 0;
    *names = nullptr;
    return FindOne(names, file, size, false, "QKQV", true);
}

uint32_t LckChunkMainTag(const void* file, size_t size) {
    const uint32_t objectTag = FileTag("QKOB");
    uint32_t last = 0;
    int32_t visited = 0;
    bool hasObject = false;
    // The walk only reads.
    const int walked = WalkChunks(const_cast<void*>(file), size, false, [&](const QvChunk& c) {
        last = c.tag;
        hasObject = hasObject || c.tag == objectTag;
        ++visited;
        return true;
    });
    if (!walked || visited == 0) return 0;
    const uint32_t tag = visited > 1 && hasObject ? objectTag : last;
    // File order to first character most significant.
    return (tag & 0xFFu) << 24 | (tag & 0xFF00u) << 8 | (tag >> 8 & 0xFF00u) | tag >> 24;
}
