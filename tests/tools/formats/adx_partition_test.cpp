// AFS archives made by the writer, mounted as partitions by the framework's
// loader and read through the kit file device by number and by name.
#include "framework/file/adx_partition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/file/adx_file.h"
#include "framework/file/adx_system.h"
#include "framework/file/afs_reader.h"
#include "framework/file/file_handle.h"
#include "framework/file/file_server.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/afs_writer.h"

namespace {

// Mounts AFS archives through the partition loader and checks the load state, the file numbers and
// the bytes that come back. The fixture starts the file server, maps "bgm+" to a temporary
// directory, starts the ADX system and writes a four-file archive there; each test then builds
// loaders over that archive or one of its own. A load either advances by Frame() after StartLoad()
// or completes inside LoadWait(). Expected bytes are not stored: Member() regenerates them from
// the file number, the same way they were written.
std::vector<uint8_t> Member(uint32_t k, size_t size) {
    std::vector<uint8_t> v(size);
    // The i * 3 part repeats every 256 bytes, so i >> 9 is what tells sectors apart: file 1 starts
    // with 41, and its byte 2048 is 45.
    for (size_t i = 0; i < size; ++i) v[i] = uint8_t(k * 41 + i * 3 + (i >> 9));
    return v;
}

// 2048 fills one sector exactly; 5000, 300 and 7000 leave a partial last sector and take 3, 1 and
// 4 sectors.
const size_t kSizes[] = {5000, 2048, 300, 7000};

class AdxPartitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlFileServerCreate(), 1);
        ASSERT_EQ(PlFileServerAssign("bgm+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 1), 1);
        PlAdxSystemConfig config{};
        config.maxHandles = 16;
        ASSERT_EQ(PlAdxSystemInit(&config, 1), 1);
        for (uint32_t k = 0; k < 4; ++k) m_writer.AddFile(Member(k, kSizes[k]));
        ASSERT_TRUE(m_writer.WriteFile(m_dir.File("bgm.afs")));
    }
    void TearDown() override {
        // Reverse order of SetUp(). The loaders and devices are locals of the test bodies, so they
        // are already destroyed when the system is shut down.
        PlAdxSystemFinish();
        PlFileServerDestroy();
    }

    // Steps the frame services (file server, then the kit) once.
    static void Frame() {
        PlFileServerExecute();
        PlAdxServerExecute();
    }

    TempDir m_dir;
    AfsWriter m_writer;
};

TEST_F(AdxPartitionTest, MountedArchiveIsReadByNumberAndByName) {
    // Partition 0, room for four files, and no work area from the caller.
    const PlAdxPartitionDesc desc{0, 4, nullptr};
    PlAdxPartition loader("bgm+", "bgm.afs", &desc);
    ASSERT_FALSE(loader.IsFailed());
    EXPECT_EQ(loader.GetTag(), PlMakeTag("BASE"));
    EXPECT_EQ(std::string(loader.GetResolvedPath()), m_dir.File("bgm.afs"));

    // Before the load has finished, a device of the partition refuses its steps.
    PlAdxFile early(&loader, 1);
    char scratch[16];
    EXPECT_EQ(early.Read(scratch, 0, 16), 0);
    EXPECT_EQ(early.GetErrorCode(), PL_FILE_ERR_OPEN);

    DebugCapture capture(3);
    loader.StartLoad();
    EXPECT_EQ(loader.IsLoaded(), 0);
    int frames = 0;
    // The limit of 100 frames turns a load that stalls into a failed assertion below instead of an
    // endless loop.
    while (loader.IsLoaded() == 0 && frames < 100) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(loader.IsLoaded(), 1);
    EXPECT_FALSE(loader.GetStatus() & PL_ADX_PARTITION_FAILED);
    EXPECT_TRUE(capture.Contains("[ADX] AFS partition loading is completed. ( id = 0 )"));
    EXPECT_EQ(AfsPartitionGetFileCount(0), 4);

    // By number: every member, queued and stepped frame by frame.
    for (uint32_t k = 0; k < 4; ++k) {
        PlAdxFile device(&loader, int32_t(k));
        EXPECT_EQ(device.GetPartitionId(), 0);
        EXPECT_EQ(device.GetFileNumber(), int32_t(k));
        ASSERT_EQ(device.LoadAsync(nullptr, 0, 0), 1);
        for (int f = 0; f < 100 && device.IsBusy(); ++f) Frame();
        ASSERT_FALSE(device.IsBusy());
        ASSERT_FALSE(device.HasError()) << k << " error " << device.GetErrorCode();
        // The device reports whole sectors: 5000 becomes 6144 and 300 becomes 2048, while 2048
        // stays as it is. The comparison below therefore stops at the member's real length and
        // leaves the padding out.
        EXPECT_EQ(device.GetSize(), int32_t((kSizes[k] + 2047) / 2048 * 2048)) << k;
        const auto expected = Member(k, kSizes[k]);
        const uint8_t* data = static_cast<const uint8_t*>(device.GetData());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), data)) << k;
    }

    // The early device opens now that the partition has finished.
    ASSERT_EQ(early.Read(scratch, 10, 16), 1);
    const auto one = Member(1, kSizes[1]);
    EXPECT_TRUE(
        std::equal(one.begin() + 10, one.begin() + 26, reinterpret_cast<uint8_t*>(scratch)));

    // By name: the archive host file itself, at the member's offset.
    PlFile archive("bgm+", "bgm.afs");
    std::vector<uint8_t> member(kSizes[2]);
    ASSERT_EQ(archive.Read(member.data(), m_writer.GetFileOffset(2), uint32_t(kSizes[2])), 1);
    EXPECT_EQ(member, Member(2, kSizes[2]));
}

TEST_F(AdxPartitionTest, LoadWaitAndCallerWorkArea) {
    // Two bytes per file plus a fixed 284, rounded down to a multiple of four: 8 + 284 = 292 here.
    // Declared before the loader, so the area outlives the partition that works in it.
    std::vector<uint8_t> area((2 * 4 + 284) & ~3u);
    const PlAdxPartitionDesc desc{3, 4, area.data()};
    PlAdxPartition loader("bgm+", "bgm.afs", &desc);
    EXPECT_EQ(loader.GetWorkBuffer(), area.data());
    // No Frame() call is made in this test, so LoadWait() has to bring the load to its end by
    // itself.
    EXPECT_EQ(loader.LoadWait(), 1);
    EXPECT_EQ(loader.IsLoaded(), 1);
    EXPECT_EQ(loader.LoadWait(), 1);  // finished: at once
    PlAdxFile device(&loader, 3);
    std::vector<uint8_t> bytes(kSizes[3]);
    // The buffer has exactly 7000 bytes although the file takes up four sectors, 8192 bytes, so
    // the read must stop at the requested length.
    ASSERT_EQ(device.Read(bytes.data(), 0, uint32_t(bytes.size())), 1);
    EXPECT_EQ(bytes, Member(3, kSizes[3]));
}

TEST_F(AdxPartitionTest, FailedLoadsAreFinishedAndTheirFilesRefuse) {
    ASSERT_TRUE(AfsWriteBytes(m_dir.File("bad.afs"), std::vector<uint8_t>(4096, 'x')));
    const PlAdxPartitionDesc desc{1, 4, nullptr};
    PlAdxPartition loader("bgm+", "bad.afs", &desc);
    DebugCapture capture;
    loader.StartLoad();
    for (int f = 0; f < 100 && loader.IsLoaded() == 0; ++f) Frame();
    // A failed load is also marked finished, so code that waits for the finished flag does not
    // hang on a bad archive. LoadWait() still answers 0 for it.
    EXPECT_EQ(loader.GetStatus(), uint32_t(PL_ADX_PARTITION_FAILED | PL_ADX_PARTITION_FINISHED));
    EXPECT_TRUE(capture.Contains("[ADX] AFS partition loading is failed. ( id = 1 )"));
    PlAdxFile device(&loader, 0);
    EXPECT_EQ(device.Open(), 0);
    EXPECT_EQ(device.GetErrorCode(), PL_FILE_ERR_OPEN);
    EXPECT_EQ(loader.LoadWait(), 0);
}

TEST_F(AdxPartitionTest, AnArchiveLargerThanTheDescriptorIsRefused) {
    AfsWriter many;
    for (uint32_t k = 0; k < 300; ++k) many.AddFile(Member(k, 10));
    ASSERT_TRUE(many.WriteFile(m_dir.File("many.afs")));
    // An area sized for 10 files must not receive 300 entries.
    const PlAdxPartitionDesc desc{2, 10, nullptr};
    PlAdxPartition loader("bgm+", "many.afs", &desc);
    DebugCapture capture;
    EXPECT_EQ(loader.LoadWait(), 0);
    EXPECT_TRUE(loader.GetStatus() & PL_ADX_PARTITION_FAILED);
}

TEST_F(AdxPartitionTest, ConstructionFailures) {
    PlAdxPartition noDesc("bgm+", "bgm.afs", nullptr);
    EXPECT_EQ(noDesc.GetStatus(), uint32_t(PL_ADX_PARTITION_FAILED));
    // The failed constructor left the finished flag unset; StartLoad() sets it even though there
    // is nothing to load.
    noDesc.StartLoad();
    EXPECT_TRUE(noDesc.IsFinished());

    const PlAdxPartitionDesc desc{4, 4, nullptr};
    PlAdxPartition unresolved("nothere+", "bgm.afs", &desc);
    EXPECT_TRUE(unresolved.GetStatus() & PL_ADX_PARTITION_FAILED);
    EXPECT_EQ(unresolved.LoadWait(), 0);

    // The system is stopped so that a loader can be built without it, then started again so that
    // TearDown() has a running system to finish.
    PlAdxSystemFinish();
    PlAdxPartition beforeInit("bgm+", "bgm.afs", &desc);
    EXPECT_EQ(beforeInit.GetStatus(), uint32_t(PL_ADX_PARTITION_FAILED));
    PlAdxSystemConfig config{};
    config.maxHandles = 16;
    ASSERT_EQ(PlAdxSystemInit(&config, 1), 1);

    PlAdxFile orphan(nullptr, 0);
    EXPECT_TRUE(orphan.HasError());
    EXPECT_EQ(orphan.GetPartitionId(), -1);
    EXPECT_EQ(orphan.Open(), 0);
}

TEST_F(AdxPartitionTest, DeletingALoaderReleasesItsSlot) {
    {
        const PlAdxPartitionDesc desc{5, 4, nullptr};
        PlAdxPartition loader("bgm+", "bgm.afs", &desc);
        ASSERT_EQ(loader.LoadWait(), 1);
        EXPECT_EQ(AfsPartitionGetFileCount(5), 4);
    }
    DebugCapture capture;
    // The inner block has ended the loader's life, so partition 5 must answer a negative count and
    // open no file.
    EXPECT_LT(AfsPartitionGetFileCount(5), 0);
    EXPECT_EQ(AfsFileOpenById(5, 0), nullptr);
}

}  // namespace
