// Chunk archive images made by the writer, relocated and read back by the
// framework.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/chunk/chunk_archive.h"
#include "framework/core/address_word.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/chunk_archive_writer.h"
#include "tools/formats/chunk_writer.h"

namespace {

constexpr uint32_t kItem = PlChunkTag("ITEM");
constexpr uint32_t kText = PlChunkTag("TEXT");

// Reads the four bytes at offset at in the machine's own byte order. memcpy makes odd offsets
// legal; nothing checks the range, so at + 4 must not exceed the size.
uint32_t Word(const std::vector<uint8_t>& v, size_t at) {
    uint32_t w;
    std::memcpy(&w, v.data() + at, 4);
    return w;
}

// Counterpart of Word with the same range rule; MalformedImagesAreRefused uses it to damage one
// word of a good image.
void SetWord(std::vector<uint8_t>& v, size_t at, uint32_t w) { std::memcpy(v.data() + at, &w, 4); }

// Builds a complete chunk, header included, whose payload steps by 3 and wraps at 256: five bytes
// with seed 1 are 1, 4, 7, 10, 13.
std::vector<uint8_t> Chunk(uint32_t tag, size_t n, uint8_t seed) {
    std::vector<uint8_t> data(n);
    for (size_t i = 0; i < n; ++i) data[i] = uint8_t(seed + 3 * i);
    return PlMakeChunk(tag, data);
}

// Lists 0 and 2 filled (list 0 with an empty slot), list 1 empty.
std::vector<uint8_t> ThreeLists(uint32_t alignment = 4) {
    PlChunkArchiveWriter w;
    // Payloads of 5 and 1 bytes end off a 4-byte boundary, so whatever follows them has to be
    // placed by rounding up. The vectors live until after the write, which keeps the pointers
    // given to AddChunk valid.
    const std::vector<uint8_t> a = Chunk(kItem, 5, 1), b = Chunk(kText, 12, 2), c = Chunk(kItem, 1, 3);
    EXPECT_EQ(w.AddChunk(0, a.data()), 1);
    EXPECT_EQ(w.AddChunk(0, nullptr), 1);
    EXPECT_EQ(w.AddChunk(0, b.data()), 1);
    // Skipping from list 0 to list 2 creates list 1 with no entries.
    EXPECT_EQ(w.AddChunk(2, c.data()), 1);
    const uint32_t header[2] = {0x11111111, 0x22222222};
    EXPECT_EQ(w.SetHeaderData(header, 8), 1);
    EXPECT_EQ(w.SetAlignment(alignment), 1);
    return w.WriteToVector();
}

TEST(ChunkArchiveWriter, LaysOutListsEntriesAndChunks) {
    // With 16 the rounding shows: the entries end at 72, where alignment 4 would already place the
    // first chunk.
    const std::vector<uint8_t> img = ThreeLists(16);
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(PlChunkGetTag(img.data()), PL_CHUNK_ARCHIVE_TAG);
    const uint32_t h = Word(img, 8);
    EXPECT_EQ(h, 24u);
    EXPECT_EQ(Word(img, 16), 0x11111111u);
    EXPECT_EQ(Word(img, h), 3u);      // lists
    EXPECT_EQ(Word(img, h + 4), 0u);
    // The table is a count word, a zero word and one 8-byte pair per list: 24 + 8 + 3 * 8 = 56.
    const uint32_t entries = h + 8 + 3 * 8;
    EXPECT_EQ(Word(img, h + 8), entries);  // list 0: array offset, 3 entries
    EXPECT_EQ(Word(img, h + 12), 3u);
    EXPECT_EQ(Word(img, h + 16), 0u);      // list 1: (0, 0)
    EXPECT_EQ(Word(img, h + 20), 0u);
    EXPECT_EQ(Word(img, h + 24), entries + 12);
    EXPECT_EQ(Word(img, h + 28), 1u);
    // Chunks start aligned after the entries; the empty slot stays 0.
    const uint32_t first = Word(img, entries);
    EXPECT_EQ(first, 80u);  // 56 + 16 bytes of entries, rounded up to 16
    EXPECT_EQ(Word(img, entries + 4), 0u);
    // The first chunk takes 16 + 5 bytes from 80 and ends at 101, which rounds up to 112; the next
    // takes 16 + 12, ends at 140 and leaves 144 for list 2.
    EXPECT_EQ(Word(img, entries + 8), 112u);
    EXPECT_EQ(Word(img, entries + 12), 144u);
    EXPECT_EQ(PlChunkGetTag(img.data() + 112), kText);
    // D covers everything up to the end chunk, which closes the image.
    EXPECT_EQ(h + Word(img, 4) + 16, img.size());
    EXPECT_TRUE(PlChunkIsEnd(img.data() + img.size() - 16));
    EXPECT_EQ(PlChunkStreamCheck(img.data(), img.size()), img.size());
    EXPECT_EQ(PlChunkArchive::Check(img.data(), img.size()), 1);

    PlChunkArchiveWriter w;
    EXPECT_EQ(w.SetAlignment(6), 0);
    EXPECT_EQ(w.SetHeaderData(nullptr, 4), 0);
    EXPECT_TRUE(w.WriteToVector().empty());  // no lists
    std::vector<uint8_t> small(8);
    w.AddChunk(0, nullptr);
    // Eight bytes cannot hold even one chunk header; after this refusal Write has no output and
    // fails as well.
    EXPECT_EQ(w.SetOutput(small.data(), small.size()), 0);
    EXPECT_EQ(w.Write(), 0);

    // A chunk added after SetOutput must not make Write run past the buffer.
    std::vector<uint8_t> exact(w.GetSize() + 4, 0xEE);
    // The buffer is declared 4 bytes shorter than it is, so the last four 0xEE bytes act as a
    // guard.
    ASSERT_EQ(w.SetOutput(exact.data(), exact.size() - 4), 1);
    // Header and payload add 80 bytes to the size that SetOutput accepted, so Write has to compare
    // sizes again.
    const std::vector<uint8_t> big = Chunk(kItem, 64, 9);
    ASSERT_EQ(w.AddChunk(0, big.data()), 1);
    EXPECT_EQ(w.Write(), 0);
    EXPECT_EQ(Word(exact, exact.size() - 4), 0xEEEEEEEEu);
}

// Relocation rewrites the stored offsets in place and sets a flag in field0; un-relocation undoes
// both. GetEntry gives null until the flag is set, so the lookups have to come after Relocate.
TEST(ChunkArchive, RelocateAndUnrelocateRoundTripByteExact) {
    std::vector<uint8_t> img = ThreeLists();
    const std::vector<uint8_t> stored = img;
    uint8_t* base = img.data();
    EXPECT_EQ(PlChunkArchive::GetEntry(base, 0, 0), nullptr);  // not relocated yet
    ASSERT_EQ(PlChunkArchive::Relocate(base, nullptr, img.size()), 1);
    EXPECT_EQ(PlChunkReadHeader(base).field0, PL_CHUNK_ARCHIVE_RELOCATED);

    EXPECT_EQ(PlChunkArchive::GetListCount(base), 3u);
    EXPECT_EQ(PlChunkArchive::GetListLength(base, 0), 3u);
    EXPECT_EQ(PlChunkArchive::GetListLength(base, 1), 0u);
    EXPECT_EQ(PlChunkArchive::GetListLength(base, 3), 0u);
    EXPECT_EQ(PlChunkArchive::GetEntryCount(base), 4u);
    const uint32_t entries = 24 + 8 + 24;
    EXPECT_EQ(PlChunkArchive::GetEntry(base, 0, 0), base + Word(stored, entries));
    EXPECT_EQ(PlChunkArchive::GetEntry(base, 0, 1), nullptr);  // empty slot
    EXPECT_EQ(PlChunkArchive::GetEntry(base, 0, 2), base + Word(stored, entries + 8));
    EXPECT_EQ(PlChunkArchive::GetEntry(base, 2, 0), base + Word(stored, entries + 12));
    EXPECT_EQ(PlChunkArchive::GetEntry(base, 2, 1), nullptr);
    EXPECT_EQ(PlChunkArchive::GetEntry(base, 1, 0), nullptr);
    // Zero words stay zero; the others are self-relative.
    EXPECT_EQ(Word(img, 24 + 16), 0u);
    EXPECT_EQ(Word(img, entries + 4), 0u);
    // A relocated word holds the target minus the word's own offset: with alignment 4 the first
    // chunk is at 72 and its word at 56, so 16 is stored.
    EXPECT_EQ(int32_t(Word(img, entries)), int32_t(Word(stored, entries) - entries));

    const std::vector<uint8_t> relocated = img;
    // The flag stops a second pass from subtracting the positions again.
    EXPECT_EQ(PlChunkArchive::Relocate(base, nullptr), 1);  // twice: nothing changes
    EXPECT_EQ(img, relocated);
    ASSERT_EQ(PlChunkArchive::Unrelocate(base, nullptr), 1);
    EXPECT_EQ(img, stored);
    EXPECT_EQ(PlChunkArchive::Unrelocate(base, nullptr), 1);  // stored: nothing changes
    EXPECT_EQ(img, stored);

    // A moved copy relocates at its new place.
    std::vector<uint8_t> moved(img.size() + 100);
    std::memcpy(moved.data() + 100, img.data(), img.size());
    ASSERT_EQ(PlChunkArchive::Relocate(moved.data() + 100, nullptr), 1);
    EXPECT_EQ(PlChunkArchive::GetEntry(moved.data() + 100, 0, 2),
              moved.data() + 100 + Word(stored, entries + 8));

    std::vector<uint8_t> other = PlMakeChunk(kText, {1, 2, 3, 4});
    EXPECT_EQ(PlChunkArchive::Relocate(other.data(), nullptr), 0);
    EXPECT_EQ(PlChunkArchive::Unrelocate(other.data(), nullptr), 0);
    EXPECT_EQ(PlChunkArchive::Relocate(nullptr, nullptr), 0);
}

// Nested archives relocate through the chunk handler; every listed chunk's
// handlers run; the whole nest un-relocates back to its stored bytes.
int g_itemInits = 0, g_itemClears = 0, g_itemReleases = 0;

// Relocating the outer archive with a utility initializes its listed chunks. The archive handler
// relocates the inner archive with the same utility, which in turn reaches the inner items;
// release and un-relocation spread the same way.
TEST(ChunkArchive, NestedArchivesThroughTheChunkUtility) {
    const std::vector<uint8_t> inner = ThreeLists();
    PlChunkArchiveWriter w;
    const std::vector<uint8_t> item = Chunk(kItem, 7, 9);
    w.AddChunk(0, item.data());
    // The inner image without its end chunk is the PLCA chunk itself.
    w.AddChunk(1, inner.data());
    std::vector<uint8_t> img = w.WriteToVector();
    const std::vector<uint8_t> stored = img;

    PlChunkUtility u;
    // Without this handler the inner archive would pass as an unknown tag and stay in its stored
    // form.
    u.Register(PlChunkArchiveGetHandler());
    // Lambdas without captures convert to plain function pointers, so they count in globals. The
    // order is initializer, releaser, address clearer.
    const PlChunkHandler itemHandler = {
        kItem, [](void*, PlChunkUtility*, uintptr_t, uintptr_t) { ++g_itemInits; },
        [](void*, PlChunkUtility*, uintptr_t, uintptr_t) { ++g_itemReleases; },
        [](void*, PlChunkUtility*, uintptr_t, uintptr_t) { ++g_itemClears; }, {0, 0}};
    u.Register(&itemHandler);
    // gtest can repeat a test in one process, so counts left from an earlier run have to go.
    g_itemInits = g_itemClears = g_itemReleases = 0;

    ASSERT_EQ(PlChunkArchive::Relocate(img.data(), &u, img.size()), 1);
    void* nested = PlChunkArchive::GetEntry(img.data(), 1, 0);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(PlChunkReadHeader(nested).field0, PL_CHUNK_ARCHIVE_RELOCATED);
    EXPECT_EQ(PlChunkGetTag(PlChunkArchive::GetEntry(nested, 0, 2)), kText);
    EXPECT_EQ(g_itemInits, 3);  // one outer item, two inner items

    u.ReleaseChunk(img.data(), 0, 0);
    EXPECT_EQ(g_itemReleases, 3);

    ASSERT_EQ(PlChunkArchive::Unrelocate(img.data(), &u), 1);
    EXPECT_EQ(g_itemClears, 3);
    EXPECT_EQ(img, stored);
}

// Bad images are refused whole with a message: relocation writes nothing.
TEST(ChunkArchive, MalformedImagesAreRefused) {
    const std::vector<uint8_t> good = ThreeLists();
    const uint32_t h = 24, pairs = h + 8, entries = pairs + 24;
    // One word of a good image is overwritten at byte offset at; message is a part of the report
    // expected.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* message;
    };
    // Each value breaks one rule. 0x40000000 lists of 8 bytes would wrap to 0 in 32 bits; size -
    // 20 leaves 4 bytes before the end chunk, too few for a chunk header; the last two cases
    // damage the header of the first listed chunk, found through its entry.
    const Case cases[] = {
        {"header size", 8, 8, "header size 8 is below 16"},
        {"data size", 4, 0x10000, "run past the image"},
        {"list count", h, 0x40000000, "lists do not fit in the image"},
        {"entry count", pairs + 4, 0x1000000, "entries do not fit in the image"},
        {"array outside", pairs, 0x7000, "is not inside the entry block"},
        {"array unaligned", pairs, entries + 1, "is not inside the entry block"},
        {"array missing", pairs, 0, "has 3 entries but no entry array"},
        {"chunk outside", entries, 0x100000, "is outside the chunk area"},
        {"chunk in header", entries, 4, "is outside the chunk area"},
        {"chunk past end", entries, uint32_t(good.size() - 20), "is outside the chunk area"},
        {"chunk too long", Word(good, entries) + 4, 0x1000, "runs past the image end"},
        {"chunk header", Word(good, entries) + 8, 3, "chunk header size 3 is below 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> img = good;
        SetWord(img, c.at, c.value);
        // Taken after the damage, so the last check shows that a refused Relocate leaves the bytes
        // alone.
        const std::vector<uint8_t> broken = img;
        // A new capture per case keeps an earlier report from satisfying this one.
        DebugCapture capture;
        EXPECT_EQ(PlChunkArchive::Check(img.data(), img.size()), 0);
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        EXPECT_EQ(PlChunkArchive::Relocate(img.data(), nullptr, img.size()), 0);
        EXPECT_EQ(img, broken);
    }

    // A stored image must not carry the relocated flag: relocation would
    // leave its offsets alone and they would be read as addresses.
    std::vector<uint8_t> flagged = good;
    // Bytes 12 to 15 hold the fields after tag, data size and header size; this sets the flag that
    // relocation would put in field0.
    flagged[13] = 0x01;
    DebugCapture capture;
    EXPECT_EQ(PlChunkArchive::Check(flagged.data(), flagged.size()), 0);
    EXPECT_TRUE(capture.Contains("carries the relocated flag"));
    EXPECT_EQ(PlChunkArchive::Check(good.data(), 10), 0);
    // An image shorter than its header is not even read for its tag.
    const std::vector<uint8_t> one = {'P'};
    EXPECT_EQ(PlChunkArchive::Relocate(const_cast<uint8_t*>(one.data()), nullptr, one.size()), 0);
    EXPECT_EQ(PlChunkArchive::Dump(one.data(), one.size()), 0);
}

TEST(ChunkArchive, DumpPrintsListsAndSizes) {
    PlChunkArchiveWriter w;
    const std::vector<uint8_t> item = Chunk(kItem, 4, 1);
    // Seven slots overflow the five printed per line, and the null third one prints as dashes.
    for (int i = 0; i < 7; ++i) w.AddChunk(0, i == 2 ? nullptr : item.data());
    w.AddChunk(1, item.data());
    std::vector<uint8_t> img = w.WriteToVector();
    const uint32_t h = Word(img, 8), d = Word(img, 4);
    testing::internal::CaptureStdout();
    EXPECT_EQ(PlChunkArchive::Dump(img.data(), img.size()), 1);
    std::string out = testing::internal::GetCapturedStdout();
    const std::string expect =
        "//***** PLCA Informations. *****//\n"
        "List No.000(  7) : [ITEM] [ITEM] [----] [ITEM] [ITEM] \n"
        "                   [ITEM] [ITEM] \n"
        "List No.001(  1) : [ITEM] \n"
        "\nSize\n  Header : " + std::to_string(h) + "\n  Data   : " + std::to_string(d) +
        "\n  EOFC   : 16\n  Total  : " + std::to_string(img.size()) + "\n";
    EXPECT_EQ(out, expect);

    ASSERT_EQ(PlChunkArchive::Relocate(img.data(), nullptr), 1);  // the same once relocated
    testing::internal::CaptureStdout();
    PlChunkArchive::Dump(img.data(), img.size());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expect);

    testing::internal::CaptureStdout();
    // Leaving out the last 16 bytes hides the end chunk: it is printed as none and the total
    // shrinks, but the dump still succeeds.
    EXPECT_EQ(PlChunkArchive::Dump(img.data(), img.size() - 16), 1);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("  EOFC   : none\n  Total  : " + std::to_string(img.size() - 16)),
              std::string::npos);
    EXPECT_EQ(PlChunkArchive::Dump(nullptr), 0);
}

}  // namespace
