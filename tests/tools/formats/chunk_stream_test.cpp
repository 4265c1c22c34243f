// Chunk streams made by the writer, walked and handled by the framework.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/chunk/chunk.h"
#include "framework/chunk/chunk_utility.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/chunk_writer.h"

namespace {

constexpr uint32_t kAaaa = PlChunkTag("AAAA");
constexpr uint32_t kBbbb = PlChunkTag("BBBB");
// This tag does not occur in Stream, so a search for it has to walk to the end.
constexpr uint32_t kCccc = PlChunkTag("CCCC");

// Payload of consecutive bytes, seed first, wrapping at 256.
std::vector<uint8_t> Data(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i);
    return v;
}

// Three chunks (A with 4 extra header bytes, B, A) and the end chunk.
struct Stream {
    // Kept after Finish because At asks it for the chunk offsets.
    PlChunkStreamWriter w;
    std::vector<uint8_t> bytes;
    Stream() {
        // The first chunk has 16 + 4 header bytes and 20 payload bytes, so B starts at 40; 7 and 8
        // go to field0 and field1.
        w.Add(kAaaa, Data(20, 1), {9, 9, 9, 9}, 7, 8).Add(kBbbb, Data(3, 2)).Add(kAaaa, Data(8, 3));
        bytes = w.Finish();
    }
    // Chunks count from 0 in the order added; the pointer goes into bytes and dies with it.
    uint8_t* At(size_t i) { return bytes.data() + w.GetOffset(i); }
};

TEST(ChunkStream, WalksFollowTheStream) {
    Stream s;
    void* first = s.bytes.data();
    const PlChunkHeader h = PlChunkReadHeader(first);
    EXPECT_EQ(h.headerSize, 20u);
    EXPECT_EQ(h.dataSize, 20u);
    EXPECT_EQ(h.field0, 7);
    EXPECT_EQ(h.field1, 8);
    EXPECT_EQ(PlChunkGetTag(first), kAaaa);
    EXPECT_EQ(PlChunkSize(first), 40u);

    EXPECT_EQ(PlChunkNext(first), s.At(1));
    EXPECT_EQ(PlChunkNext(s.At(1)), s.At(2));
    EXPECT_EQ(PlChunkNext(s.At(2)), nullptr);  // the next one is the end chunk
    EXPECT_EQ(PlChunkNext(nullptr), nullptr);
    // The size counts the end chunk too, although PlChunkNext does not step onto it.
    EXPECT_EQ(PlChunkStreamSize(first), s.bytes.size());
    EXPECT_EQ(PlChunkStreamSize(nullptr), 0u);
    EXPECT_TRUE(PlChunkIsEnd(s.bytes.data() + s.bytes.size() - 16));
    EXPECT_FALSE(PlChunkIsEnd(first));

    EXPECT_EQ(PlChunkFindNth(first, kAaaa, 0), first);
    EXPECT_EQ(PlChunkFindNth(first, kAaaa, 1), s.At(2));
    EXPECT_EQ(PlChunkFindNth(first, kBbbb, 1), nullptr);  // the tag appears once
    EXPECT_EQ(PlChunkFindNth(first, kCccc, 0), nullptr);

    // A last argument of 0 means no limit. Otherwise chunks that start past the limit are not
    // considered, so with 10 the B chunk at 40 is out of reach while A at 0 is found.
    EXPECT_EQ(PlChunkFind(first, kBbbb, 0), s.At(1));
    EXPECT_EQ(PlChunkFind(first, kBbbb, 10), nullptr);  // limit below the first chunk
    EXPECT_EQ(PlChunkFind(first, kAaaa, 10), first);
    EXPECT_EQ(PlChunkFind(first, PL_CHUNK_TAG_END, 0), s.bytes.data() + s.bytes.size() - 16);
    EXPECT_EQ(PlChunkFindNthWithin(first, kAaaa, 1, 0), s.At(2));
    EXPECT_EQ(PlChunkFindNthWithin(first, kAaaa, 2, 0), nullptr);
    EXPECT_EQ(PlChunkFind(nullptr, kAaaa, 0), nullptr);

    EXPECT_EQ(PlChunkStreamCheck(first, s.bytes.size()), s.bytes.size());
    // The 0xEE filling shows that all 16 bytes of the end chunk get written.
    std::vector<uint8_t> end(16, 0xEE);
    EXPECT_EQ(PlChunkWriteEnd(end.data()), 1);
    EXPECT_EQ(end, PlMakeEndChunk());
    EXPECT_EQ(PlChunkWriteEnd(nullptr), 0);
}

// Malformed streams: refused with a message, never walked in a loop or past
// the bytes given.
TEST(ChunkStream, MalformedStreamsAreRefused) {
    Stream s;
    std::vector<uint8_t> zeroHeader = s.bytes;
    const uint32_t zero = 0;
    // Offset 8 in a chunk is its header size, offset 4 its payload size. The second chunk is
    // damaged so that each walk first passes a good one.
    std::memcpy(zeroHeader.data() + s.w.GetOffset(1) + 8, &zero, 4);  // header size 0
    std::vector<uint8_t> longData = s.bytes;
    // Adding the 16-byte header gives 0x80000000, which does not fit a signed 32-bit integer, so
    // the range check must not depend on such a sum.
    const uint32_t huge = 0x7FFFFFF0;
    std::memcpy(longData.data() + s.w.GetOffset(1) + 4, &huge, 4);
    std::vector<uint8_t> noEnd = s.bytes;
    noEnd.resize(noEnd.size() - 16);

    DebugCapture capture;
    EXPECT_EQ(PlChunkStreamCheck(zeroHeader.data(), zeroHeader.size()), 0u);
    EXPECT_TRUE(capture.Contains("has header size 0 (below 16)"));
    EXPECT_EQ(PlChunkStreamCheck(longData.data(), longData.size()), 0u);
    EXPECT_TRUE(capture.Contains("runs past the end of the stream"));
    EXPECT_EQ(PlChunkStreamCheck(noEnd.data(), noEnd.size()), 0u);
    EXPECT_TRUE(capture.Contains("ends without an end chunk"));
    EXPECT_EQ(PlChunkStreamCheck(s.bytes.data(), 8), 0u);
    EXPECT_EQ(PlChunkStreamCheck(nullptr, 100), 0u);

    // The walks stop at a chunk that cannot advance.
    capture.Clear();
    uint8_t* bad = zeroHeader.data() + s.w.GetOffset(1);
    EXPECT_EQ(PlChunkNext(bad), nullptr);
    // An unfinished walk gives 0, not the length covered so far.
    EXPECT_EQ(PlChunkStreamSize(zeroHeader.data()), 0u);
    EXPECT_EQ(PlChunkFind(zeroHeader.data(), kCccc, 0), nullptr);
    EXPECT_EQ(PlChunkFindNth(zeroHeader.data(), kAaaa, 1), nullptr);
    // The tag is reported in hex: B is 0x42.
    EXPECT_TRUE(capture.Contains("PlChunkNext: chunk 42424242"));
    PlChunkUtility u;
    // The call returns 1 although the walk stops early; the message is the sign of it. Callers
    // that need a whole stream must run PlChunkStreamCheck first.
    EXPECT_EQ(u.InitializeStream(zeroHeader.data(), 0, 0), 1);
    EXPECT_TRUE(capture.Contains("stream walk stopped"));
}

// Handlers record what they were called with.
struct Call {
    char which;
    void* chunk;
    // The two extra arguments of the stream or chunk call, as the handler received them.
    uintptr_t a, b;
};
// Handlers are plain functions with no place for state, so their records are global and each test
// that reads them clears them first.
std::vector<Call> g_calls;

void InitA(void* c, PlChunkUtility*, uintptr_t a, uintptr_t b) { g_calls.push_back({'I', c, a, b}); }
void ReleaseA(void* c, PlChunkUtility*, uintptr_t a, uintptr_t b) { g_calls.push_back({'R', c, a, b}); }
void ClearA(void* c, PlChunkUtility*, uintptr_t a, uintptr_t b) { g_calls.push_back({'C', c, a, b}); }
// Its own letter tells which of two handlers for one tag ran.
void InitOther(void* c, PlChunkUtility*, uintptr_t a, uintptr_t b) { g_calls.push_back({'O', c, a, b}); }

TEST(ChunkUtility, HandlersRunPerTagAndUnknownTagsPass) {
    g_calls.clear();
    PlChunkUtility u;
    const PlChunkHandler a = {kAaaa, InitA, ReleaseA, ClearA, {0, 0}};
    const PlChunkHandler again = {kAaaa, InitOther, nullptr, nullptr, {0, 0}};
    ASSERT_EQ(u.Register(&a), 1);
    // Both calls return 1: a second handler for a tag is kept, and it serves once the first is
    // unregistered.
    ASSERT_EQ(u.Register(&again), 1);  // the earlier node wins
    EXPECT_EQ(u.Register(nullptr), 0);
    int bucket = -1;
    ASSERT_NE(u.Find(kAaaa, &bucket), nullptr);
    // There are five buckets, chosen by tag modulo 5: AAAA falls in 0, BBBB in 4.
    EXPECT_EQ(bucket, int(kAaaa % 5));
    ASSERT_NE(u.Find(PL_CHUNK_TAG_END), nullptr);

    Stream s;
    const std::vector<uint8_t> before = s.bytes;
    EXPECT_EQ(u.InitializeStream(s.bytes.data(), 5, 6), 1);
    EXPECT_EQ(u.ReleaseChunk(s.At(1), 0, 0), 1);  // BBBB has no handler
    EXPECT_EQ(u.ClearStream(s.bytes.data(), 0, 0), 1);
    EXPECT_EQ(u.InitializeChunk(nullptr, 0, 0), 0);
    EXPECT_EQ(u.ReleaseStream(nullptr, 0, 0), 0);
    // Two A chunks, initialized and then cleared, give four records; BBBB and the null calls add
    // none.
    ASSERT_EQ(g_calls.size(), 4u);
    EXPECT_EQ(g_calls[0].which, 'I');
    EXPECT_EQ(g_calls[0].chunk, s.At(0));
    EXPECT_EQ(g_calls[0].a, 5u);
    EXPECT_EQ(g_calls[0].b, 6u);
    EXPECT_EQ(g_calls[1].chunk, s.At(2));
    EXPECT_EQ(g_calls[2].which, 'C');
    EXPECT_EQ(s.bytes, before);

    // Each Unregister removes one node, so two calls succeed and a third finds nothing.
    EXPECT_EQ(u.Unregister(kAaaa), 1);
    g_calls.clear();
    u.InitializeChunk(s.At(0), 0, 0);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].which, 'O');
    EXPECT_EQ(u.Unregister(kAaaa), 1);
    EXPECT_EQ(u.Unregister(kAaaa), 0);
}

TEST(ChunkUtility, MoveStreamToAnOverlappingLowerAddress) {
    g_calls.clear();
    PlChunkUtility u;
    const PlChunkHandler a = {kAaaa, InitA, ReleaseA, ClearA, {0, 0}};
    u.Register(&a);
    Stream s;
    // The stream starts 24 bytes in and moves to the front, so source and target overlap in all
    // but 24 bytes.
    std::vector<uint8_t> room(s.bytes.size() + 24, 0);
    std::memcpy(room.data() + 24, s.bytes.data(), s.bytes.size());
    // The target comes first. Address info must be cleared while the chunks are still at the old
    // place; then the bytes move, and the chunks are initialized at the new one.
    EXPECT_EQ(u.MoveStream(room.data(), room.data() + 24), 1);
    EXPECT_EQ(0, std::memcmp(room.data(), s.bytes.data(), s.bytes.size()));
    ASSERT_EQ(g_calls.size(), 4u);  // ClrAdrInfo at the old place, Initializer at the new
    EXPECT_EQ(g_calls[0].which, 'C');
    EXPECT_EQ(g_calls[0].chunk, room.data() + 24);
    EXPECT_EQ(g_calls[2].which, 'I');
    EXPECT_EQ(g_calls[2].chunk, room.data());
    EXPECT_EQ(g_calls[3].chunk, room.data() + s.w.GetOffset(2));
    EXPECT_EQ(u.MoveStream(nullptr, room.data()), 0);

    // A stream that cannot be walked to its end is refused untouched: no
    // handler runs on its first chunks.
    g_calls.clear();
    std::vector<uint8_t> broken = s.bytes;
    const uint32_t zero = 0;
    std::memcpy(broken.data() + s.w.GetOffset(1) + 8, &zero, 4);  // header size 0
    // Filled with zeros, so that copied bytes would show.
    std::vector<uint8_t> target(broken.size(), 0);
    DebugCapture capture;
    EXPECT_EQ(u.MoveStream(target.data(), broken.data()), 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(std::all_of(target.begin(), target.end(), [](uint8_t b) { return b == 0; }));
}

TEST(ChunkUtility, DumpListsTheBuckets) {
    PlChunkUtility u;
    const PlChunkHandler b = {kBbbb, InitA, nullptr, ClearA, {0, 0}};
    u.Register(&b);
    testing::internal::CaptureStdout();
    u.Dump();
    const std::string out = testing::internal::GetCapturedStdout();
    // rfind with position 0 matches at the start of the text or not at all.
    EXPECT_EQ(out.rfind("//***** PlChunkUtility Debug Informations. *****//\nHash list No.0\n", 0),
              0u);
    // EOFC is stored as a big-endian constant and printed in memory order.
    EXPECT_NE(out.find("\tTag         : CFOE\n\tInitializer : Not found\n"), std::string::npos);
    EXPECT_NE(out.find("\tTag         : BBBB\n\tInitializer : Exist\n\tReleaser    : Not found\n"
                       "\tClrAdrInfo  : Exist\n\n"),
              std::string::npos);
    EXPECT_NE(out.find("Hash list No.4\n"), std::string::npos);
}

}  // namespace
