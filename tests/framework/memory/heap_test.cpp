/*
 * Exercises the heap on areas of ordinary memory: block layout and placement, release and merging,
 * reference counts, corruption checks, compaction, and the global functions with and without a
 * current heap. Blocks are cut from the end of a free block, so later blocks tend to lie lower,
 * which the address calculations rely on. A block has a 48-byte header directly before its user
 * data. The caller number passed to a call comes back in hexadecimal after the @ of its message.
 * The current heap and the fill settings are global, so the fixture resets them around a test.
 */
#include "framework/memory/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "framework/memory/heap_format.h"
#include "framework/memory/heap_free_index.h"
#include "tests/support/debug_capture.h"

namespace {

constexpr uint32_t kMB = 1024 * 1024;

// An area from aligned memory, freed with the fixture.
struct Memory {
    explicit Memory(size_t size) : size(size) {
        // The 64-byte alignment turns offsets from the area into fixed numbers for the tests.
        // std::aligned_alloc() wants a size that is a multiple of it, as the 1 MB and 4 MB used
        // here are.
        data = static_cast<uint8_t*>(std::aligned_alloc(64, size));
        std::memset(data, 0, size);
    }
    ~Memory() { std::free(data); }
    uint8_t* data;
    size_t size;
};

uintptr_t Addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

PlHeapBlockHeader* Header(void* user) { return PlHeapBlockHeader::Of(user); }

PlHeapInfo Info(PlHeap& heap) {
    PlHeapInfo info;
    heap.GetInfo(&info, 0);
    return info;
}

// User bytes + headers of every block fill the area after the first header's offset.
void ExpectAccounted(PlHeap& heap, uint32_t firstHeaderOffset) {
    PlHeapInfo info = Info(heap);
    // A new 1 MB area shows the sum: one free block of 1 MB - 128 plus its 48-byte header is 1 MB
    // - 80, and 80 is the offset of the first header.
    EXPECT_EQ(info.usedBytes + info.freeBytes + 48 * info.blockCount,
              info.areaSize - firstHeaderOffset);
    EXPECT_EQ(heap.Check(0), 1);
}

// Keeps the order of the free list, which runs from the smallest block to the largest;
// PlHeapGetNext() stays on the list its block is in.
std::vector<uint32_t> FreeListSizes(PlHeap& heap) {
    std::vector<uint32_t> sizes;
    for (void* p = heap.GetFirstFree(0); p != nullptr; p = PlHeapGetNext(p, 0)) {
        sizes.push_back(PlHeapGetSize(p, 0));
    }
    return sizes;
}

// The reset on both sides matters because tests leave settings behind: one ends with filling
// switched on, and the next counts on it being off.
class HeapTest : public ::testing::Test {
protected:
    void SetUp() override { PlHeapReset(); }
    void TearDown() override { PlHeapReset(); }
    Memory mem{kMB};
};

TEST_F(HeapTest, OneMegabyteAreaLayoutAndCutFromTheEnd) {
    PlHeap heap(mem.data, kMB, 32);
    EXPECT_EQ(heap.GetTag(), PlMakeTag("HEAP"));
    EXPECT_EQ(heap.GetStatus() & (PL_STATUS_HEAP_VALID | PL_STATUS_FAILED), PL_STATUS_HEAP_VALID);
    EXPECT_EQ(std::memcmp(mem.data, "PLHL", 4), 0);

    void* first = heap.GetFirstFree(0);
    EXPECT_EQ(Addr(first), Addr(mem.data) + 128);
    EXPECT_EQ(Addr(Header(first)), Addr(mem.data) + 80);
    EXPECT_EQ(PlHeapGetSize(first, 0), kMB - 128);

    const uintptr_t end = Addr(mem.data) + kMB;
    void* p = heap.Alloc(100, 0x1234);
    // With the end on a multiple of 32, end - 100 rounds down to end - 128, so a request for 100
    // bytes gets 128.
    EXPECT_EQ(Addr(p), (end - 100) / 32 * 32);
    EXPECT_EQ(PlHeapGetSize(p, 0), end - Addr(p));
    EXPECT_EQ(PlHeapGetCallerTag(p, 0), 0x1234u);
    EXPECT_EQ(PlHeapGetUserData(p, 0), 16u);
    EXPECT_EQ(PlHeapGetUserData(heap.Alloc(8, 0), 0), 17u);
    EXPECT_EQ(heap.GetAreaSize(0), kMB);
    EXPECT_EQ(heap.GetAlignment(0), 32u);
    ExpectAccounted(heap, 80);
}

TEST_F(HeapTest, FirstBlockOffsetFollowsTheAreaAddress) {
    struct Case {
        size_t shift;
        uint32_t alignment;
        uint32_t firstUser;  // offset of the first user data from the area
    };
    // The first user data is the first multiple of the alignment at least 112 bytes into the area,
    // reckoned in absolute addresses. With shift 8 and alignment 32, 8 + 112 = 120 rounds up to
    // 128, which is 120 from the area.
    const Case cases[] = {{0, 16, 112}, {0, 32, 128}, {8, 32, 120}, {16, 32, 112}, {4, 16, 124}};
    for (const Case& c : cases) {
        uint8_t* area = mem.data + c.shift;
        PlHeap heap(area, 4096, c.alignment);
        void* first = heap.GetFirstFree(0);
        EXPECT_EQ(Addr(first) - Addr(area), c.firstUser) << c.shift << "/" << c.alignment;
        EXPECT_EQ(Addr(first) % c.alignment, 0u);
        EXPECT_EQ(PlHeapGetSize(first, 0), 4096 - c.firstUser);
    }
}

TEST_F(HeapTest, RejectedAreas) {
    DebugCapture cap(2);
    // A failed heap stays callable: allocation answers null, the area size and compaction answer
    // 0.
    PlHeap none(nullptr, kMB, 32);
    EXPECT_EQ(none.GetStatus() & (PL_STATUS_HEAP_VALID | PL_STATUS_FAILED), PL_STATUS_FAILED);
    EXPECT_TRUE(cap.Contains("Illegal memory area @ 0\n"));
    EXPECT_EQ(none.Alloc(16, 0), nullptr);
    EXPECT_EQ(none.GetAreaSize(7), 0u);
    EXPECT_TRUE(cap.Contains("Illegal heap area @ 7\n"));
    EXPECT_EQ(none.Compact(nullptr, nullptr, nullptr, 0), 0u);

    cap.Clear();
    PlHeap tiny(mem.data, 128, 32);  // first user data would be at 128
    EXPECT_TRUE(tiny.IsFailed());
    EXPECT_EQ(cap.Text(), "00000000/too small heap area @ 0\n");

    cap.Clear();
    PlHeap zeroAlign(mem.data, 4096, 0);
    EXPECT_TRUE(zeroAlign.IsFailed());
    EXPECT_TRUE(cap.Contains("Illegal memory area @ 0\n"));

    // One byte more than the refused 128 leaves a first block of one byte, and that is enough.
    EXPECT_EQ(PlHeapArea::Init(mem.data, 129, 32, 0), 1);
    EXPECT_EQ(PlHeapArea::Init(nullptr, 4096, 32, 0), 0);
}

TEST_F(HeapTest, BestFitFromTheSizeOrderedFreeList) {
    PlHeap heap(mem.data, kMB, 32);
    // Free holes of 192, 384 and 288 bytes, kept apart by used separators.
    void* a = heap.Alloc(192, 0);
    heap.Alloc(64, 0);
    void* b = heap.Alloc(384, 0);
    heap.Alloc(64, 0);
    void* c = heap.Alloc(288, 0);
    heap.Alloc(64, 0);
    heap.Free(a, 0);
    heap.Free(b, 0);
    heap.Free(c, 0);
    std::vector<uint32_t> sizes = FreeListSizes(heap);
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    EXPECT_EQ(heap.GetFirstFree(0), a);

    struct Case {
        uint32_t size;
        void* hole;
    };
    // 250 passes over the hole of a, which is too small, and takes c rather than b or the large
    // rest. The address is checked only as a range, since a hole may be handed out whole when
    // little would be left in front.
    for (const Case& k : {Case{250, c}, Case{100, a}, Case{300, b}}) {
        const uintptr_t start = Addr(k.hole);
        const uintptr_t end = start + PlHeapGetSize(k.hole, 0);
        void* p = heap.Alloc(k.size, 0);
        EXPECT_GE(Addr(p), start) << k.size;
        EXPECT_LE(Addr(p) + k.size, end) << k.size;
        EXPECT_EQ(end - Addr(p), PlHeapGetSize(p, 0));  // cut from the end of the hole
    }
    ExpectAccounted(heap, 80);
}

TEST_F(HeapTest, WholeBlockHandedOutWhenTheFrontWouldBeSmall) {
    struct Case {
        uint32_t request;  // less than the hole by this much
        bool whole;
    };
    // The hole has 512 bytes. A request 96 smaller would leave a 48-byte header and 48 bytes in
    // front, which is too little, so the caller gets all 512. A request 128 smaller leaves 80
    // bytes: the new block of 384 starts at hole + 128 and the hole lives on as a block of 80.
    const Case cases[] = {{0, true}, {32, true}, {64, true}, {96, true}, {128, false}};
    for (const Case& k : cases) {
        PlHeap heap(mem.data, kMB, 32);
        void* hole = heap.Alloc(512, 0);
        heap.Alloc(64, 0);  // separator from the rest of the area
        const uint32_t holeSize = PlHeapGetSize(hole, 0);
        heap.Free(hole, 0);
        const PlHeapInfo before = Info(heap);
        void* p = heap.Alloc(holeSize - k.request, 0);
        const PlHeapInfo after = Info(heap);
        if (k.whole) {
            EXPECT_EQ(p, hole) << k.request;
            EXPECT_EQ(PlHeapGetSize(p, 0), holeSize);
            EXPECT_EQ(after.blockCount, before.blockCount);
            EXPECT_EQ(after.freeCount, before.freeCount - 1);
        } else {
            EXPECT_EQ(Addr(p), Addr(hole) + k.request);
            EXPECT_EQ(after.blockCount, before.blockCount + 1);
            EXPECT_EQ(PlHeapGetSize(hole, 0), k.request - 48);
        }
        EXPECT_EQ(heap.Check(0), 1);
    }
}

TEST_F(HeapTest, ReleasesCoalesceInEveryOrder) {
    // Indices into blocks[], which is in address order. The order 0, 2, 1 frees the middle block
    // last, so that it has to join both neighbours at once.
    const int orders[][3] = {{0, 2, 1}, {0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        PlHeap heap(mem.data, 64 * 1024, 32);
        void* c = heap.Alloc(1000, 0);
        void* b = heap.Alloc(2000, 0);
        // Asking for the exact size of the last free block takes it whole, so a, b and c fill the
        // area without a gap and there is nothing else to merge with.
        void* a = heap.Alloc(PlHeapGetSize(heap.GetFirstFree(0), 0), 0);  // the rest, whole
        ASSERT_EQ(Info(heap).blockCount, 3u);
        ASSERT_EQ(Info(heap).freeCount, 0u);
        ASSERT_LT(Addr(a), Addr(b));
        void* blocks[3] = {a, b, c};
        for (int i : order) {
            heap.Free(blocks[i], 0);
            EXPECT_EQ(heap.Check(0), 1);
        }
        PlHeapInfo info = Info(heap);
        EXPECT_EQ(info.blockCount, 1u);
        EXPECT_EQ(info.freeCount, 1u);
        EXPECT_EQ(info.freeBytes, 64u * 1024 - 128);
        EXPECT_EQ(heap.GetFirstFree(0), a);
        EXPECT_EQ(PlHeapGetBlockKind(a, 0), PL_HEAP_BLOCK_FREE);
        EXPECT_EQ(PlHeapGetBlockKind(b, 0), PL_HEAP_BLOCK_NONE);  // absorbed: tag cleared
    }
}

TEST_F(HeapTest, ReferenceCountsKeepBlocksAlive) {
    PlHeap heap(mem.data, kMB, 32);
    void* p = heap.Alloc(64, 0);
    heap.Alloc(64, 0);  // keeps p apart from the large free block
    EXPECT_EQ(PlHeapAddRef(p, 0), p);
    // The count holds the extra references only: a new block has 0, and a free with a count above
    // 0 just lowers it. The block goes back with the free that finds 0.
    EXPECT_EQ(PlHeapGetRefCount(p, 0), 1u);
    heap.Free(p, 0);
    EXPECT_EQ(PlHeapGetBlockKind(p, 0), PL_HEAP_BLOCK_USED);
    EXPECT_EQ(PlHeapGetRefCount(p, 0), 0u);
    heap.Free(p, 0);
    EXPECT_EQ(PlHeapGetBlockKind(p, 0), PL_HEAP_BLOCK_FREE);

    DebugCapture cap(3);
    void* q = heap.Alloc(64, 0);
    // A count at its limit is refused instead of wrapping to 0, where the next free would release
    // a block that is still referenced.
    Header(q)->refCount = 0xFFFFFFFFu;
    EXPECT_EQ(PlHeapAddRef(q, 0x42), nullptr);
    EXPECT_EQ(cap.Text(), "INFO: Too many references. @ 42\n");
    EXPECT_EQ(PlHeapGetRefCount(q, 0), 0xFFFFFFFFu);
}

TEST_F(HeapTest, BadAndDoubleFreesAreRefusedAndChangeNothing) {
    PlHeap heap(mem.data, kMB, 32);
    void* p = heap.Alloc(256, 0);
    void* keep = heap.Alloc(256, 0);
    std::memset(keep, 0, 256);
    heap.Free(p, 0);
    alignas(64) static uint8_t foreign[256] = {};
    // A copy of the whole area: a refused free may not change a single byte in it, headers and
    // lists included.
    std::vector<uint8_t> snapshot(mem.data, mem.data + kMB);

    DebugCapture cap(3);
    struct Case {
        void* pointer;
        const char* what;
    };
    const Case cases[] = {
        {p, "double free"},
        {static_cast<uint8_t*>(keep) + 32, "inside a block"},
        {foreign + 128, "outside the area"},
        {mem.data + 40, "inside the area header"},
        {mem.data + kMB + 48, "just past the area"},
    };
    for (const Case& c : cases) {
        cap.Clear();
        heap.Free(c.pointer, 5);
        EXPECT_EQ(cap.Text(), "00000000/Illegal free call @ 5.\n") << c.what;
        EXPECT_EQ(std::memcmp(snapshot.data(), mem.data, kMB), 0) << c.what;
    }
    cap.Clear();
    // Null is only worth an INFO line here, whereas PlHeapFree() without a current heap calls it
    // an illegal free.
    heap.Free(nullptr, 6);
    EXPECT_EQ(cap.Text(), "INFO: pointer is NULL. @ 6.\n");

    // A forged header whose offsets leave the area is not trusted.
    PlHeapBlockHeader* h = Header(keep);
    // The real value is kept, because the block has to be freed normally once the forged offset
    // was refused.
    const uint32_t savedNext = h->addrNext;
    h->addrNext = kMB + 4096;
    cap.Clear();
    heap.Free(keep, 9);
    EXPECT_EQ(cap.Text(), "00000000/Illegal free call @ 9.\n");
    EXPECT_EQ(PlHeapGetBlockKind(keep, 0), PL_HEAP_BLOCK_NONE);
    h->addrNext = savedNext;
    EXPECT_EQ(PlHeapGetBlockKind(keep, 0), PL_HEAP_BLOCK_USED);
    heap.Free(keep, 0);
    EXPECT_EQ(Info(heap).blockCount, 1u);
}

TEST_F(HeapTest, QueriesRefuseWhatTheyDoNotAccept) {
    PlHeap heap(mem.data, kMB, 32);
    void* used = heap.Alloc(64, 3);
    void* freed = heap.Alloc(64, 0);
    void* other = heap.Alloc(64, 4);
    heap.Free(freed, 0);
    DebugCapture cap(2);
    EXPECT_EQ(PlHeapGetCallerTag(freed, 0x11), 0u);
    EXPECT_EQ(cap.Text(), "00000000/Illegal heap block @ 11\n");
    cap.Clear();
    EXPECT_EQ(PlHeapGetRefCount(freed, 0), 0u);
    EXPECT_EQ(PlHeapAddRef(freed, 0), nullptr);
    EXPECT_EQ(PlHeapGetSize(nullptr, 0), 0u);
    // One message arrives as three pieces, so nine pieces mean that the reference count, the added
    // reference and the null size were each refused once.
    EXPECT_EQ(cap.Pieces().size(), 9u);  // three messages
    cap.Clear();
    // Size and kind are answered for a free block too; kind also takes null without a message.
    EXPECT_GE(PlHeapGetSize(freed, 0), 64u);
    EXPECT_EQ(PlHeapGetBlockKind(nullptr, 0), PL_HEAP_BLOCK_NONE);
    EXPECT_EQ(PlHeapGetCallerTag(used, 0), 3u);
    // Used list: latest first.
    EXPECT_EQ(heap.GetFirstUsed(0), other);
    EXPECT_EQ(PlHeapGetNext(other, 0), used);
    EXPECT_EQ(PlHeapGetNext(used, 0), nullptr);
    EXPECT_EQ(cap.Text(), "");
}

TEST_F(HeapTest, CheckReportsTheFirstCorruption) {
    struct Case {
        void (*corrupt)(uint8_t* area, void* used, void* freed);
        const char* message;
    };
    // JUNK is no block tag at all and breaks the walk over the blocks. A flipped used bit leaves a
    // valid tag that no longer fits the list the block is on, so the list checks report it.
    const Case cases[] = {
        {[](uint8_t* area, void*, void*) { area[0] = 'X'; }, "Bad heap area @ 21\n"},
        {[](uint8_t* area, void*, void*) { reinterpret_cast<PlHeapArea*>(area)->blockCount++; },
         "Bad heap block count @ 21\n"},
        {[](uint8_t*, void* used, void*) { Header(used)->tag = PlMakeTag("JUNK"); },
         "Bad heap block chain @ 21\n"},
        {[](uint8_t*, void* used, void*) { Header(used)->tag &= ~PL_HEAP_USED_BIT; },
         "Bad heap use block chain @ 21\n"},
        {[](uint8_t*, void*, void* freed) { Header(freed)->tag |= PL_HEAP_USED_BIT; },
         "Bad heap free block chain @ 21\n"},
        {[](uint8_t*, void*, void* freed) { Header(freed)->addrNext = 0xFFFFFF00u; },
         "Bad heap block chain @ 21\n"},
    };
    for (const Case& c : cases) {
        PlHeap heap(mem.data, kMB, 32);
        void* used = heap.Alloc(64, 0);
        void* freed = heap.Alloc(64, 0);
        heap.Alloc(64, 0);
        heap.Free(freed, 0);
        DebugCapture cap(3);
        // The heap has to pass first, so that the failure below can only come from the damage.
        ASSERT_EQ(heap.Check(0x21), 1);
        c.corrupt(mem.data, used, freed);
        EXPECT_EQ(heap.Check(0x21), 0) << c.message;
        EXPECT_EQ(cap.Text(), c.message);
    }
    DebugCapture cap(3);
    PlHeap none(nullptr, 0, 32);
    EXPECT_EQ(none.Check(1), 0);
    EXPECT_TRUE(cap.Contains("Bad heap area @ 1\n"));
}

TEST_F(HeapTest, StatisticsFromTheBlockWalk) {
    PlHeap heap(mem.data, 64 * 1024, 32);
    void* a = heap.Alloc(1000, 0);
    void* b = heap.Alloc(3000, 0);
    heap.Alloc(200, 0);
    heap.Free(a, 0);
    PlHeapInfo info = Info(heap);
    EXPECT_EQ(info.areaSize, 64u * 1024);
    EXPECT_EQ(info.blockCount, 4u);
    EXPECT_EQ(info.usedCount, 2u);
    EXPECT_EQ(info.freeCount, 2u);
    EXPECT_EQ(info.largestUsed, PlHeapGetSize(b, 0));
    EXPECT_EQ(info.largestFree,
              PlHeapGetSize(heap.GetFirstFree(0) == a ? PlHeapGetNext(a, 0) : a, 0));
    EXPECT_EQ(info.freeBytes, PlHeapGetSize(a, 0) + info.largestFree);
    ExpectAccounted(heap, 80);

    PlHeapInfo global;
    PlHeapGetInfo(&global, 0);
    EXPECT_EQ(global.areaSize, 0u);
    EXPECT_EQ(global.blockCount, 0u);
    PlHeapSetCurrent(&heap);
    PlHeapGetInfo(&global, 0);
    EXPECT_EQ(std::memcmp(&global, &info, sizeof info), 0);
}

// Layout A (used), F (free), B (used), G (free) in address order.
struct CompactLayout {
    // Allocated from the top down: g ends the area, then come b and f, and a takes all that is
    // left. Releasing f and g leaves one hole between a and b and one behind b. The sizes are read
    // back because a block can be larger than its request.
    explicit CompactLayout(uint8_t* area) : heap(area, 64 * 1024, 32) {
        void* g = heap.Alloc(4096, 0);
        b = heap.Alloc(1024, 0);
        void* f = heap.Alloc(2048, 0);
        a = heap.Alloc(PlHeapGetSize(heap.GetFirstFree(0), 0), 0);
        aSize = PlHeapGetSize(a, 0);
        bSize = PlHeapGetSize(b, 0);
        std::memset(a, 0xAA, aSize);
        std::memset(b, 0xBB, bSize);
        heap.Free(f, 0);
        heap.Free(g, 0);
        end = Addr(area) + 64 * 1024;
    }
    PlHeap heap;
    void* a;
    void* b;
    uint32_t aSize, bSize;
    uintptr_t end;
};

bool AllBytes(const void* p, uint8_t value, size_t n) {
    const uint8_t* bytes = static_cast<const uint8_t*>(p);
    return std::all_of(bytes, bytes + n, [value](uint8_t x) { return x == value; });
}

TEST_F(HeapTest, CompactionSlidesLiveBlocksToTheEnd) {
    CompactLayout l(mem.data);
    std::map<void*, void*> moves;
    // Called with the old and the new address of a moved block, which is how an owner can keep its
    // pointers right.
    auto record = [](void* from, void* to, void* user) {
        (*static_cast<std::map<void*, void*>*>(user))[from] = to;
    };
    // Both blocks move: b to the end of the area, then a up against it, with only b's header
    // between them. The two holes become one free block at the start.
    EXPECT_EQ(l.heap.Compact(nullptr, record, &moves, 0), 2u);
    ASSERT_EQ(moves.size(), 2u);
    void* b = moves[l.b];
    void* a = moves[l.a];
    EXPECT_EQ(Addr(b) + PlHeapGetSize(b, 0), l.end);
    EXPECT_EQ(Addr(b), (l.end - l.bSize) / 32 * 32);
    EXPECT_EQ(Addr(a) + PlHeapGetSize(a, 0) + 48, Addr(b));
    EXPECT_TRUE(AllBytes(b, 0xBB, l.bSize));
    EXPECT_TRUE(AllBytes(a, 0xAA, l.aSize));
    PlHeapInfo info = Info(l.heap);
    EXPECT_EQ(info.blockCount, 3u);
    EXPECT_EQ(info.freeCount, 1u);
    EXPECT_EQ(Addr(l.heap.GetFirstFree(0)), Addr(mem.data) + 128);  // at the start
    EXPECT_EQ(l.heap.GetFirstUsed(0), a);                           // the used list keeps its order
    EXPECT_EQ(PlHeapGetNext(a, 0), b);
    ExpectAccounted(l.heap, 80);
    EXPECT_EQ(l.heap.Compact(nullptr, nullptr, nullptr, 0), 0u);  // nothing left to move
}

TEST_F(HeapTest, CompactionAsksTheTestFunction) {
    struct Case {
        uint32_t flags;
        uint32_t moved;
        int calls;
    };
    // In the answer, the value 4 moves the block and the value 2 ends the compaction after it: 6
    // moves b and stops, 2 stops with nothing moved, 5 moves both, and 9 has neither, so both
    // blocks are asked about and stay.
    const Case cases[] = {{9, 0, 2}, {6, 1, 1}, {2, 0, 1}, {5, 2, 2}};
    for (const Case& c : cases) {
        CompactLayout l(mem.data);
        struct State {
            uint32_t flags;
            int calls;
            void* firstTarget;
        } state{c.flags, 0, nullptr};
        auto test = [](void*, void* target, void* user) -> uint32_t {
            State* s = static_cast<State*>(user);
            if (s->calls++ == 0) s->firstTarget = target;
            return s->flags;
        };
        EXPECT_EQ(l.heap.Compact(test, nullptr, &state, 0), c.moved) << c.flags;
        EXPECT_EQ(state.calls, c.calls) << c.flags;
        EXPECT_EQ(Addr(state.firstTarget), (l.end - l.bSize) / 32 * 32);  // B is asked first
        EXPECT_EQ(l.heap.Check(0), 1);
    }
}

TEST_F(HeapTest, MallocBlocksWithoutACurrentHeap) {
    void* p = PlHeapAlloc(100, 0x77);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Addr(p) % 32, 0u);
    EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(p) - 48, "!USE", 4), 0);
    // An areaOffset of 0 goes with a block from malloc, which belongs to no area: it keeps the
    // exact 100 bytes of the request and has no next block.
    EXPECT_EQ(Header(p)->areaOffset, 0u);
    EXPECT_EQ(PlHeapGetBlockKind(p, 0), PL_HEAP_BLOCK_USED);
    EXPECT_EQ(PlHeapGetSize(p, 0), 100u);
    EXPECT_EQ(PlHeapGetCallerTag(p, 0), 0x77u);
    EXPECT_EQ(PlHeapGetUserData(p, 0), 0u);
    EXPECT_EQ(PlHeapGetNext(p, 0), nullptr);
    std::memset(p, 1, 100);
    EXPECT_EQ(PlHeapAddRef(p, 0), p);
    PlHeapFree(p, 0);  // drops the reference only
    EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(p) - 48, "!USE", 4), 0);
    EXPECT_EQ(PlHeapGetRefCount(p, 0), 0u);
    PlHeapFree(p, 0);

    for (uint32_t alignment : {16u, 64u, 256u, 4096u}) {
        void* q = PlHeapAllocAligned(40, alignment, 0);
        EXPECT_EQ(Addr(q) % alignment, 0u) << alignment;
        PlHeapFree(q, 0);
    }

    DebugCapture cap(3);
    PlHeapFree(nullptr, 7);
    EXPECT_EQ(cap.Text(), "00000000/Illegal free call @ 7.\n");
    cap.Clear();
    // Large enough that the 48 bytes in front of junk + 64, where a header would be, still lie in
    // the array; zeros carry no block tag.
    alignas(64) uint8_t junk[128] = {};
    PlHeapFree(junk + 64, 8);
    EXPECT_EQ(cap.Text(), "00000000/Illegal free call @ 8.\n");
    cap.Clear();
    EXPECT_EQ(PlHeapAllocAligned(16, 0, 9), nullptr);
    EXPECT_EQ(cap.Text(), "plheap alloc fail @ 9\n");
}

TEST_F(HeapTest, MallocPathReleasesHeapBlocksToTheirArea) {
    PlHeap heap(mem.data, kMB, 32);
    void* p = heap.Alloc(64, 0);
    PlHeapFree(p, 0);  // no current heap: the header names the area
    EXPECT_EQ(Info(heap).blockCount, 1u);
    EXPECT_EQ(Info(heap).usedCount, 0u);
    EXPECT_EQ(heap.Check(0), 1);
}

TEST_F(HeapTest, CurrentHeapServesTheGlobalFunctions) {
    PlHeap heap(mem.data, kMB, 32);
    PlHeapSetCurrent(&heap);
    EXPECT_EQ(PlHeapGetCurrent(), &heap);
    void* p = PlHeapAllocAligned(64, 4096, 0);
    EXPECT_GE(Addr(p), Addr(mem.data));
    EXPECT_LT(Addr(p), Addr(mem.data) + kMB);
    EXPECT_EQ(Info(heap).usedCount, 1u);
    PlHeapFree(p, 0);
    EXPECT_EQ(Info(heap).usedCount, 0u);

    DebugCapture cap(3);
    // The current heap is too small for this, and there is no fallback to malloc: the answer is
    // null.
    EXPECT_EQ(PlHeapAlloc(2 * kMB, 0xAB), nullptr);
    EXPECT_EQ(cap.Text(), "plheap alloc fail @ ab\n");
    PlHeapReset();
    EXPECT_EQ(PlHeapGetCurrent(), nullptr);
}

TEST_F(HeapTest, FillOfNewMallocBlocks) {
    PlHeapSetFillMode(PL_HEAP_FILL_NEW);
    EXPECT_EQ(PlHeapSetFillPattern(0xAB, 0), 0xAB);
    void* p = PlHeapAlloc(64, 0);
    EXPECT_TRUE(AllBytes(p, 0xAB, 64));
    PlHeapFree(p, 0);
    // With a mask the masked bits take the fill state, 0 without noise.
    PlHeapSetFillPattern(0xFF, 0x0F);
    p = PlHeapAlloc(64, 0);
    // 0xFF keeps its upper four bits, and the four masked by 0x0F come from the state, which is 0
    // here: 0xF0.
    EXPECT_TRUE(AllBytes(p, 0xF0, 64));
    PlHeapSetFillMode(PL_HEAP_FILL_NEW | PL_HEAP_FILL_RELEASED);
    PlHeapFree(p, 0);
}

TEST_F(HeapTest, FillOfReleasedHeapBlocks) {
    PlHeap heap(mem.data, kMB, 32);
    auto* kept = static_cast<uint8_t*>(heap.Alloc(64, 0));
    auto* released = static_cast<uint8_t*>(heap.Alloc(64, 0));
    std::memset(kept, 0x11, 64);
    std::memset(released, 0x22, 64);
    PlHeapSetFillPattern(0xCD, 0);
    PlHeapFree(released, 0);  // fill switched off: the bytes stay
    // The bytes of a released block can still be read, as they lie in mem.
    EXPECT_TRUE(AllBytes(released, 0x22, 64));
    PlHeapSetFillMode(PL_HEAP_FILL_RELEASED);
    PlHeapAddRef(kept, 0);
    PlHeapFree(kept, 0);  // only drops the reference: not filled
    EXPECT_TRUE(AllBytes(kept, 0x11, 64));
    PlHeapFree(kept, 0);  // released to the area: filled
    EXPECT_TRUE(AllBytes(kept, 0xCD, 64));
    EXPECT_EQ(Info(heap).usedCount, 0u);
    EXPECT_EQ(heap.Check(0), 1);
}

// The size index must never change which block a request gets: the same long
// random sequence of allocations, releases and compactions runs on an indexed
// heap and on one that walks its free list, and every block lands at the same
// offset in both.
TEST(HeapIndex, PlacementIdenticalToThePlainBestFitWalk) {
    constexpr uint32_t kSize = 4 * kMB;
    constexpr size_t kSlots = 600;
    // Each side has its own memory and its own generator with the same seed. The answers of the
    // test function stay in step only as long as both heaps ask in the same order, so a difference
    // there shows up too. mem comes first because heap is built on it.
    struct Side {
        Memory mem{kSize};
        PlHeap heap{mem.data, kSize, 32};
        std::vector<void*> slots = std::vector<void*>(kSlots, nullptr);
        std::mt19937 moveChoice{7};
        uint32_t Offset(const void* p) const { return uint32_t(Addr(p) - Addr(mem.data)); }
    };
    Side indexed, plain;
    ASSERT_NE(PlHeapFreeIndex::Of(indexed.heap.GetArea()), nullptr);
    // Without its index this heap searches the free list itself, which is the behaviour to match.
    PlHeapFreeIndex::Detach(plain.heap.GetArea());
    ASSERT_EQ(PlHeapFreeIndex::Of(plain.heap.GetArea()), nullptr);

    auto test = [](void*, void*, void* user) -> uint32_t {
        Side* s = static_cast<Side*>(user);
        // Of the eight values, 0 stops, 1 to 5 move the block and 6 and 7 leave it, so a
        // compaction can end half way or leave gaps.
        const uint32_t r = s->moveChoice() % 8;
        if (r == 0) return PL_HEAP_COMPACT_STOP;
        return r < 6 ? uint32_t(PL_HEAP_COMPACT_MOVE) : 0u;
    };
    auto move = [](void* from, void* to, void* user) {
        // Without this the slots would point at the old places after a compaction, and a later
        // free would get a stale pointer.
        for (void*& slot : static_cast<Side*>(user)->slots) {
            if (slot == from) slot = to;
        }
    };
    std::mt19937 rng(2024);
    for (int step = 0; step < 40000; ++step) {
        const uint32_t r = rng() % 1000;
        if (r < 3) {
            const uint32_t a = indexed.heap.Compact(test, move, &indexed, 0);
            const uint32_t b = plain.heap.Compact(test, move, &plain, 0);
            ASSERT_EQ(a, b) << "step " << step;
            for (size_t i = 0; i < kSlots; ++i) {
                ASSERT_EQ(indexed.slots[i] != nullptr, plain.slots[i] != nullptr);
                if (indexed.slots[i] != nullptr) {
                    // Offsets and not addresses are compared, since each side has an area of its
                    // own.
                    ASSERT_EQ(indexed.Offset(indexed.slots[i]), plain.Offset(plain.slots[i]))
                        << "step " << step << " slot " << i;
                }
            }
            continue;
        }
        const size_t slot = rng() % kSlots;
        const uint32_t pick = rng() % 10;
        // Six in ten requests are 1 to 256 bytes, three are 257 to 8256 and one is 8000 to 67999,
        // so that holes of very different sizes build up.
        const uint32_t size = pick < 6   ? 1 + rng() % 256
                              : pick < 9 ? 257 + rng() % 8000
                                         : 8000 + rng() % 60000;
        if (indexed.slots[slot] != nullptr) {
            indexed.heap.Free(indexed.slots[slot], 0);
            plain.heap.Free(plain.slots[slot], 0);
            indexed.slots[slot] = plain.slots[slot] = nullptr;
        } else {
            indexed.slots[slot] = indexed.heap.Alloc(size, 0);
            plain.slots[slot] = plain.heap.Alloc(size, 0);
            // A request may fail when no hole is large enough, but then on both sides.
            ASSERT_EQ(indexed.slots[slot] != nullptr, plain.slots[slot] != nullptr)
                << "step " << step;
            if (indexed.slots[slot] != nullptr) {
                ASSERT_EQ(indexed.Offset(indexed.slots[slot]), plain.Offset(plain.slots[slot]))
                    << "step " << step << " size " << size;
            }
        }
    }
    EXPECT_EQ(FreeListSizes(indexed.heap), FreeListSizes(plain.heap));
    EXPECT_EQ(indexed.heap.Check(0), 1);
    EXPECT_GT(Info(indexed.heap).freeCount, 20u);  // the walk had a list to search
}

}  // namespace
