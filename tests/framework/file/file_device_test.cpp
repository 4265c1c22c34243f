// The device file's request machine, driven through a scripted device.
#include "framework/file/file_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/file/file_server.h"
#include "framework/memory/heap.h"
#include "tests/support/debug_capture.h"

namespace {

// Shared by the scripted devices, so it records the order of steps across devices as well as
// within one. SetUp empties it, and a test clears it again when only later steps matter.
std::vector<std::string> g_log;

// A device over an in-memory text whose open and read can be told to wait
// a number of passes, and whose open can fail.
class ScriptDevice : public PlFileDevice {
public:
    // The base class gets the "mem+" letter and resolves it while constructing, so the server and
    // its assign must exist first. m_name only labels log entries.
    ScriptDevice(const char* name, std::string contents)
        : PlFileDevice("mem+", name), m_name(name), m_contents(std::move(contents)) {}

    // The number of calls that answer 0 before the step goes through: with 2, the third call
    // opens.
    int openWaits = 0;
    int readWaits = 0;
    bool failOpen = false;
    // Makes the seek step ask for a nested step, to reach the refusal of a second nesting level.
    bool nestInSeek = false;
    bool open = false;
    uint32_t position = 0;

    // Answers 1 only when a file was really open, and logs only then. The base's m_openFlag has to
    // change together with open, since the server works with the base class and can't see this
    // class's own flag.
    int Close() override {
        if (!open) return 0;
        Log("close");
        open = false;
        m_openFlag = 0;
        return 1;
    }
    // A low step answers 1 when done and 0 to be called again on a later pass. An open file
    // answers 1 without logging, which is why several requests in a row leave a single "open" in
    // the log.
    int _execReadOpenLow() override {
        if (open) return 1;
        if (failOpen) return Fail(PL_FILE_ERR_OPEN);
        if (m_waited < openWaits) {
            ++m_waited;
            return 0;
        }
        // The open and read steps share this counter. Without the reset, waits spent on the open
        // would be taken off those of the read that follows.
        m_waited = 0;
        Log("open");
        open = true;
        m_openFlag = 1;
        return 1;
    }
    int _execWriteOpenLow() override { return 1; }
    int _execSizeLow() override {
        // m_size is -1 until the first size step, then keeps its value, so later requests reuse
        // it.
        if (m_size < 0) m_size = int32_t(m_contents.size());
        return 1;
    }
    int _execReadLow() override {
        if (m_waited < readWaits) {
            ++m_waited;
            return 0;
        }
        m_waited = 0;
        Log("read " + std::to_string(position) + "+" + std::to_string(m_frame.length));
        // There is no bounds check here. The copy relies on the range step having rejected or cut
        // the request and on the seek step having set position, so both must come before the read.
        std::memcpy(m_frame.arg1, m_contents.data() + position, m_frame.length);
        position += m_frame.length;
        return 1;
    }
    int _execWriteLow() override {
        Log("write");
        return 1;
    }
    int _execFIFOReadLow() override { return 1; }
    int _execSeekLow() override {
        if (nestInSeek) {
            // A nested step cannot nest again.
            Nest(0, &PlFileDevice::_execSizeLow, nullptr, nullptr, 0, 0);
            return 0;
        }
        // Only the seek moves position to the requested offset; the read then advances it by the
        // length copied.
        position = m_frame.offset;
        return 1;
    }
    int _execReadOpenWait() override {
        // The wait form spins on the low form until it answers nonzero, so the scripted waits are
        // used up inside one call: openWaits of 3 takes four turns of this loop and no server
        // pass.
        while (_execReadOpenLow() == 0) {
        }
        return 1;
    }
    int _execWriteOpenWait() override { return 1; }
    int _execSizeWait() override { return _execSizeLow(); }
    int _execReadWait() override {
        while (_execReadLow() == 0) {
        }
        return 1;
    }
    int _execWriteWait() override { return _execWriteLow(); }
    int _execSeekWait() override { return _execSeekLow(); }

private:
    void Log(const std::string& what) { g_log.push_back(m_name + ":" + what); }
    std::string m_name;
    std::string m_contents;
    int m_waited = 0;
};

// Gives each test a fresh server with "mem+" mounted. Devices local to a test body are destroyed
// before TearDown runs, so they leave the server's list while the server still exists.
class FileDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        ASSERT_EQ(PlFileServerCreate(), 1);
        ASSERT_EQ(PlFileServerAssign("mem+", PLFS_DEVICE_HOST, "/mem", 0), 1);
    }
    void TearDown() override { PlFileServerDestroy(); }
};

// 36 characters in which a digit stands at its own offset and the letters start at 10, so expected
// text can be read off an offset: 20 is "k", 30 is "u".
const std::string kText = "0123456789abcdefghijklmnopqrstuvwxyz";

TEST_F(FileDeviceTest, RegistersAndTags) {
    ScriptDevice a("a", kText);
    EXPECT_EQ(a.GetTag(), PlMakeTag("FILE"));
    EXPECT_EQ(a.GetState(), PL_FILE_STATE_IDLE);
    EXPECT_STREQ(a.GetPath(), "/mem/a");
    EXPECT_EQ(a.GetResolveResult(), int32_t(PLFS_DEVICE_HOST));
    // The size is unknown until a request has run the size step, and -1 marks that, which keeps it
    // apart from an empty file.
    EXPECT_EQ(a.GetSize(), -1);
    EXPECT_EQ(a.GetFlags(), 0u);
    EXPECT_EQ(PlFileServerGet()->GetFirstDevice(), &a);
}

TEST_F(FileDeviceTest, QueuedRequestsAdvanceOncePerFrame) {
    ScriptDevice a("a", kText);
    // Two open waits and one read wait should cost three unfinished passes, with the request done
    // in the fourth.
    a.openWaits = 2;
    a.readWaits = 1;
    char buffer[8] = {};
    ASSERT_EQ(a.ReadAsync(buffer, 4, 6), 1);
    EXPECT_TRUE(a.IsBusy());
    EXPECT_EQ(a.GetState(), PL_FILE_STATE_IDLE);  // nothing runs until the server steps it

    // Frame 1 and 2: the open waits. Frame 3: open, size, range, seek, then the
    // read waits once. Frame 4: the read completes.
    const bool busyAfter[] = {true, true, true, false};
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_EQ(PlFileServerExecute(), 1);
        EXPECT_EQ(a.IsBusy(), busyAfter[frame]) << "frame " << frame;
        if (busyAfter[frame]) {
            // A request that is waiting stays in the running state between passes; it doesn't fall
            // back to idle.
            EXPECT_EQ(a.GetState(), PL_FILE_STATE_RUNNING);
        }
    }
    EXPECT_FALSE(a.HasError());
    EXPECT_EQ(a.GetState(), PL_FILE_STATE_IDLE);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(a.GetSize(), int32_t(kText.size()));
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:open", "a:read 4+6"}));
}

// With no waits scripted, one pass finishes a request and goes straight on to the next in the
// queue. Three requests therefore need one server call, not three.
TEST_F(FileDeviceTest, QuickRequestsChainWithinOnePass) {
    ScriptDevice a("a", kText);
    char one[4] = {}, two[4] = {};
    ASSERT_EQ(a.OpenAsync(), 1);
    ASSERT_EQ(a.ReadAsync(one, 0, 4), 1);
    ASSERT_EQ(a.ReadAsync(two, 10, 4), 1);
    PlFileServerExecute();
    EXPECT_FALSE(a.IsBusy());
    EXPECT_EQ(std::string(one, 4), "0123");
    EXPECT_EQ(std::string(two, 4), "abcd");
}

// A new device is linked at the head of the server's list and a pass walks from the head, so b,
// built last, goes first although a's request was queued earlier.
TEST_F(FileDeviceTest, PassesRunNewestDeviceFirst) {
    ScriptDevice a("a", kText);
    ScriptDevice b("b", kText);
    ASSERT_EQ(a.OpenAsync(), 1);
    ASSERT_EQ(b.OpenAsync(), 1);
    PlFileServerExecute();
    EXPECT_EQ(g_log, (std::vector<std::string>{"b:open", "a:open"}));
}

TEST_F(FileDeviceTest, FailureDiscardsTheQueueAndClearsBusy) {
    ScriptDevice a("a", kText);
    // The first read fails in the range step, before this wait could count. It matters only for
    // the read issued after the failure.
    a.readWaits = 1;
    char first[4] = {}, second[4] = {'-', '-', '-', '-'};
    DebugCapture capture;
    // The last valid offset is 35. Offset 36 has no byte behind it, so it counts as a bad seek and
    // not as a read of zero bytes.
    ASSERT_EQ(a.ReadAsync(first, uint32_t(kText.size()), 4), 1);  // offset == size
    ASSERT_EQ(a.ReadAsync(second, 0, 4), 1);
    PlFileServerExecute();
    EXPECT_FALSE(a.IsBusy());
    EXPECT_TRUE(a.HasError());
    EXPECT_EQ(a.GetErrorCode(), PL_FILE_ERR_SEEK);
    EXPECT_TRUE(capture.Contains("bad seek point."));
    // Extra passes give a request wrongly left in the queue the chance to run and overwrite the
    // dashes.
    for (int i = 0; i < 3; ++i) PlFileServerExecute();
    EXPECT_EQ(std::string(second, 4), "----");  // discarded, never run
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:open"}));

    // The next request clears the error bit.
    ASSERT_EQ(a.ReadAsync(second, 0, 4), 1);
    EXPECT_FALSE(a.HasError());
    // The first pass uses up the read wait and the second copies. The file stayed open through the
    // failure, so no pass goes to opening it.
    PlFileServerExecute();
    PlFileServerExecute();
    EXPECT_FALSE(a.IsBusy());
    EXPECT_EQ(std::string(second, 4), "0123");
}

TEST_F(FileDeviceTest, FailedOpenReportsErrorTen) {
    ScriptDevice a("a", kText);
    a.failOpen = true;
    char buffer[4];
    // The synchronous call answers 0 and also leaves the device idle, so the failure doesn't block
    // the next request.
    EXPECT_EQ(a.Read(buffer, 0, 4), 0);
    EXPECT_EQ(a.GetErrorCode(), PL_FILE_ERR_OPEN);
    EXPECT_FALSE(a.IsBusy());
    a.failOpen = false;
    // The same device works again once the open succeeds: an error belongs to a request and
    // doesn't disable the device.
    EXPECT_EQ(a.Read(buffer, 0, 4), 1);
}

// No server pass is made here. The synchronous read itself drives the queued request through its
// three open waits and two read waits before starting its own, and the log shows that order.
TEST_F(FileDeviceTest, SynchronousRequestFinishesQueuedOnesFirst) {
    ScriptDevice a("a", kText);
    a.openWaits = 3;
    a.readWaits = 2;
    char queued[3] = {}, sync[3] = {};
    ASSERT_EQ(a.ReadAsync(queued, 20, 3), 1);
    EXPECT_EQ(a.Read(sync, 1, 3), 1);
    EXPECT_FALSE(a.IsBusy());
    EXPECT_EQ(std::string(queued, 3), "klm");
    EXPECT_EQ(std::string(sync, 3), "123");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:open", "a:read 20+3", "a:read 1+3"}));
}

TEST_F(FileDeviceTest, RangeCheck) {
    ScriptDevice a("a", kText);
    DebugCapture capture;
    // Filled with dots so that a copy running past the end of the file shows up as a changed dot.
    std::vector<char> buffer(64, '.');
    // Length 0 reads to the end.
    ASSERT_EQ(a.Read(buffer.data(), 30, 0), 1);
    EXPECT_EQ(std::string(buffer.data(), 7), "uvwxyz.");
    // Over-long reads are cut at the end with a warning.
    ASSERT_EQ(a.Read(buffer.data(), 0, 100), 1);
    EXPECT_TRUE(capture.Contains("read request size is too large. limited to file-end."));
    EXPECT_EQ(std::string(buffer.data(), kText.size() + 1), kText + ".");
    // Offsets at or past the end fail with error 13.
    for (uint32_t offset : {uint32_t(kText.size()), uint32_t(kText.size() + 5), 0xFFFFFFFFu}) {
        EXPECT_EQ(a.Read(buffer.data(), offset, 1), 0) << offset;
        EXPECT_EQ(a.GetErrorCode(), PL_FILE_ERR_SEEK) << offset;
    }
}

TEST_F(FileDeviceTest, LoadAllocatesTheFileSizeAndQueuedLoadCloses) {
    ScriptDevice a("a", kText);
    // With length 0 the buffer takes its size from the file, so the size step has to run before
    // the allocation.
    ASSERT_EQ(a.LoadAsync(nullptr, 0, 0), 1);
    PlFileServerExecute();
    EXPECT_FALSE(a.IsBusy());
    ASSERT_NE(a.GetData(), nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(a.GetData()), kText.size()), kText);
    // The block holds exactly the 36 bytes of the file, with no terminator. Text made from it
    // needs an explicit length.
    EXPECT_EQ(PlHeapGetSize(a.GetData(), 0), kText.size());
    EXPECT_EQ(g_log.back(), "a:close");

    // The synchronous form keeps the file open; a second load replaces the buffer.
    g_log.clear();
    // A load with an offset and a length puts the part it read at the start of the new buffer:
    // offset 10 gives "abcde" at index 0.
    ASSERT_EQ(a.Load(nullptr, 10, 5), 1);
    EXPECT_EQ(std::string(static_cast<char*>(a.GetData()), 5), "abcde");
    EXPECT_TRUE(a.open);
}

TEST_F(FileDeviceTest, LoadFromAGivenHeapAndItsAllocationFailure) {
    alignas(64) static uint8_t area[4096];
    // Declared before the devices that allocate from it, so it is destroyed after them and their
    // destructors can still give blocks back.
    PlHeap heap(area, sizeof(area), 32);
    ASSERT_FALSE(heap.IsFailed());
    {
        ScriptDevice a("a", kText);
        ASSERT_EQ(a.Load(&heap, 0, 0), 1);
        const uint8_t* data = static_cast<uint8_t*>(a.GetData());
        // Shows that the block came from the given heap and not from the default one.
        EXPECT_TRUE(data >= area && data < area + sizeof(area));
        PlHeapInfo info;
        heap.GetInfo(&info, 0);
        EXPECT_EQ(info.usedCount, 1u);
    }
    PlHeapInfo info;
    heap.GetInfo(&info, 0);
    EXPECT_EQ(info.usedCount, 0u);  // freed to its own heap with the device

    // The 8192 bytes can't fit in a 4096 byte area, so the heap has to refuse and the device turns
    // that into its own error code.
    ScriptDevice big("big", std::string(8192, 'x'));
    DebugCapture capture;
    EXPECT_EQ(big.Load(&heap, 0, 0), 0);
    EXPECT_EQ(big.GetErrorCode(), PL_FILE_ERR_ALLOC);
    EXPECT_TRUE(capture.Contains("File buffer alloc fail."));

    // A FIFO chunk size whose block (chunk + 68 bytes) passes 4 GiB is an
    // allocation failure, not a wrapped small block.
    capture.Clear();
    ScriptDevice fifo("fifo", kText);
    // 0xFFFFFFF0 + 68 is 0x100000034, which 32 bits would cut to 52. A block of 52 bytes would fit
    // the default heap, so the sum must be checked before allocating.
    ASSERT_EQ(fifo.ReadFifoAsync(nullptr, 0xFFFFFFF0u), 1);
    PlFileServerExecute();
    EXPECT_FALSE(fifo.IsBusy());
    EXPECT_TRUE(fifo.HasError());
    EXPECT_EQ(fifo.GetErrorCode(), PL_FILE_ERR_ALLOC);
    EXPECT_EQ(fifo.GetData(), nullptr);
    EXPECT_TRUE(capture.Contains("File buffer alloc fail."));
}

TEST_F(FileDeviceTest, NestingTwiceIsRefused) {
    ScriptDevice a("a", kText);
    // The seek already runs as a nested step of the read, so its own nested call is the second
    // level and ends the request with an error.
    a.nestInSeek = true;
    char buffer[4];
    EXPECT_EQ(a.Read(buffer, 0, 4), 0);
    EXPECT_EQ(a.GetErrorCode(), PL_FILE_ERR_NESTED);
    EXPECT_FALSE(a.IsBusy());
}

TEST_F(FileDeviceTest, UnregisteredDeviceFailsRequestsAtOnce) {
    DebugCapture capture;
    // Resolved while the assign still existed, so it stays registered after the letter is removed.
    // Only devices built later are affected.
    ScriptDevice registered("x", kText);
    ASSERT_EQ(PlFileServerUnassign("mem+"), 1);
    // Its path no longer resolves: never registered, never advanced.
    ScriptDevice orphan("y", kText);
    EXPECT_EQ(orphan.GetState(), PL_FILE_STATE_UNREGISTERED);
    EXPECT_TRUE(orphan.HasError());
    EXPECT_EQ(orphan.GetPath(), nullptr);
    EXPECT_EQ(PlFileServerGet()->GetFirstDevice(), &registered);
    char buffer[4];
    // With no server to advance it, a queued request would stay busy for good, so it is refused on
    // the spot.
    EXPECT_EQ(orphan.ReadAsync(buffer, 0, 4), 0);
    EXPECT_EQ(orphan.Read(buffer, 0, 4), 0);  // returns instead of waiting forever
    EXPECT_TRUE(orphan.HasError());
    EXPECT_EQ(orphan.GetErrorCode(), PL_FILE_ERR_OPEN);
    EXPECT_FALSE(orphan.IsBusy());
}

TEST_F(FileDeviceTest, DestroyedDeviceLeavesThePass) {
    ScriptDevice* a = new ScriptDevice("a", kText);
    ScriptDevice b("b", kText);
    ScriptDevice* c = new ScriptDevice("c", kText);
    ASSERT_EQ(a->OpenAsync(), 1);
    ASSERT_EQ(b.OpenAsync(), 1);
    ASSERT_EQ(c->OpenAsync(), 1);
    delete c;  // list head
    delete a;  // list tail
    // The list was c, b, a. Taking off both ends must move the head to b and clear both of its
    // links, or the next pass would follow a pointer to a deleted device.
    EXPECT_EQ(PlFileServerGet()->GetFirstDevice(), &b);
    EXPECT_EQ(b.m_next, nullptr);
    EXPECT_EQ(b.m_prev, nullptr);
    PlFileServerExecute();
    EXPECT_EQ(g_log, (std::vector<std::string>{"b:open"}));
}

TEST_F(FileDeviceTest, ReleaseIdleFileClosesTheFirstIdleOpenDevice) {
    ScriptDevice a("a", kText);
    ScriptDevice b("b", kText);
    ScriptDevice c("c", kText);
    PlFileServer* server = PlFileServerGet();
    EXPECT_EQ(server->ReleaseIdleFile(), 0);  // nothing open
    ASSERT_EQ(a.Open(), 1);
    ASSERT_EQ(b.Open(), 1);
    // Far more waits than the single pass made here, so c is still busy, with its file not yet
    // open, when the release looks for an idle device.
    c.openWaits = 100;
    ASSERT_EQ(c.OpenAsync(), 1);
    PlFileServerExecute();
    ASSERT_TRUE(c.IsBusy());
    g_log.clear();
    // c is busy and skipped; b is the newer of the idle ones.
    EXPECT_EQ(server->ReleaseIdleFile(), 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b:close"}));
    EXPECT_EQ(server->ReleaseIdleFile(), 1);
    // Nothing is left to release: a and b are closed by now and c is still waiting to open.
    EXPECT_EQ(server->ReleaseIdleFile(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b:close", "a:close"}));
}

}  // namespace
