/*
 * Builds small chunk files in memory, changes single words in them and checks what the Hy readers
 * find, refuse and alter. The helpers at the top make one chunk each; File writes them out and
 * keeps where each chunk's data begins, so tests can patch by offset and compare returned pointers
 * with At. Readers fix up address words inside the buffer they are given, and a second fix-up is
 * refused until the copy is unloaded, so the table tests build a new File for each case.
 */
#include "graphics/objects/chunk_file/hy_chunk_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/address_word.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/chunk_file_chunks.h"

namespace {

// A motion whose start frame tells it apart, with one keyed channel so that
// its channel and key arrays are listed words.
ChunkFileChunk Motion(const char* tag, float start) {
    // The builder gets QV_MOTION_NODE whatever the tag, so the camera, light and material motions
    // in these tests differ from a node motion by their chunk tag alone.
    MotionBuilder b(QV_MOTION_NODE, start, start + 10);
    const std::vector<float> keys = {0, 1, 2, 3};
    b.Add({0, 0, 0}, keys);
    return MotionWriteChunk(tag, b);
}

ChunkFileChunk Camera(float fovTag) {
    QvCameraData d{};
    d.aspect = fovTag;
    return CameraWriteChunk(0, d);
}

ChunkFileChunk Light(float tag) {
    QvLightData d{};
    std::memcpy(reinterpret_cast<uint8_t*>(&d) + 4, &tag, 4);
    return LightWriteChunk(1, d);
}

ChunkFileChunk Model() { return ModelWriteChunk(ModelDesc{}); }

// A writer-made copy with its chunks' data offsets.
struct File {
    std::vector<size_t> data;  // before bytes: the writer fills it
    std::vector<uint8_t> bytes;
    explicit File(const std::vector<ChunkFileChunk>& chunks) : bytes(ChunkFileWrite(chunks, &data)) {}
    // The pointer goes into bytes and is void once the vector reallocates; at() throws on a chunk
    // index that was not written.
    uint8_t* At(size_t i) { return bytes.data() + data.at(i); }
    void Put(size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
    uint32_t Get(size_t at) const {
        uint32_t v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    }
    // Header word 20 holds the offset of the relocation list. In that list the tests use the entry
    // count at +8 and the entries, 4 bytes each, from +16 on.
    size_t List() const { return Get(20); }
};

float StartFrame(const void* motion) { return static_cast<const QvMotion*>(motion)->start; }

TEST(HyChunkReaders, FindTheChunksTheirRulesName) {
    struct Case {
        const char* what;
        std::vector<ChunkFileChunk> chunks;
        std::function<void(File&)> patch;
        std::function<void(File&)> check;
    };
    const Case cases[] = {
        {"chunk count 0 yields nothing", {TextureListWriteChunk(2), Model()},
         [](File& f) { f.Put(8, 0); },
         [](File& f) {
             // Both outputs start as non-null junk, so the null results prove that the reader
             // clears them even though it returns 1 for a file with no chunks to visit.
             QvObject* model = reinterpret_cast<QvObject*>(1);
             void* list = &model;
             EXPECT_EQ(HyFindModelChunks(&model, &list, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(model, nullptr);
             EXPECT_EQ(list, nullptr);
         }},
        {"texture list after the model is unseen", {Model(), TextureListWriteChunk(2)}, nullptr,
         [](File& f) {
             QvObject* model;
             void* list;
             EXPECT_EQ(HyFindModelChunks(&model, &list, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(reinterpret_cast<uint8_t*>(model), f.At(0));
             EXPECT_EQ(list, nullptr);
         }},
        {"the last texture list before the model wins",
         {TextureListWriteChunk(2), TextureListWriteChunk(3), Model()}, nullptr,
         [](File& f) {
             QvObject* model;
             void* list;
             EXPECT_EQ(HyFindModelChunks(&model, &list, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(list, f.At(1));
             EXPECT_EQ(reinterpret_cast<uint8_t*>(model), f.At(2));
         }},
        {"a texture count that fills its chunk's room", {TextureListWriteChunk(1), Model()},
         [](File& f) { f.Put(f.data[0], 3); },  // the count word and 12 bytes to the next chunk
         [](File& f) {
             // Three entries need 4 + 3 * 4 = 16 bytes, exactly the room up to the next chunk
             // head; BrokenCopiesAreRefusedWhole tries a count of 4.
             QvObject* model;
             void* list;
             EXPECT_EQ(HyFindModelChunks(&model, &list, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(list, f.At(0));
             EXPECT_EQ(reinterpret_cast<uint8_t*>(model), f.At(1));
         }},
        {"node motion before material motion wins", {Motion("QKMO", 1), Motion("QKMA", 2)}, nullptr,
         [](File& f) {
             void* motion = nullptr;
             EXPECT_EQ(HyFindMotionChunk(&motion, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(motion, f.At(0));
             EXPECT_EQ(StartFrame(motion), 1.0f);
             // The channel array's word was relocated.
             EXPECT_NE(qvMotionChannels(static_cast<const QvMotion*>(motion)), nullptr);
         }},
        {"first camera record and first camera motion kept",
         {Camera(1), Motion("QKMC", 1), Camera(2), Motion("QKMC", 2)}, nullptr,
         [](File& f) {
             HyPairedHolder pair{&pair, &pair};
             EXPECT_EQ(HyFindCameraMotionChunks(&pair, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(pair.record, f.At(0));
             EXPECT_EQ(pair.motion, f.At(1));
             // The word at byte 4 of the record holds the address of the parameters after fix-up;
             // aspect 1 shows that they belong to Camera(1) and not to Camera(2).
             const auto* params =
                 PlAddrWordGet<const QvCameraData>(reinterpret_cast<const uint32_t*>(f.At(0) + 4));
             EXPECT_EQ(params->aspect, 1.0f);
         }},
        {"camera reader takes the first record", {Motion("QKMC", 1), Camera(1), Camera(2)}, nullptr,
         [](File& f) {
             void* record = nullptr;
             EXPECT_EQ(HyFindCameraChunk(&record, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(record, f.At(1));
         }},
        {"light and light motion in either order", {Motion("QKML", 3), Light(1), Light(2)}, nullptr,
         [](File& f) {
             HyPairedHolder pair{};
             EXPECT_EQ(HyFindLightChunks(&pair, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(pair.record, f.At(1));
             EXPECT_EQ(pair.motion, f.At(0));
             // The light record {type, address word of its data}, fixed up.
             const auto* words = reinterpret_cast<const uint32_t*>(f.At(1));
             EXPECT_EQ(words[0], 1u);
             EXPECT_EQ(PlAddrWordGet<const uint8_t>(&words[1]), f.At(1) + 8);
         }},
        {"a missing pair member stays null", {Light(1)}, nullptr,
         [](File& f) {
             HyPairedHolder pair{&pair, &pair};
             EXPECT_EQ(HyFindLightChunks(&pair, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(pair.record, f.At(0));
             EXPECT_EQ(pair.motion, nullptr);
         }},
        {"nothing is read past the end chunk", {Motion("QKMO", 1)},
         [](File& f) { std::memcpy(f.At(0) - 16, "QEND", 4); },
         [](File& f) {
             // The patch wrote QEND over the tag of the motion's chunk head, which lies 16 bytes
             // before its data. The reader meets the end there and returns 1 with a null motion.
             void* motion = &motion;
             EXPECT_EQ(HyFindMotionChunk(&motion, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(motion, nullptr);
         }},
        {"material reader: the last material after the model reader's fix-up",
         {ChunkFileRaw("QKMT", {1, 0, 0, 0}), Model(), ChunkFileRaw("QKMT", {2, 0, 0, 0})}, nullptr,
         [](File& f) {
             // Order matters here: the material reader returns 0 on the untouched copy and
             // succeeds once HyFindModelChunks has fixed up the same buffer. Of the two materials
             // the later one, index 2, is returned.
             void* material = &material;
             EXPECT_EQ(HyFindMaterialChunk(&material, f.bytes.data(), f.bytes.size()), 0);
             EXPECT_EQ(material, nullptr);
             QvObject* model;
             void* list;
             ASSERT_EQ(HyFindModelChunks(&model, &list, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(HyFindMaterialChunk(&material, f.bytes.data(), f.bytes.size()), 1);
             EXPECT_EQ(material, f.At(2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, because a reader's fix-up changes the bytes in place.
        File f(c.chunks);
        if (c.patch) c.patch(f);
        c.check(f);
    }
}

// Every way a copy can be refused leaves it as it was and reports the
// reader's code.
TEST(HyChunkReaders, BrokenCopiesAreRefusedWhole) {
    using Reader = std::function<int(File&)>;
    const Reader model = [](File& f) {
        QvObject* m;
        void* l;
        return HyFindModelChunks(&m, &l, f.bytes.data(), f.bytes.size());
    };
    const Reader motion = [](File& f) {
        void* m;
        return HyFindMotionChunk(&m, f.bytes.data(), f.bytes.size());
    };
    // Turns the pointer result into the 1 or 0 of the other readers, so that one table can hold
    // them all.
    const Reader relocate = [](File& f) {
        return HyRelocateData(f.bytes.data(), f.bytes.size()) != nullptr ? 1 : 0;
    };
    struct Case {
        const char* what;
        std::function<void(File&)> patch;
        Reader reader;
        int32_t code;
        const char* message;
    };
    // Offsets refer to the file built in the loop below: chunk 0 is the texture list, 1 the model,
    // 2 the motion. In a chunk head, data - 12 is the length and data - 8 the data offset. A
    // failed relocation reports 62 when called directly or through the model reader and 64 through
    // the motion reader.
    const Case cases[] = {
        {"chunk data offset outside", [](File& f) { f.Put(f.data[1] - 8, 0x7FFFFF00); }, model, 62,
         "chunk data outside the file"},
        {"chunk length runs past the copy", [](File& f) { f.Put(f.data[0] - 12, 0x7FFFFF00); },
         motion, 64, "chunk head outside the file"},
        {"relocation entry outside", [](File& f) { f.Put(f.List() + 16, 0x7FFFFFF0); }, relocate,
         62, "listed word outside the file"},
        {"listed word points outside", [](File& f) { f.Put(f.data[2] + 16, 0x7FFFFFF0); }, motion,
         64, "points outside the file"},
        {"broken motion", [](File& f) { f.Put(f.data[2] + 12, 1000); }, motion, 64,
         "channels outside the data"},
        {"negative texture count", [](File& f) { f.Put(f.data[0], 0xFFFFFFFF); }, model, 62,
         "bad texture list"},
        // The list's chunk has room for three entries after its count word.
        {"texture count one past its chunk", [](File& f) { f.Put(f.data[0], 4); }, model, 62,
         "bad texture list"},
        {"texture count of 100,000,000", [](File& f) { f.Put(f.data[0], 100000000); }, model, 62,
         "bad texture list"},
        {"broken model", [](File& f) { f.Put(f.data[1] + 40, 5); }, model, 62, nullptr},
        {"second fix-up",
         [](File& f) { ASSERT_NE(HyRelocateData(f.bytes.data(), f.bytes.size()), nullptr); }, model,
         62, "file already fixed up"},
        {"second fix-up by the motion reader",
         [](File& f) {
             // The model reader has already fixed up the copy, so the motion reader, which needs a
             // fix-up of its own, must refuse it.
             QvObject* m;
             void* l;
             ASSERT_EQ(HyFindModelChunks(&m, &l, f.bytes.data(), f.bytes.size()), 1);
         },
         motion, 64, "file already fixed up"},
        {"first chunk over the fix-up mark", [](File& f) { f.Put(12, 8); }, relocate, 62,
         "first chunk inside the file header"},
        {"file that carries the fix-up mark", [](File& f) { std::memcpy(&f.bytes[16], "QFIX", 4); },
         motion, 64, "file already fixed up"},
        {"not a chunk file", [](File& f) { f.bytes[0] = 'X'; }, relocate, 62,
         "not a model-library chunk file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        File f({TextureListWriteChunk(1), Model(), Motion("QKMO", 1)});
        c.patch(f);
        // Taken after the patch, so the comparison below shows that the refusing reader changed
        // nothing, not even words it could have fixed before it met the bad one.
        const std::vector<uint8_t> before = f.bytes;
        DebugCapture cap(1);
        // Sampled after the patch too, so the rise checked below comes from the reader and the
        // code is not left over from an earlier case.
        const uint32_t reports = HyErrorLastReport().count;
        EXPECT_EQ(c.reader(f), 0);
        EXPECT_EQ(f.bytes, before);
        EXPECT_GT(HyErrorLastReport().count, reports);
        EXPECT_EQ(HyErrorLastReport().code, c.code);
        if (c.message != nullptr) {
            EXPECT_TRUE(cap.Contains(c.message)) << cap.Text();
        }
    }
}

TEST(HyChunkReaders, EveryTruncationIsRefused) {
    const File full({Model(), Motion("QKMO", 1), Camera(1)});
    DebugCapture cap(0);
    // n runs from an empty copy to one byte short of the file. The model is the first chunk and
    // lies complete in the longer prefixes, so the result 0 shows that the whole file is required
    // before a chunk is handed out.
    for (size_t n = 0; n < full.bytes.size(); ++n) {
        // Exactly n bytes on the heap, so the sanitizer build catches a read
        // past them.
        std::vector<uint8_t> cut(full.bytes.begin(), full.bytes.begin() + n);
        QvObject* model = nullptr;
        void* list = nullptr;
        EXPECT_EQ(HyFindModelChunks(&model, &list, cut.data(), cut.size()), 0) << n;
        EXPECT_EQ(model, nullptr) << n;
    }
}

// Fix-up entries address the word at the entry rounded down to 4; the
// un-relocation of a fixed-up copy gives the file bytes back.
TEST(HyChunkReaders, FixUpRoundTripsWithLowBitsSet) {
    File f({TextureListWriteChunk(1), Model(), Motion("QKMO", 1), Camera(1), Light(1)});
    const uint32_t count = f.Get(f.List() + 8);
    ASSERT_GT(count, 2u);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = f.List() + 16 + 4 * i;
        // Entry 5, for instance, gets 5 % 4 = 1: an offset of 64 would become 65 and must still
        // address the word at 64.
        f.Put(entry, f.Get(entry) | (i % 4));
    }
    // Taken with the low bits in place, because unloading has to give back these bytes and not the
    // ones the writer produced.
    const std::vector<uint8_t> file = f.bytes;
    HyPairedHolder pair{};
    ASSERT_EQ(HyFindCameraMotionChunks(&pair, f.bytes.data(), f.bytes.size()), 1);
    ASSERT_NE(pair.record, nullptr);
    const auto* params =
        PlAddrWordGet<const uint8_t>(reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(pair.record) + 4));
    EXPECT_EQ(params, f.At(3) + 8);
    ASSERT_EQ(qvModelFileUnload(f.bytes.data(), f.bytes.size()), 1);
    EXPECT_EQ(f.bytes, file);
    // Once un-relocated, the copy can be fixed up again.
    EXPECT_NE(HyRelocateData(f.bytes.data(), f.bytes.size()), nullptr);
}

TEST(HyChunkReaders, FileSizeStopsAtTheEndChunk) {
    File f({Model(), Light(1)});
    const size_t size = f.bytes.size();
    // The 32 trailing bytes lie behind the end chunk and must not count. The resize may move the
    // buffer, so pointers are taken from f afterwards.
    f.bytes.resize(size + 32, 0xEE);
    EXPECT_EQ(HyChunkFileSize(f.bytes.data(), f.bytes.size()), size);
    int32_t count = 0;
    uint8_t* first = nullptr;
    ASSERT_EQ(HyChunkFileBegin(f.bytes.data(), f.bytes.size(), &count, &first), 1);
    // Model, light and the end chunk: the count includes the end chunk.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(first, f.At(0) - 16);
}

}  // namespace
