// The kit file device over host files opened by name, the ADX system and
// its handle budget.
#include "framework/file/adx_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/fake_clock.h"
#include "framework/file/adx_system.h"
#include "framework/file/afs_reader.h"
#include "framework/file/byte_ring.h"
#include "framework/file/file_handle.h"
#include "framework/file/file_server.h"
#include "framework/file/sound_kit_files.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Since 13 is odd, the low byte runs through all 256 values before repeating, and 2048 is a
// multiple of 256, so without the last term all sectors would be alike. Adding i >> 11 shifts each
// sector by one: with seed 1, byte 0 is 1 and byte 2048 is 1 + 26624 + 1, which is 2 in a byte. A
// sector read from the wrong place therefore fails the comparison.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed = 1) {
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; ++i) v[i] = uint8_t(seed + i * 13 + (i >> 11));
    return v;
}

// Gives each test a file server whose "kit+" device is a fresh host directory, and an ADX system
// with sixteen handles. Queued work advances only when a test steps the two services itself, by
// RunUntilIdle or by its own loop.
class AdxFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlFileServerCreate(), 1);
        ASSERT_EQ(PlFileServerAssign("kit+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 1), 1);
        PlAdxSystemConfig config{};
        // The tests count on this figure: sixteen devices fill the budget, the seventeenth
        // synchronous open fails, and reserving 15 or 16 handles leaves one or none for queued
        // opens.
        config.maxHandles = 16;
        ASSERT_EQ(PlAdxSystemInit(&config, 1), 1);
    }
    void TearDown() override {
        // The devices go first, while the ADX system and the file server they work with still
        // exist; the rest is undone in the reverse order of SetUp.
        m_devices.clear();
        PlAdxSystemFinish();
        PlFileServerDestroy();
    }

    std::vector<uint8_t> WriteFile(const std::string& name, size_t size, uint8_t seed = 1) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a device can open it.
        std::vector<uint8_t> bytes = Pattern(size, seed);
        std::ofstream(m_dir.File(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bytes;
    }

    // Steps the frame services until the device is idle; answers the frames used.
    int RunUntilIdle(const PlFileDevice& device, int limit = 1000) {
        // Each pass is one frame: the file server first, then the ADX server. Reaching the limit
        // is not reported as a failure; the device is simply still busy, so a caller has to check
        // its state or error code afterwards.
        int frames = 0;
        while (device.IsBusy() && frames < limit) {
            PlFileServerExecute();
            PlAdxServerExecute();
            ++frames;
        }
        return frames;
    }

    // The fixture owns the device until TearDown. Because the vector holds pointers, the returned
    // address stays valid when later calls make the vector grow, and m_devices keeps the order of
    // creation.
    PlAdxFile* NewDevice(const char* name) {
        m_devices.push_back(std::make_unique<PlAdxFile>("kit+", name, nullptr));
        return m_devices.back().get();
    }

    TempDir m_dir;
    std::vector<std::unique_ptr<PlAdxFile>> m_devices;
};

TEST_F(AdxFileTest, SizeIsWholeSectorsAndReadsStopAtTheirLength) {
    const auto bytes = WriteFile("f.bin", 3000);
    PlFile file("kit+", "f.bin");
    ASSERT_EQ(file.Open(), 1);
    // 3000 bytes take two sectors of 2048, so the size reported is 4096.
    EXPECT_EQ(file.GetSize(), 4096u);

    DebugCapture capture;
    // The 64 extra bytes are a guard: the second sector holds only 952 of the requested bytes, and
    // copying it whole would overwrite the 0xEE values that are checked below.
    std::vector<uint8_t> buffer(3000 + 64, 0xEE);
    ASSERT_EQ(file.Read(buffer.data(), 0, 3000), 1);
    EXPECT_TRUE(capture.Contains("PlAdxFile warning: request read size is not sector aligned."));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), buffer.begin()));
    for (size_t i = 3000; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;

    // A whole-file load: the bytes after the host file's end read as zero.
    ASSERT_EQ(file.Load(nullptr, 0, 0), 1);
    const uint8_t* data = static_cast<const uint8_t*>(file.GetData());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), data));
    for (size_t i = 3000; i < 4096; ++i) ASSERT_EQ(data[i], 0) << i;
}

TEST_F(AdxFileTest, ASeekInsideASectorReadsFromThatByte) {
    const auto bytes = WriteFile("f.bin", 6000);
    PlFile file("kit+", "f.bin");
    DebugCapture capture;
    std::vector<uint8_t> buffer(2500 + 16, 0xEE);
    // The range runs from byte 100 to byte 2600, so it starts inside the first sector, crosses the
    // boundary at 2048 and ends inside the second. Both ends are partial sectors.
    ASSERT_EQ(file.Read(buffer.data(), 100, 2500), 1);
    EXPECT_TRUE(
        capture.Contains("PlAdxFile warning: seeking position is not on a sector boundary."));
    EXPECT_TRUE(std::equal(bytes.begin() + 100, bytes.begin() + 2600, buffer.begin()));
    for (size_t i = 2500; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;

    // Aligned offsets give no warning.
    capture.Clear();
    ASSERT_EQ(file.Read(buffer.data(), 2048, 2048), 1);
    EXPECT_FALSE(capture.Contains("warning"));
    EXPECT_TRUE(std::equal(bytes.begin() + 2048, bytes.begin() + 4096, buffer.begin()));
}

TEST_F(AdxFileTest, QueuedLoadOfALargeFileSpansFrames) {
    // 3 MiB is 1536 whole sectors and the 100 bytes more need another, so the size expected below
    // is 1537 x 2048 = 3147776.
    const auto bytes = WriteFile("big.bin", 3 * 1024 * 1024 + 100);
    PlAdxFile* device = NewDevice("big.bin");
    ASSERT_EQ(device->LoadAsync(nullptr, 0, 0), 1);
    // One step of the file server alone starts the load; the device must still be busy then, which
    // also makes the frame count below at least 1.
    PlFileServerExecute();
    EXPECT_TRUE(device->IsBusy());
    EXPECT_EQ(device->GetKitStatus(), 2);
    const int frames = RunUntilIdle(*device);
    EXPECT_GE(frames, 1);
    EXPECT_FALSE(device->HasError());
    EXPECT_EQ(device->GetSize(), int32_t((bytes.size() + 2047) / 2048 * 2048));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), static_cast<uint8_t*>(device->GetData())));
    // The queued load closed the kit handle and gave back its budget.
    EXPECT_EQ(device->GetKitHandle(), nullptr);
    EXPECT_EQ(device->GetKitStatus(), 1);
    EXPECT_EQ(PlAdxGetFileHandleCount(), 0);
}

TEST_F(AdxFileTest, MissingFileAndWritesFail) {
    PlFile missing("kit+", "none.bin");
    EXPECT_EQ(missing.Open(), 0);
    EXPECT_EQ(missing.GetDevice()->GetErrorCode(), PL_FILE_ERR_OPEN);
    PlAdxFile* queued = NewDevice("none.bin");
    // Queuing succeeds even though the file does not exist; the error shows only once the services
    // have run.
    ASSERT_EQ(queued->OpenAsync(), 1);
    RunUntilIdle(*queued);
    EXPECT_EQ(queued->GetErrorCode(), PL_FILE_ERR_OPEN);
    EXPECT_EQ(PlAdxGetFileHandleCount(), 0);  // the failed open gave its handle back

    WriteFile("f.bin", 100);
    PlFile file("kit+", "f.bin");
    EXPECT_EQ(file.Write("x", 0, 1), 0);
    EXPECT_NE(file.IsError(), 0);
}

TEST_F(AdxFileTest, FullBudgetWaitsForAnIdleDevice) {
    const auto bytes = WriteFile("small.bin", 2048);
    // Sixteen devices hold a handle each, kept busy by FIFO reads into full rings.
    std::vector<std::vector<uint8_t>> storage(16, std::vector<uint8_t>(2048));
    std::vector<std::unique_ptr<PlByteRing>> rings;
    std::vector<uint8_t> filler(2048, 0x55);
    for (int i = 0; i < 16; ++i) {
        rings.push_back(std::make_unique<PlByteRing>(storage[i].data(), 2048));
        // A ring filled to its last byte leaves no room for the file's sector, so each read stays
        // pending and its device keeps its handle.
        ASSERT_EQ(rings[i]->Write(filler.data(), 2048), 2048u);
        ASSERT_EQ(NewDevice("small.bin")->ReadFifoAsync(rings[i].get(), 2048), 1);
    }
    PlFileServerExecute();
    EXPECT_EQ(PlAdxGetFileHandleCount(), 16);

    PlAdxFile* late = NewDevice("small.bin");
    ASSERT_EQ(late->OpenAsync(), 1);
    // With the budget used up, the late open has to wait: it stays busy with neither a handle nor
    // an error, and the count does not pass sixteen.
    for (int frame = 0; frame < 5; ++frame) {
        PlFileServerExecute();
        PlAdxServerExecute();
        EXPECT_TRUE(late->IsBusy());
        EXPECT_FALSE(late->HasError());
        EXPECT_EQ(late->GetKitHandle(), nullptr);
        EXPECT_EQ(PlAdxGetFileHandleCount(), 16);
    }

    // Room in the first ring: its FIFO read finishes, the device goes idle and
    // is closed for the late open.
    std::vector<uint8_t> drained(2048);
    // This takes out the 2048 filler bytes, which lets device 0 deliver its sector into the same
    // ring.
    ASSERT_EQ(rings[0]->Read(drained.data(), 2048), 2048u);
    RunUntilIdle(*late, 50);
    EXPECT_FALSE(late->IsBusy());
    EXPECT_FALSE(late->HasError());
    EXPECT_NE(late->GetKitHandle(), nullptr);
    // Device 0 lost its handle to the late open, so the count remains at sixteen: one given back,
    // one taken.
    EXPECT_EQ(m_devices[0]->GetKitHandle(), nullptr);
    EXPECT_EQ(PlAdxGetFileHandleCount(), 16);
    // The second read gets the file's own bytes, which shows that closing device 0 did not cost
    // the data it had already delivered.
    ASSERT_EQ(rings[0]->Read(drained.data(), 2048), 2048u);
    EXPECT_EQ(drained, bytes);
}

TEST_F(AdxFileTest, ReservedHandlesAndSynchronousOpens) {
    WriteFile("f.bin", 100);
    // Reserving all sixteen handles leaves queued opens a budget of zero. The open then fails
    // instead of waiting as it does when busy devices hold the budget, since no device going idle
    // could make room.
    PlAdxSetReservedHandles(16);
    PlAdxFile* refused = NewDevice("f.bin");
    ASSERT_EQ(refused->OpenAsync(), 1);
    RunUntilIdle(*refused);
    EXPECT_EQ(refused->GetErrorCode(), PL_FILE_ERR_OPEN);
    // 16 - 15 leaves one place, which the queued open below takes while the synchronous one is
    // also open.
    PlAdxSetReservedHandles(15);
    EXPECT_EQ(PlAdxGetReservedHandles(), 15);

    // Synchronous opens bypass the budget and are not counted; closing them
    // does not take from the queued opens' count.
    PlAdxFile* sync = NewDevice("f.bin");
    ASSERT_EQ(sync->Open(), 1);
    EXPECT_EQ(PlAdxGetFileHandleCount(), 0);
    PlAdxFile* queued = NewDevice("f.bin");
    ASSERT_EQ(queued->OpenAsync(), 1);
    RunUntilIdle(*queued);
    EXPECT_EQ(PlAdxGetFileHandleCount(), 1);
    EXPECT_EQ(sync->Close(), 1);
    EXPECT_EQ(PlAdxGetFileHandleCount(), 1);
    EXPECT_EQ(queued->Close(), 1);
    EXPECT_EQ(PlAdxGetFileHandleCount(), 0);
    PlAdxRemoveFileHandle();
    EXPECT_EQ(PlAdxGetFileHandleCount(), 0);  // never below zero
}

TEST_F(AdxFileTest, TheReaderPoolLimitsSynchronousOpens) {
    WriteFile("f.bin", 100);
    // Synchronous opens are not counted in the budget, yet each takes a reader from the pool. Once
    // sixteen are held, the next open fails at once rather than waiting for one to be freed.
    for (int i = 0; i < 16; ++i) ASSERT_EQ(NewDevice("f.bin")->Open(), 1) << i;
    DebugCapture capture;
    PlAdxFile* seventeenth = NewDevice("f.bin");
    EXPECT_EQ(seventeenth->Open(), 0);
    EXPECT_EQ(seventeenth->GetErrorCode(), PL_FILE_ERR_OPEN);
    EXPECT_TRUE(capture.Contains("[ADX] E04041201:not enough ADXF handle (adxf_CreateAdxFs)"));
}

TEST_F(AdxFileTest, FifoReadWaitsForRingRoomAndContinues) {
    const auto bytes = WriteFile("stream.bin", 5000);
    std::vector<uint8_t> storage(4096);
    PlByteRing ring(storage.data(), uint32_t(storage.size()));
    PlAdxFile* device = NewDevice("stream.bin");
    // The 2048 does not limit the total: all 6144 bytes of the file's sectors arrive. That is more
    // than the 4096-byte ring holds, so the device has to pause until the consumer makes room.
    ASSERT_EQ(device->ReadFifoAsync(&ring, 2048), 1);
    std::vector<uint8_t> received;
    std::vector<uint8_t> chunk(4096);
    int frames = 0;
    // The loop goes on after the device is idle until the ring is empty, or the tail would be
    // missing from the comparison. At up to 1500 bytes every third frame, 6144 bytes need at least
    // five reads, well within the 100 frames.
    for (; frames < 100 && (device->IsBusy() || ring.GetUsed() > 0); ++frames) {
        PlFileServerExecute();
        PlAdxServerExecute();
        if (frames % 3 == 2) {  // the consumer reads only now and then
            const uint32_t n = ring.Read(chunk.data(), 1500);
            received.insert(received.end(), chunk.begin(), chunk.begin() + n);
        }
    }
    EXPECT_FALSE(device->HasError());
    // The file's three sectors: its bytes, then zeros to the sector end.
    ASSERT_EQ(received.size(), 6144u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), received.begin()));
    for (size_t i = 5000; i < received.size(); ++i) ASSERT_EQ(received[i], 0) << i;
}

TEST_F(AdxFileTest, SystemInitIsOnceAndKeepsTheFirstConfiguration) {
    DebugCapture capture;
    PlAdxSystemConfig other{};
    other.maxHandles = 4;
    // SetUp has already initialised the system, so this call answers 1 but changes nothing: the
    // checks below still find 16 handles and the threaded mode, not the 4 and 0 passed here.
    EXPECT_EQ(PlAdxSystemInit(&other, 0), 1);
    EXPECT_EQ(PlAdxSystemInit(&other, 0), 1);
    size_t count = 0;
    for (size_t at = 0;
         (at = capture.Text().find("[ADX] Already initialize.", at)) != std::string::npos; ++at) {
        ++count;
    }
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(PlAdxGetMaxHandles(), 16);
    EXPECT_EQ(PlAdxIsThreaded(), 1);
    // A null configuration is refused even while the system is already initialised.
    EXPECT_EQ(PlAdxSystemInit(nullptr, 0), 0);
}

TEST(AdxSystem, ConfigurationAccessorsAndRoot) {
    TempDir dir;
    std::ofstream(dir.File("r.bin")) << "root-relative";
    PlAdxSystemConfig config{};
    config.textA = "text a";
    // The configuration holds a plain pointer, so the path is kept in a named string that outlives
    // both initialisations below.
    const std::string root = dir.Path();  // no trailing "/"
    config.rootDirectory = root.c_str();
    config.maxHandles = 8;
    config.rofsFlag = 0;
    config.rofsValue = 77;
    config.word7 = 0x1234;
    DebugCapture capture;
    ASSERT_EQ(PlAdxSystemInit(&config, 0), 1);
    EXPECT_STREQ(PlAdxGetTextA(), "text a");
    EXPECT_EQ(std::string(PlAdxGetRootDirectory()), root);
    // The host file layer's root gains the "/" that the configured path lacks, while the accessor
    // above returns the path as it was given.
    EXPECT_EQ(std::string(SkHostFilesRoot()), root + "/");
    EXPECT_EQ(PlAdxGetConfigWord7(), 0x1234u);
    EXPECT_EQ(PlAdxIsThreaded(), 0);
    int user = 0;
    PlAdxSetUserPointer(&user);
    EXPECT_EQ(PlAdxGetUserPointer(), &user);

    // Relative names go under the root directory.
    AfsFile* f = AfsFileOpenByName("r.bin", 0);
    ASSERT_NE(f, nullptr);
    // The size here is the exact byte count of "root-relative", not rounded up to a sector as a
    // device's GetSize is.
    EXPECT_EQ(adxf_GetFsizeByte(f), 13);
    AfsFileClose(f);
    EXPECT_EQ(SkHostOpenCount(), 0);

    PlAdxSystemFinish();
    EXPECT_FALSE(capture.Contains("ROFS"));  // value cleared without the flag
    EXPECT_EQ(PlAdxIsInitialized(), 0);
    PlAdxSystemFinish();  // nothing when not initialised

    config.rofsFlag = 1;
    // The flag does not make initialisation fail; it adds a message here and another at the
    // finish.
    ASSERT_EQ(PlAdxSystemInit(&config, 0), 1);
    EXPECT_TRUE(capture.Contains("PlAdxSystemInit(): ROFS is not support yet..."));
    PlAdxSystemFinish();
    EXPECT_TRUE(capture.Contains("PlAdxSystemFinish(): ROFS is not support yet..."));
}

TEST(AdxSystem, ErrorCallbackAndDefaultPrinter) {
    PlAdxSystemConfig config{};
    config.maxHandles = 16;
    ASSERT_EQ(PlAdxSystemInit(&config, 1), 1);
    DebugCapture capture;
    // A null name is an easy way to raise a library error. With no callback set, the default
    // printer puts "[ADX] " before the message; the callback below receives the bare text.
    EXPECT_EQ(AfsFileOpenByName(nullptr, 0), nullptr);
    EXPECT_TRUE(capture.Contains("[ADX] E2005121502 : NULL pointer is passed."));

    // These are static because the callback is a plain function pointer: its lambda cannot capture
    // locals, but it can use statics.
    static std::string seen;
    static void* seenArg = nullptr;
    int marker = 0;
    PlAdxSetErrorCallback(
        [](void* arg, const char* message) {
            seenArg = arg;
            seen = message;
        },
        &marker);
    // Without this the line printed by the default printer above would still be in the capture and
    // fail the last check.
    capture.Clear();
    EXPECT_EQ(AfsFileOpenByName(nullptr, 0), nullptr);
    EXPECT_EQ(seen, "E2005121502 : NULL pointer is passed.");
    EXPECT_EQ(seenArg, &marker);
    EXPECT_FALSE(capture.Contains("[ADX]"));
    // The callback's argument points at a local of this test, so it is removed before that local
    // goes away.
    PlAdxSetErrorCallback(nullptr, nullptr);
    PlAdxSystemFinish();
}

TEST(AdxSystem, TimerOnTheFrameClock) {
    PlFakeClock clock(5000000);
    PlFrameClockInit();
    PlAdxTimerReset();
    PlAdxTimerStart();
    clock.Advance(1500);
    // Accumulating adds the time since the last start to a running total, and starting again keeps
    // that total: 1500, then 1500 + 250 = 1750. Only the reset returns it to zero.
    EXPECT_EQ(PlAdxTimerAccumulate(), 1500);
    PlAdxTimerStart();
    clock.Advance(250);
    EXPECT_EQ(PlAdxTimerAccumulate(), 1750);
    EXPECT_EQ(PlAdxTimerGetUsec(), 1750u);
    PlAdxTimerReset();
    EXPECT_EQ(PlAdxTimerGetUsec(), 0u);

    char text[32] = "unchanged";
    // Each word becomes eight lowercase hex digits, padded with zeros, so the text needs 17
    // characters and the terminator.
    PlAdxFormatWords(text, 0x12, 0xABCDEF01);
    EXPECT_STREQ(text, "00000012.abcdef01");
    // A null destination must be tolerated; returning from the call is the whole check.
    PlAdxFormatWords(nullptr, 1, 2);
}

}  // namespace
