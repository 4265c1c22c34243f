// The runtime's chunk-file finders and main-chunk tag over writer-made files:
// which chunk each finder takes, one fix-up per file, refusals that leave the
// outputs and the bytes alone.
#include "effects/runtime/reader/lck_chunk_walk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/address_word.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/model_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds small chunk files in memory, runs the finders and the tag query on them and compares both
// the outputs and the file's bytes. Each chunk carries a marker number and an address word, so a
// returned pointer reveals which chunk was taken and whether the file was fixed up. A finder that
// relocates changes the bytes on its first call only; a refused file must stay as it was. For that
// reason the tests copy the bytes before a call and compare them afterwards.
constexpr uint32_t Tag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 |
           uint32_t(uint8_t(t[2])) << 8 | uint32_t(uint8_t(t[3]));
}

// A chunk whose data is {marker, address word of the marker}.
ChunkFileChunk Marked(const char* tag, uint32_t marker) {
    Bytes data(8, 0);
    std::memcpy(data.data(), &marker, 4);
    // The 4 is the offset of the address word within the data. It is stored as 0, the start of the
    // data, so once fixed up it has to lead to the marker.
    return ChunkFileRaw(tag, data, {4});
}

// Null reads as 0, which no chunk uses as a marker, so an output that was never written can be
// told from a real one.
uint32_t MarkerOf(const void* data) {
    if (data == nullptr) return 0;
    uint32_t v;
    std::memcpy(&v, data, 4);
    return v;
}

Bytes FileOf(const std::vector<std::pair<const char*, uint32_t>>& chunks) {
    std::vector<ChunkFileChunk> list;
    for (const auto& [tag, marker] : chunks) list.push_back(Marked(tag, marker));
    return ChunkFileWrite(list);
}

// Overwrites the chunk count in the header at byte 8 without touching the chunks, so a test can
// make the count disagree with what follows.
void SetCount(Bytes& f, int32_t count) { std::memcpy(&f[8], &count, 4); }

// Every kind of chunk the finders look for, some twice, in an order that
// tells first from last.
Bytes EveryChunk() {
    // Markers run from 1 to 20 in file order, so a marker is also the chunk's position.
    return FileOf({{"QKTL", 1}, {"QKOB", 2}, {"QKTL", 3}, {"QKOB", 4}, {"QKMA", 5},
                   {"QKMA", 6}, {"QKMM", 7}, {"QKMT", 8}, {"QKMT", 9}, {"QKQV", 10},
                   {"QKQV", 11}, {"QKLI", 12}, {"QKLI", 13}, {"QKML", 14}, {"QKLI", 15},
                   {"QKCA", 16}, {"QKCA", 17}, {"QKMC", 18}, {"QKCA", 19}, {"QKMO", 20}});
}

struct FinderCase {
    const char* name;
    bool relocates;
    // One signature for finders with one or two outputs; those with a single output ignore b,
    // which then stays null and reads as marker 0.
    int (*find)(void** a, void** b, void* file, size_t size);
    uint32_t a, b;  // markers expected in the outputs (0: none written)
};

// Where a kind occurs more than once, the expected marker tells which is taken. The model takes
// the last object and texture list (4 and 3) and the material the last of 8 and 9. Material
// motion, node names, light and camera take the first. With a motion, the light is 13, the one
// just ahead of motion 14, and neither the first, 12, nor the last, 15; the camera is likewise 17,
// ahead of 18.
const FinderCase kFinders[] = {
    {"model", true, [](void** a, void** b, void* f, size_t s) { return LckChunkFindModel(a, b, f, s); }, 4, 3},
    {"motion", true, [](void** a, void**, void* f, size_t s) { return LckChunkFindMotion(a, f, s); }, 20, 0},
    {"morph motion", true, [](void** a, void**, void* f, size_t s) { return LckChunkFindMorphMotion(a, f, s); }, 7, 0},
    {"material motion", true, [](void** a, void**, void* f, size_t s) { return LckChunkFindMaterialMotion(a, f, s); }, 5, 0},
    {"material", true, [](void** a, void**, void* f, size_t s) { return LckChunkFindMaterial(a, f, s); }, 9, 0},
    {"node names", true, [](void** a, void**, void* f, size_t s) { return LckChunkFindNodeNames(a, f, s); }, 10, 0},
    {"light", true, [](void** a, void**, void* f, size_t s) { return LckChunkFindLight(a, f, s); }, 12, 0},
    {"light and motion", true, [](void** a, void** b, void* f, size_t s) { return LckChunkFindLightAndMotion(a, b, f, s); }, 13, 14},
    {"camera", true, [](void** a, void**, void* f, size_t s) { return LckChunkFindCamera(a, f, s); }, 16, 0},
    {"camera and motion", true, [](void** a, void** b, void* f, size_t s) { return LckChunkFindCameraAndMotion(a, b, f, s); }, 17, 18},
    {"material, no fix-up", false, [](void** a, void**, void* f, size_t s) { return LckChunkFindMaterialNoReloc(a, f, s); }, 9, 0},
    {"node names, no fix-up", false, [](void** a, void**, void* f, size_t s) { return LckChunkFindNodeNamesNoReloc(a, f, s); }, 10, 0},
};

TEST(LckChunkWalk, EachFinderTakesItsFirstOrLastChunkAndFixesTheFileUpOnce) {
    for (const FinderCase& c : kFinders) {
        SCOPED_TRACE(c.name);
        Bytes file = EveryChunk();
        const Bytes original = file;
        void* a = nullptr;
        void* b = nullptr;
        ASSERT_EQ(c.find(&a, &b, file.data(), file.size()), 1);
        EXPECT_EQ(MarkerOf(a), c.a);
        EXPECT_EQ(MarkerOf(b), c.b);
        if (!c.relocates) {
            // These finders only look: every byte must be as written, address words included.
            EXPECT_EQ(file, original);
            continue;
        }
        // Fixed up: the data's address word now leads to its marker.
        ASSERT_NE(a, nullptr);
        // The address word sits 4 bytes into the chunk's data, and it pointed at the data's own
        // start.
        const uint32_t* word = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(a) + 4);
        EXPECT_EQ(PlAddrWordGet<uint8_t>(word), a);
        // A second call walks the fixed-up file as it stands.
        const Bytes fixed = file;
        void* a2 = nullptr;
        void* b2 = nullptr;
        // Fixing up the same words a second time would spoil them, so the repeat must change no
        // byte and return the same pointers.
        EXPECT_EQ(c.find(&a2, &b2, file.data(), file.size()), 1);
        EXPECT_EQ(file, fixed);
        EXPECT_EQ(a2, a);
        EXPECT_EQ(b2, b);
    }
}

TEST(LckChunkWalk, FindersLeaveOutputsAndBytesAloneForRefusedFiles) {
    DebugCapture quiet;
    // A value that is not null and is never dereferenced: any write to an output shows, even one
    // that only clears it.
    void* const sentinel = reinterpret_cast<void*>(uintptr_t(0x1000));
    struct Broken {
        const char* name;
        void (*spoil)(Bytes& f);
        // Taken off the size passed to the finder, not off the buffer, so the comparison at the
        // end still covers the whole file.
        size_t cut;  // bytes left off the end
    };
    const Broken kBroken[] = {
        {"wrong magic", [](Bytes& f) { f[0] = 'X'; }, 0},
        {"cut before the end chunk", [](Bytes&) {}, 24},
        {"fix-up mark word not 0", [](Bytes& f) { f[16] = 1; }, 0},
        // The first relocation entry (list at 24, entries from 16 in).
        {"relocated word outside", [](Bytes& f) { std::memset(&f[24 + 16], 0x7F, 4); }, 0},
    };
    for (const Broken& k : kBroken) {
        SCOPED_TRACE(k.name);
        Bytes file = FileOf({{"QKOB", 1}, {"QKTL", 2}, {"QKMT", 3}});
        k.spoil(file);
        const Bytes before = file;
        void* a = sentinel;
        void* b = sentinel;
        EXPECT_EQ(LckChunkFindModel(&a, &b, file.data(), file.size() - k.cut), 0);
        // The second finder gets the same bytes after the first has refused them; it must refuse
        // too, which it might not do if the first had left the file half fixed up.
        EXPECT_EQ(LckChunkFindMaterial(&a, file.data(), file.size() - k.cut), 0);
        EXPECT_EQ(a, sentinel);
        EXPECT_EQ(b, sentinel);
        EXPECT_EQ(file, before);
    }
}

TEST(LckChunkWalk, FirstFindersClearTheirOutputAndAMissingChunkLeavesLastOnesAlone) {
    Bytes file = FileOf({{"QKOB", 1}});
    void* const sentinel = reinterpret_cast<void*>(uintptr_t(0x1000));
    void* names = sentinel;
    void* material = sentinel;
    void* motion = sentinel;
    // A missing chunk is no failure: all three calls return 1. Finders that take the first chunk
    // set the output to null, while the material finder, which takes the last, writes only on a
    // match. Its caller has to preset the output to notice that nothing was found.
    EXPECT_EQ(LckChunkFindNodeNames(&names, file.data(), file.size()), 1);
    EXPECT_EQ(LckChunkFindMaterial(&material, file.data(), file.size()), 1);
    EXPECT_EQ(LckChunkFindMaterialMotion(&motion, file.data(), file.size()), 1);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(material, sentinel);
    EXPECT_EQ(motion, nullptr);
    // With nowhere to put the result, the call is refused with 0, although the file itself is
    // good.
    EXPECT_EQ(LckChunkFindMaterialMotion(nullptr, file.data(), file.size()), 0);
}

TEST(LckChunkWalk, MainTagIsTheOnlyChunkElseTheObjectElseTheLastCounted) {
    DebugCapture quiet;
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, uint32_t>> chunks;
        int32_t count;  // -2: as written (the end chunk counted)
        uint32_t tag;
    };
    // A count of 1 gives that chunk's tag, whatever it is. Otherwise an object within the count
    // wins, and failing that the last counted chunk. As written, the count includes the end chunk,
    // so a lone motion yields QEND. With a count of 2 the object in third place is not seen and
    // QKMT is the answer. Counts of 0 or below give 0.
    const Case kCases[] = {
        {"texture list, object, end", {{"QKTL", 1}, {"QKOB", 2}}, -2, Tag("QKOB")},
        {"motion, end", {{"QKMO", 1}}, -2, Tag("QEND")},
        {"one chunk", {{"QKMC", 1}, {"QKCA", 2}}, 1, Tag("QKMC")},
        {"camera motion counted last", {{"QKCA", 1}, {"QKMC", 2}}, 2, Tag("QKMC")},
        {"camera counted last", {{"QKMC", 1}, {"QKCA", 2}}, 2, Tag("QKCA")},
        {"object beyond the count", {{"QKMA", 1}, {"QKMT", 2}, {"QKOB", 3}}, 2, Tag("QKMT")},
        {"count 0", {{"QKOB", 1}}, 0, 0},
        {"negative count", {{"QKOB", 1}}, -1, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bytes file = FileOf(c.chunks);
        if (c.count != -2) SetCount(file, c.count);
        const Bytes before = file;
        EXPECT_EQ(LckChunkMainTag(file.data(), file.size()), c.tag);
        // Asking for the tag must not fix the file up.
        EXPECT_EQ(file, before);
    }
    Bytes file = FileOf({{"QKOB", 1}});
    file[3] = 'G';
    EXPECT_EQ(LckChunkMainTag(file.data(), file.size()), 0u);
    // Restores the magic, so that the next refusal can only come from the short size.
    file[3] = 'F';
    EXPECT_EQ(LckChunkMainTag(file.data(), 20), 0u);
}

TEST(LckChunkWalk, RelocateFixesUpOnceAndRefusesABrokenFileUnchanged) {
    DebugCapture quiet;
    Bytes file = FileOf({{"QKOB", 1}});
    const Bytes original = file;
    ASSERT_EQ(LckChunkRelocate(file.data(), file.size()), 1);
    // Shows that the first call really wrote to the file; without it, the comparison after the
    // second call would prove nothing.
    EXPECT_NE(file, original);
    const Bytes fixed = file;
    EXPECT_EQ(LckChunkRelocate(file.data(), file.size()), 1);
    EXPECT_EQ(file, fixed);

    Bytes broken = original;
    // Here the bytes are really removed, so the file ends short of what its chunks need.
    broken.resize(broken.size() - 20);
    const Bytes before = broken;
    EXPECT_EQ(LckChunkRelocate(broken.data(), broken.size()), 0);
    EXPECT_EQ(broken, before);
}

}  // namespace
