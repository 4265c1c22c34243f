// The movie work heap: sources in priority order, direct areas as fill
// levels, registered heaps, the framework heap as the last resort.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "framework/memory/heap.h"
#include "sound/movie/work/ml_sfd_work.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_heap.h"

namespace {

constexpr uint32_t kMiB = 1u << 20;
constexpr uint32_t kRowArea = 16 * kMiB;

uintptr_t Addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// An area of the given size that is never written: the work heap only
// computes addresses in it.
struct Area {
    explicit Area(uint32_t size) : raw(static_cast<uint8_t*>(std::aligned_alloc(64, size + 64))) {}
    ~Area() { std::free(raw); }
    uint8_t* At(uint32_t offset) const { return raw + offset; }
    uint8_t* raw;
};

// The work part with an output that does nothing, deleted as the system
// deletes it (its TTL passed).
class TestWork : public MlSfdWork {
public:
    ~TestWork() override { SetTtl(-1); }
    int CreateOutput() override { return 1; }
    void OutputFrame(MWPLY, MlSfdFrameInfo*) override {}
    void DestroyOutput() override {}
};

class MlSfdWorkTest : public ::testing::Test {
protected:
    TestHeap m_heap{1 * kMiB};
    std::unique_ptr<MlSfdWork> m_work = std::make_unique<TestWork>();
};

TEST_F(MlSfdWorkTest, GameRegistrationServesLargeWorksFromTheAreaAndSmallOnesFromTheFrameworkHeap) {
    Area area(kRowArea);
    uint8_t* start = area.At(8);  // first 64-byte boundary 56 bytes in
    ASSERT_EQ(m_work->RegistMemory(start, kRowArea, kRowArea, 4096, 127), 1);

    void* large = m_work->Alloc(5 * kMiB, 64);
    EXPECT_EQ(large, area.At(64));
    const MlSfdWorkEntry* w = m_work->GetWorkList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind, MLSFD_WORK_DIRECT);
    EXPECT_EQ(w->block, start);
    EXPECT_EQ(w->blockSize, 5 * kMiB + 56);
    EXPECT_EQ(m_work->GetDirectList()->used, 5 * kMiB + 56);

    void* small = m_work->Alloc(2000, 64);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(m_work->GetWorkList()->kind, MLSFD_WORK_FRAMEWORK);
    EXPECT_TRUE(Addr(small) < Addr(start) || Addr(small) >= Addr(start) + kRowArea);
    // The test heap's own alignment is 32: the work is still 64-aligned.
    EXPECT_EQ(Addr(small) % 64, 0u);

    EXPECT_EQ(m_work->TooLarge(17 * kMiB), 1);
    EXPECT_EQ(m_work->TooLarge(kRowArea), 0);

    // Re-registering with a size not above the used amount is refused.
    EXPECT_EQ(m_work->RegistMemory(start, 5 * kMiB + 56, kRowArea, 4096, 127), 0);
    EXPECT_EQ(m_work->GetDirectList()->size, kRowArea);
    EXPECT_EQ(m_work->RegistMemory(start, 5 * kMiB + 57, kRowArea, 4096, 127), 1);
    EXPECT_EQ(m_work->GetDirectList()->largest, 5 * kMiB + 57);

    m_work->Free(large);
    m_work->Free(small);
    EXPECT_EQ(m_work->GetDirectList()->used, 0u);
    EXPECT_EQ(m_work->GetWorkList(), nullptr);
    m_work.reset();
    EXPECT_EQ(m_heap.UsedBlocks(), 0u);
}

TEST_F(MlSfdWorkTest, RegistrationCutsPiecesAndRefusesEmptySources) {
    Area area(4096);
    struct Case {
        uint32_t size, largest, smallest;
        int result;
        uint32_t keptLargest, keptSmallest;
    };
    const Case cases[] = {
        {4096, 8192, 100, 1, 4096, 100},   // largest cut to the size
        {4096, 1024, 2048, 1, 1024, 1024},  // smallest cut to the largest
        {0, 1024, 0, 0, 0, 0},
        {4096, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TestWork work;
        EXPECT_EQ(work.RegistMemory(area.raw, c.size, c.largest, c.smallest, 1), c.result) << c.size;
        if (c.result == 0) {
            EXPECT_EQ(work.GetDirectList(), nullptr);
            continue;
        }
        EXPECT_EQ(work.GetDirectList()->largest, c.keptLargest);
        EXPECT_EQ(work.GetDirectList()->smallest, c.keptSmallest);
    }
    EXPECT_EQ(m_work->RegistMemory(nullptr, 4096, 4096, 0, 1), 0);
    EXPECT_EQ(m_work->RegistHeap(nullptr, 4096, 4096, 0, 1), 0);

    // A heap's limit is cut to its area size.
    Area heapArea(64 * 1024);
    PlHeap heap(heapArea.raw, 64 * 1024, 16);
    ASSERT_EQ(m_work->RegistHeap(&heap, 1 * kMiB, 1 * kMiB, 0, 1), 1);
    EXPECT_EQ(m_work->GetHeapList()->sizeLimit, heap.GetAreaSize(0));
    EXPECT_EQ(m_work->GetHeapList()->largest, heap.GetAreaSize(0));
    EXPECT_EQ(m_work->UnregistHeap(&heap), 1);
}

TEST_F(MlSfdWorkTest, LowerPrioritiesAreTriedFirstAndReRegistrationMovesAnEntry) {
    Area a(4096), b(4096), c(4096);
    ASSERT_EQ(m_work->RegistMemory(a.raw, 4096, 4096, 0, 127), 1);
    ASSERT_EQ(m_work->RegistMemory(b.raw, 4096, 4096, 0, 10), 1);
    ASSERT_EQ(m_work->RegistMemory(c.raw, 4096, 4096, 0, 10), 1);
    EXPECT_EQ(m_work->Alloc(100, 4), b.raw);  // 10 before 127, b registered before c

    auto order = [&] {
        std::vector<uint8_t*> seen;
        const MlSfdMemoryEntry* last = nullptr;
        for (const MlSfdMemoryEntry* e = m_work->GetDirectList(); e != nullptr; e = e->next) {
            EXPECT_EQ(e->prev, last);
            seen.push_back(e->address);
            last = e;
        }
        return seen;
    };
    EXPECT_EQ(order(), (std::vector<uint8_t*>{b.raw, c.raw, a.raw}));
    // Above every other priority: to the end, and the walk stops there.
    ASSERT_EQ(m_work->RegistMemory(b.raw, 4096, 4096, 0, 200), 1);
    EXPECT_EQ(order(), (std::vector<uint8_t*>{c.raw, a.raw, b.raw}));
    // Equal to an existing priority: after it.
    ASSERT_EQ(m_work->RegistMemory(c.raw, 4096, 4096, 0, 127), 1);
    EXPECT_EQ(order(), (std::vector<uint8_t*>{a.raw, c.raw, b.raw}));
    EXPECT_EQ(m_work->Alloc(100, 4), a.raw);
}

TEST_F(MlSfdWorkTest, PiecesOutsideAnAreasRangeOrFillGoElsewhere) {
    Area a(4096), b(4096);
    ASSERT_EQ(m_work->RegistMemory(a.raw, 4096, 1024, 256, 1), 1);
    ASSERT_EQ(m_work->RegistMemory(b.raw, 4096, 4096, 0, 2), 1);
    struct Case {
        uint32_t size;
        uint8_t* expected;
    };
    const Case cases[] = {
        {100, b.raw},              // below a's smallest piece
        {2048, b.raw + 128},       // above a's largest (b's fill 100, aligned to 64)
        {1024, a.raw},             // fits a
        {1024, a.raw + 1024},
        {1024, a.raw + 2048},
        {1024, a.raw + 3072},
        {256, b.raw + 2048 + 128},  // a is full
    };
    for (const Case& c : cases) EXPECT_EQ(m_work->Alloc(c.size, 64), c.expected) << c.size;
    EXPECT_EQ(m_work->GetDirectList()->used, 4096u);
}

TEST_F(MlSfdWorkTest, RegisteredHeapBlocksAreRoundedAndGivenBack) {
    Area heapArea(64 * 1024);
    PlHeap heap(heapArea.raw, 64 * 1024, 16);
    ASSERT_EQ(m_work->RegistHeap(&heap, 8192, 4096, 0, 1), 1);

    void* p = m_work->Alloc(1000, 64);
    ASSERT_NE(p, nullptr);
    const MlSfdWorkEntry* w = m_work->GetWorkList();
    EXPECT_EQ(w->kind, MLSFD_WORK_HEAP);
    EXPECT_EQ(w->blockSize, 1008u + 64u);  // rounded to 16, plus the alignment
    EXPECT_EQ(Addr(p) % 64, 0u);
    EXPECT_GE(Addr(p), Addr(w->block));
    EXPECT_LE(Addr(p) + 1000, Addr(w->block) + w->blockSize);
    EXPECT_EQ(m_work->GetHeapList()->used, 1072u);

    // The size limit counts what was handed out: 8192 leaves room for six more.
    int fromHeap = 0;
    std::vector<void*> more;
    for (int i = 0; i < 8; i++) {
        more.push_back(m_work->Alloc(1000, 64));
        fromHeap += m_work->GetWorkList()->kind == MLSFD_WORK_HEAP;
    }
    EXPECT_EQ(fromHeap, 6);

    {
        DebugCapture out;
        EXPECT_EQ(m_work->UnregistHeap(&heap), 0);
        EXPECT_TRUE(out.Contains("[mlsfd]err: UnregistHeap fail.\n"));
    }
    for (void* q : more) m_work->Free(q);
    m_work->Free(p);
    EXPECT_EQ(m_work->GetHeapList()->used, 0u);
    PlHeapInfo info{};
    heap.GetInfo(&info, 0);
    EXPECT_EQ(info.usedCount, 0u);
    EXPECT_EQ(m_work->UnregistHeap(&heap), 1);
    EXPECT_EQ(m_work->GetHeapList(), nullptr);
}

TEST_F(MlSfdWorkTest, FailuresAndRefusalsAnswerZeroWithTheirMessages) {
    Area area(4096);
    ASSERT_EQ(m_work->RegistMemory(area.raw, 4096, 4096, 0, 1), 1);
    DebugCapture out;
    struct Case {
        uint32_t size, alignment;
        const char* message;
    };
    const Case cases[] = {
        {100, 0, "[mlsfd]err: work alloc refused.<100 byte, align 0>"},
        {100, 48, "[mlsfd]err: work alloc refused.<100 byte, align 48>"},
        {UINT32_MAX - 10, 64, "[mlsfd]err: work alloc refused."},
        {2 * kMiB, 64, "[mlsfd]err: work alloc fail.<2097152 byte>\n"},  // beyond the 1 MiB test heap
    };
    for (const Case& c : cases) {
        out.Clear();
        EXPECT_EQ(m_work->Alloc(c.size, c.alignment), nullptr) << c.size;
        EXPECT_TRUE(out.Contains(c.message)) << out.Text();
    }
    EXPECT_EQ(m_work->GetWorkList(), nullptr);
    EXPECT_EQ(m_work->GetDirectList()->used, 0u);

    out.Clear();
    int dummy = 0;
    m_work->Free(&dummy);
    char expected[64];
    std::snprintf(expected, sizeof(expected), "[mlsfd]war: request ptr(%p) is not exist.\n",
                  static_cast<void*>(&dummy));
    EXPECT_TRUE(out.Contains(expected)) << out.Text();
}

TEST_F(MlSfdWorkTest, DirectAreaSumsDoNotWrap) {
    // A registered area of almost 4 GiB: the heap never writes into it.
    Area area(64);
    ASSERT_EQ(m_work->RegistMemory(area.raw, UINT32_MAX, UINT32_MAX, 0, 1), 1);
    void* first = m_work->Alloc(0xF0000000u, 64);
    EXPECT_EQ(first, area.raw);
    DebugCapture out;
    // 0xF0000000 + 0x10000000 passes the area's end; in 32 bits it would fit.
    EXPECT_EQ(m_work->Alloc(0x10000000u, 64), nullptr);
    EXPECT_TRUE(out.Contains("[mlsfd]err: work alloc fail."));
    EXPECT_EQ(m_work->GetDirectList()->used, 0xF0000000u);
    m_work->Free(first);
}

TEST_F(MlSfdWorkTest, DestructionWithALiveWorkReportsItAndKeepsTheArea) {
    Area area(kRowArea);
    ASSERT_EQ(m_work->RegistMemory(area.raw, kRowArea, kRowArea, 4096, 127), 1);
    ASSERT_NE(m_work->Alloc(5 * kMiB, 64), nullptr);
    const uint32_t blocks = m_heap.UsedBlocks();  // the area's record and the work's
    DebugCapture out;
    m_work.reset();
    const std::string text = out.Text();
    const size_t exist = text.find("[mlsfd]err: exist allocate work.\n");
    const size_t unregist = text.find("[mlsfd]err: UnregistMemory fail.\n");
    ASSERT_NE(exist, std::string::npos) << text;
    ASSERT_NE(unregist, std::string::npos) << text;
    EXPECT_LT(exist, unregist);
    EXPECT_EQ(m_heap.UsedBlocks(), blocks);
}

TEST_F(MlSfdWorkTest, DestructionWithoutWorksUnregistersEverySource) {
    Area a(4096), heapArea(64 * 1024);
    PlHeap heap(heapArea.raw, 64 * 1024, 16);
    ASSERT_EQ(m_work->RegistMemory(a.raw, 4096, 4096, 0, 1), 1);
    ASSERT_EQ(m_work->RegistHeap(&heap, 4096, 4096, 0, 1), 1);
    m_work->Free(m_work->Alloc(100, 64));
    DebugCapture out;
    m_work.reset();
    EXPECT_EQ(out.Text(), "");
    EXPECT_EQ(m_heap.UsedBlocks(), 0u);
}

}  // namespace
