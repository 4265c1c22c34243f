// Resources and the object manager: registration, deferred releases, the
// manager's end, private data copies and raw blocks, compaction.
#include "graphics/objects/resource/hy_object_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/memory/heap.h"
#include "graphics/objects/resource/hy_resource.h"
#include "graphics/objects/system/hy_error.h"
#include "tools/formats/model_writer.h"

namespace {

// Ids in the order of deletion. It lives outside the probes because it is read after they are
// gone; SetUp clears it, and so does a test that loops over cases.
std::vector<int>& Deleted() {
    static std::vector<int> log;
    return log;
}

// A resource that logs its deletion; countdown 1 stands for a model.
class Probe : public HyResource {
public:
    explicit Probe(int id, int32_t countdown = 0, const void* data = nullptr, size_t size = 0)
        : HyResource(data, size), m_id(id) {
        // The base constructor marks the object failed when there is no manager or the record is
        // refused. Stopping here leaves the base's own tag, which the test without a manager
        // checks.
        if (IsFailed()) return;
        SetCountdown(countdown);
        m_tag = PlMakeTag("PROB");
    }
    // Runs for a direct delete as well as for one made by the manager, so the log alone does not
    // tell the two apart.
    ~Probe() override { Deleted().push_back(m_id); }

    // Each callback keeps its own pair of old and new addresses, so the compaction test can check
    // that both came with the same values. A null first member means the call never happened.
    void DataMoving(void* oldData, void* newData) override { moving = {oldData, newData}; }
    void DataMoved(void* oldData, void* newData) override { moved = {oldData, newData}; }

    std::pair<void*, void*> moving{nullptr, nullptr};
    std::pair<void*, void*> moved{nullptr, nullptr};

private:
    int m_id;
};

// A manager with a heap of its own for one test.
class ManagerTest : public ::testing::Test {
protected:
    // Each test gets a fresh heap and manager. The reset comes before the creation because
    // creating a manager while another exists is refused, and one left behind would fail the whole
    // fixture.
    void SetUp() override {
        Deleted().clear();
        // aligned_alloc wants a size that is a multiple of the alignment: 65536 is 1024 * 64.
        m_area = std::aligned_alloc(64, kArea);
        m_heap = new PlHeap(m_area, kArea, 16);  // block sizes show the 16-byte rounding
        HyObjectManager_Reset();
        ASSERT_EQ(HyObjectManager_Create(m_heap), 1);
    }
    // The order is manager, heap, memory, since each uses the next. Some tests destroy the manager
    // themselves, hence the check.
    void TearDown() override {
        if (HyObjectManager_Get() != nullptr) HyObjectManager_Destroy();
        delete m_heap;
        std::free(m_area);
    }
    // Counts used blocks, not bytes: one allocation of 100 bytes makes it 1. It is 0 with only the
    // manager alive, so tests can compare it with 0 to find blocks left behind.
    uint32_t HeapUsed() const {
        PlHeapInfo info{};
        m_heap->GetInfo(&info, 0);
        return info.usedCount;
    }

    static constexpr uint32_t kArea = 64 * 1024;
    void* m_area = nullptr;
    PlHeap* m_heap = nullptr;
};

// The count runs on across tests, so compare it with a value taken earlier, not with a fixed
// number.
uint32_t Errors() { return HyErrorLastReport().count; }
int32_t LastCode() { return HyErrorLastReport().code; }

// A record of the {tag, payload size, header size} form with a kind word.
std::vector<uint8_t> Record(uint32_t payload, uint32_t header, uint16_t kindWord = 0) {
    // The words fill bytes 0 to 11 and the kind bytes 12 and 13, so header plus payload must come
    // to at least 14. Record(40, 24) gives 64 bytes, and whatever is not written keeps the 0xAB
    // filler.
    std::vector<uint8_t> bytes(header + payload, 0xAB);
    const uint32_t words[3] = {PlMakeTag("GIMG"), payload, header};
    std::memcpy(bytes.data(), words, sizeof words);
    std::memcpy(bytes.data() + 12, &kindWord, sizeof kindWord);
    return bytes;
}

// One node is enough for a well-formed chunk file. It ends in a 16-byte end chunk, which the copy
// test relies on.
std::vector<uint8_t> ModelFile() {
    ModelDesc desc;
    desc.nodes.resize(1);
    return ModelWriteFile(desc);
}

}  // namespace

// An object built without a manager is still a valid object: it can be released and deleted, but
// it joins no list and its subclass part is not set up.
TEST(HyResourceWithoutManager, CarriesTheFailedBitOnNoListAndIgnoresRelease) {
    HyObjectManager_Reset();
    const uint32_t before = Errors();
    Probe* p = new Probe(1);
    EXPECT_TRUE(p->IsFailed());
    EXPECT_EQ(LastCode(), HY_ERR_NO_OBJECT_MANAGER);
    EXPECT_EQ(p->GetListState(), HY_LIST_NONE);
    EXPECT_EQ(p->GetTag(), PlMakeTag("BASE"));  // the subclass built nothing
    p->Release();
    EXPECT_EQ(p->GetListState(), HY_LIST_NONE);
    EXPECT_EQ(HyObjectManager_Frame(), 0);
    delete p;
    // Construction, release, frame and delete together add exactly two reports.
    EXPECT_EQ(Errors(), before + 2);
    EXPECT_EQ(LastCode(), HY_ERR_NO_OBJECT_MANAGER);
}

// Both lists grow at the head. The second release of the same object changes nothing: one live,
// one pending, and an object count of 2 that covers both lists.
TEST_F(ManagerTest, RegistersNewestFirstAndReleasesOnce) {
    Probe* a = new Probe(1);
    Probe* b = new Probe(2);
    EXPECT_EQ(a->GetTag(), PlMakeTag("PROB"));
    EXPECT_EQ(HyObjectManager_Get()->GetLiveHead(), b);
    EXPECT_EQ(HyObjectManager_CountLive(), 2u);
    a->Release();
    a->Release();
    EXPECT_EQ(a->GetListState(), HY_LIST_RELEASE);
    EXPECT_EQ(HyObjectManager_CountLive(), 1u);
    EXPECT_EQ(HyObjectManager_CountPending(), 1u);
    EXPECT_EQ(HyObjectManager_Get()->GetObjectCount(), 2u);
    b->Release();
    EXPECT_EQ(HyObjectManager_Get()->GetReleaseHead(), b);
}

// A released object outlives as many frame ends as its countdown and is deleted by the next one.
// With 3 it survives three frames and goes in the fourth; with 0 it goes in the first.
TEST_F(ManagerTest, CountdownSetsTheFrameEndThatDeletes) {
    struct Case {
        int32_t countdown;
        int framesAlive;  // frame ends survived after the release
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.countdown);
        // The cases share one manager and one log, so each starts with an empty log.
        Deleted().clear();
        Probe* p = new Probe(7, c.countdown);
        p->Release();
        for (int i = 0; i < c.framesAlive; ++i) {
            ASSERT_EQ(HyObjectManager_Frame(), 1);
            EXPECT_TRUE(Deleted().empty());
        }
        ASSERT_EQ(HyObjectManager_Frame(), 1);
        EXPECT_EQ(Deleted(), std::vector<int>{7});
        EXPECT_EQ(HyObjectManager_CountPending(), 0u);
        EXPECT_EQ(HyObjectManager_Get()->GetObjectCount(), 0u);
    }
}

// The release list reads b, a, model. The frame deletes b and a, giving 3 then 2, while the model
// with countdown 1 stays. Its links must both be null, as it is now alone on the list.
TEST_F(ManagerTest, ReleasesOfOneFrameAreDeletedNewestFirstAndKeepTheirNeighbours) {
    Probe* model = new Probe(1, 1);
    Probe* a = new Probe(2);
    Probe* b = new Probe(3);
    model->Release();
    a->Release();
    b->Release();
    HyObjectManager_Frame();
    EXPECT_EQ(Deleted(), (std::vector<int>{3, 2}));
    EXPECT_EQ(HyObjectManager_Get()->GetReleaseHead(), model);
    EXPECT_EQ(model->GetPrev(), nullptr);
    EXPECT_EQ(model->GetNext(), nullptr);
}

// The destructor unlinks the object from whichever list holds it. Without that, a neighbour or the
// next frame would follow a pointer to freed memory.
TEST_F(ManagerTest, DirectDeleteLeavesNoDanglingEntry) {
    Probe* a = new Probe(1);
    Probe* b = new Probe(2);
    Probe* c = new Probe(3);
    delete b;  // the middle of the live list
    EXPECT_EQ(c->GetNext(), a);
    EXPECT_EQ(a->GetPrev(), c);
    EXPECT_EQ(HyObjectManager_CountLive(), 2u);
    a->Release();
    delete a;  // straight off the release list
    EXPECT_EQ(HyObjectManager_CountPending(), 0u);
    EXPECT_EQ(HyObjectManager_Frame(), 1);
    EXPECT_EQ(HyObjectManager_Get()->GetObjectCount(), 1u);
    delete c;
    EXPECT_EQ(HyObjectManager_Get()->GetObjectCount(), 0u);
    EXPECT_EQ(HeapUsed(), 0u);
}

// The manager's end does not wait for countdowns: the pending object with 5 left is deleted at
// once. A live object is not deleted, only reported and cut off from the manager.
TEST_F(ManagerTest, DestructionDeletesPendingAndReportsLive) {
    Probe* pending = new Probe(1, 5);
    // The temporary record lasts until the end of this statement. That is long enough, because the
    // constructor makes its own copy of the 32 bytes.
    Probe* live = new Probe(2, 0, Record(16, 16).data(), 32);
    pending->Release();
    const uint32_t before = Errors();
    EXPECT_EQ(HyObjectManager_Destroy(), 1);
    EXPECT_EQ(Deleted(), std::vector<int>{1});
    EXPECT_EQ(LastCode(), HY_ERR_CONTAINERS_REMAINING);
    EXPECT_EQ(Errors(), before + 1);
    EXPECT_EQ(HyObjectManager_CheckAbsent(), 1);
    // The live one outlived its manager: it no longer reaches it.
    EXPECT_EQ(live->GetManager(), nullptr);
    live->Release();
    delete live;
    EXPECT_EQ(LastCode(), HY_ERR_NO_OBJECT_MANAGER);
    // Destroying twice returns 0. The fixture's TearDown sees no manager and skips its own call.
    EXPECT_EQ(HyObjectManager_Destroy(), 0);
}

TEST_F(ManagerTest, FreeFunctionsReportMisuse) {
    // With a manager present the report is that one exists, although the heap argument is null as
    // well.
    EXPECT_EQ(HyObjectManager_Create(nullptr), 0);
    EXPECT_EQ(LastCode(), HY_ERR_OBJECT_MANAGER_EXISTS);
    EXPECT_EQ(HyObjectManager_CheckAbsent(), 0);
    EXPECT_EQ(LastCode(), HY_ERR_OBJECT_MANAGER_REMAINING);
    EXPECT_EQ(HyObjectManager_GetHeap(), m_heap);
    PlHeapInfo info{};
    EXPECT_EQ(HyObjectManager_GetHeapInfo(&info), 1);
    EXPECT_EQ(info.areaSize, m_heap->GetAreaSize(0));
    void* block = HyObjectManager_Alloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(HeapUsed(), 1u);
    HyObjectManager_Free(block);
    EXPECT_EQ(HeapUsed(), 0u);
    // From here on the free functions run without a manager and answer with null or 0.
    ASSERT_EQ(HyObjectManager_Destroy(), 1);
    EXPECT_EQ(HyObjectManager_Alloc(16), nullptr);
    EXPECT_EQ(HyObjectManager_GetHeapInfo(&info), 0);
    EXPECT_EQ(HyObjectManager_CountLive(), 0u);
}

// The number of bytes copied comes from the record itself, not from the size passed in, which is
// only an upper bound. A record that does not fit within that bound is refused and leaves the
// object failed.
TEST_F(ManagerTest, CopyLengthFollowsTheRecordsFraming) {
    const std::vector<uint8_t> model = ModelFile();
    ASSERT_FALSE(model.empty());
    std::vector<uint8_t> padded = model;
    padded.resize(model.size() + 100, 0xEE);  // bytes after the end chunk are not copied
    const size_t endChunk = model.size() - 16;
    ASSERT_EQ(std::memcmp(model.data() + endChunk, "QEND", 4), 0);

    // One byte short, which leaves the end chunk incomplete.
    std::vector<uint8_t> truncated(model.begin(), model.end() - 1);
    std::vector<uint8_t> noEnd = model;
    std::memcpy(noEnd.data() + endChunk, "QENX", 4);
    std::vector<uint8_t> hugeChunk = model;
    // This close to 2^32 the count also catches 32-bit wrap-around: adding 16 to it gives 0, which
    // would look like a position inside the data.
    const uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(hugeChunk.data() + 4, &huge, 4);  // the header chunk's byte count
    const std::vector<uint8_t> record = Record(40, 24);

    struct Case {
        const char* name;
        const std::vector<uint8_t>* data;
        size_t size;
        size_t copied;  // 0: refused
    };
    // The plain record is 24 + 40 = 64 bytes, so 63 is one too few. A size of 8 does not even hold
    // the three header words, which take 12.
    const Case cases[] = {
        {"chunk file", &model, model.size(), model.size()},
        {"chunk file with trailing bytes", &padded, padded.size(), model.size()},
        {"chunk file cut in its end chunk", &truncated, truncated.size(), 0},
        {"chunk file without end chunk", &noEnd, noEnd.size(), 0},
        {"chunk walking off the data", &hugeChunk, hugeChunk.size(), 0},
        {"record", &record, record.size(), 64},
        {"record longer than its data", &record, 63, 0},
        {"record shorter than a header", &record, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* p = new Probe(1, 0, c.data->data(), c.size);
        if (c.copied == 0) {
            EXPECT_TRUE(p->IsFailed());
            EXPECT_EQ(p->GetData(), nullptr);
            // A refused record is reported with the allocation failure code, though the heap has
            // room for it.
            EXPECT_EQ(LastCode(), HY_ERR_CONTAINER_ALLOC_FAILED);
        } else {
            ASSERT_FALSE(p->IsFailed());
            // The object must own a copy, so a pointer equal to the source would be wrong.
            ASSERT_NE(p->GetData(), c.data->data());
            EXPECT_EQ(PlHeapGetSize(p->GetData(), 0), c.copied);
            EXPECT_EQ(std::memcmp(p->GetData(), c.data->data(), c.copied), 0);
        }
        delete p;
        EXPECT_EQ(HeapUsed(), 0u);
    }
}

// The payload is rounded up to 16 bytes and a 16-byte header is added: 17 becomes 32 in a block of
// 48. A size of 0 is allowed and yields a block with the header alone.
TEST_F(ManagerTest, RawBlocksHaveTheirHeaderAndRoundTheirPayload) {
    struct Case {
        uint32_t size, payload;
    };
    for (const Case& c : {Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{0, 0}}) {
        SCOPED_TRACE(c.size);
        // A probe on the stack must not be released, as the manager would later delete it. Its
        // destructor gives the block back at the end of each round.
        Probe p(1);
        ASSERT_EQ(p.AllocData(c.size), 1);
        HyRawBlockHeader h;
        std::memcpy(&h, p.GetData(), sizeof h);
        EXPECT_EQ(h.tag, PlMakeTag("TPME"));
        EXPECT_EQ(h.payloadSize, c.payload);
        EXPECT_EQ(h.headerSize, 16u);
        EXPECT_EQ(h.words[0] | h.words[1], 0);
        EXPECT_EQ(PlHeapGetSize(p.GetData(), 0), c.payload + 16);
        EXPECT_EQ(p.AllocData(8), 0);  // a record is kept once
    }
    EXPECT_EQ(HeapUsed(), 0u);
}

// The kind is the low four bits of the word at byte 12, so 0x1237 gives 7. Without a record, or
// with one that ends before that word, the answer is 0.
TEST_F(ManagerTest, DataKindIsTheLowNibbleOfTheHeaderWord) {
    const std::vector<uint8_t> record = Record(0, 16, 0x1237);
    Probe p(1, 0, record.data(), record.size());
    EXPECT_EQ(p.GetDataKind(), 7);
    Probe bare(2);
    EXPECT_EQ(bare.GetDataKind(), 0);
    // A bare 12-byte header ends before the word.
    const uint32_t words[3] = {PlMakeTag("GIMG"), 0, 12};
    std::vector<uint8_t> header(12);
    std::memcpy(header.data(), words, sizeof words);
    Probe headerOnly(3, 0, header.data(), header.size());
    ASSERT_NE(headerOnly.GetData(), nullptr);
    EXPECT_EQ(headerOnly.GetDataKind(), 0);
}

// Compaction runs at a frame end, and only when requested. Pointers from GetData have to be
// fetched again after it.
TEST_F(ManagerTest, CompactionMovesOwnedRecordsAndNeverAChunkFile) {
    // The heap hands out blocks from the top down and moves a used block up
    // into free space after it: with the gaps gone, the raw block and the
    // chunk file each have free space above them; only the raw block moves.
    const std::vector<uint8_t> model = ModelFile();
    // The order of creation sets the layout. From the top of the heap down it is gap, file, gap,
    // raw.
    Probe* gapAboveFile = new Probe(1);
    gapAboveFile->AllocData(512);
    Probe* file = new Probe(2, 0, model.data(), model.size());
    Probe* gapAboveRaw = new Probe(3);
    gapAboveRaw->AllocData(512);
    Probe* raw = new Probe(4);
    ASSERT_EQ(raw->AllocData(100), 1);
    ASSERT_LT(raw->GetData(), file->GetData());
    // A direct delete frees the gap blocks immediately. A release would leave them in place until
    // a frame end.
    delete gapAboveFile;
    delete gapAboveRaw;
    // Skips the 16-byte header and marks the 100 bytes asked for, so the contents can be
    // recognised at the new address.
    std::memset(static_cast<uint8_t*>(raw->GetData()) + 16, 0x5A, 100);
    void* rawBefore = raw->GetData();
    void* fileBefore = file->GetData();

    HyObjectManager_Frame();  // nothing requested: nothing moves
    EXPECT_EQ(raw->GetData(), rawBefore);
    HyObjectManager_RequestCompaction();
    ASSERT_EQ(HyObjectManager_Frame(), 1);
    // The request is used up by one frame and does not repeat.
    EXPECT_EQ(HyObjectManager_Get()->GetCompactionRequest(), 0);

    EXPECT_NE(raw->GetData(), rawBefore);
    EXPECT_EQ(raw->moving, std::make_pair(rawBefore, raw->GetData()));
    EXPECT_EQ(raw->moved, raw->moving);
    // The last of the 100 marked bytes, at offset 115, proves that the whole payload moved and not
    // just its start.
    EXPECT_EQ(static_cast<uint8_t*>(raw->GetData())[16 + 99], 0x5A);
    EXPECT_EQ(file->GetData(), fileBefore);
    // The chunk file stays put and does not get the callback either.
    EXPECT_EQ(file->moving.first, nullptr);
    EXPECT_EQ(std::memcmp(file->GetData(), model.data(), model.size()), 0);
    EXPECT_EQ(m_heap->Check(0), 1);
    delete raw;
    delete file;
    EXPECT_EQ(HeapUsed(), 0u);
}
