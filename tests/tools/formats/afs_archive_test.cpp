// AFS archives made by the writer, read back through the framework's reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/file/afs_reader.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/afs_writer.h"

namespace {

// Builds archives in memory with the writer, saves them to a temporary directory and reads them
// back through the reader's partition, file and trace calls. Content() and SizeOf() derive a file
// from its number, so a test can check any member without keeping a copy. Loads and reads are
// polled: the status calls move the work on, which is why the number of status calls matters in
// several tests. Partitions, handles, the host file layer and the last error belong to the reader
// as a whole, so the fixture resets it around each test.
std::vector<uint8_t> Content(uint32_t k, size_t size) {
    std::vector<uint8_t> v(size);
    // i * 7 repeats every 256 bytes, and i >> 8 adds one for each such block. Sector 1 of file 0
    // therefore starts with 8 where sector 0 starts with 0, and a read from the wrong sector shows
    // up.
    for (size_t i = 0; i < size; ++i) v[i] = uint8_t(k * 31 + i * 7 + (i >> 8));
    return v;
}

// Sizes that cover empty files, partial sectors and exact sectors.
size_t SizeOf(uint32_t k) {
    static const size_t kSizes[] = {0, 1, 2047, 2048, 2049, 5000, 300, 4096};
    // The second term shifts each group of eight by 0, 1 or 2 bytes: file 3 has 2048 bytes, file
    // 11 has 2049 and file 19 has 2050. File 24 is empty again, like file 0.
    return kSizes[k % 8] + (k / 8) % 3;
}

AfsWriter MakeArchive(uint32_t files) {
    AfsWriter w;
    for (uint32_t k = 0; k < files; ++k) w.AddFile(Content(k, SizeOf(k)));
    return w;
}

// Polls a load until it ends; answers the statuses seen.
std::vector<int32_t> PollLoad(int32_t ptid) {
    std::vector<int32_t> seen;
    // The bound ends the polling of a load that makes no progress. The last status is then still
    // AFS_LOAD_LOADING, so callers that test back() fail instead of hanging.
    for (int i = 0; i < 100000; ++i) {
        const int32_t st = AfsPartitionGetStatus(ptid);
        seen.push_back(st);
        if (st != AFS_LOAD_LOADING) break;
    }
    return seen;
}

// Reads a whole open file by sectors; empty on a read error.
std::vector<uint8_t> ReadAll(AfsFile* f) {
    const int32_t sectors = AfsFileGetSizeSectors(f);
    std::vector<uint8_t> out(size_t(sectors) * AFS_SECTOR_SIZE);
    // An empty file needs no read. Its result looks the same as that of a failed read, so callers
    // compare the size or the content as well.
    if (sectors == 0) return out;
    if (AfsFileRead(f, sectors, out.data()) != sectors) return {};
    int32_t st;
    // The body can stay empty because AfsFileGetStatus() itself advances the read.
    while ((st = AfsFileGetStatus(f)) == AFS_STAT_READING) {
    }
    if (st != AFS_STAT_READ_END) return {};
    return out;
}

// Resets the reader before and after each test, so that partitions, handles and a replaced host
// layer do not carry over into the next one.
class AfsArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        AfsReaderReset();
        AfsSetHostIo(nullptr);
        AfsSetErrorCallback(nullptr, nullptr);
    }
    void TearDown() override {
        AfsReaderReset();
        AfsSetHostIo(nullptr);
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = m_dir.File(name);
        // EXPECT rather than ASSERT, because the fatal form needs a function that returns void.
        EXPECT_TRUE(AfsWriteBytes(path, bytes));
        return path;
    }

    // Loads an archive into ptid with an area of exactly the needed size.
    int32_t Load(int32_t ptid, const std::string& path, uint32_t files, bool sizes32 = false) {
        // Replaces the area of an earlier Load(). A test that keeps two partitions alive must give
        // the second one its own buffer, as the nested archive test does.
        m_area.assign(AfsPartitionInfoSize(files, sizes32), 0);
        AfsPartitionLoadRequest r;
        r.ptid = ptid;
        r.name = path.c_str();
        r.info = m_area.data();
        r.infoBytes = uint32_t(m_area.size());
        r.sizes32 = sizes32;
        return AfsPartitionLoadWait(r);
    }

    TempDir m_dir;
    // Work area of the partition loaded by Load(). It is a member because the partition is still
    // used after Load() has returned.
    std::vector<uint8_t> m_area;
};

TEST_F(AfsArchiveTest, ThreeHundredFilesLoadOverTwoBuffersAndReadByNumber) {
    const AfsWriter w = MakeArchive(300);
    const std::string path = Write("voice.afs", w.Build());
    std::vector<uint8_t> area(AfsPartitionInfoSize(300, false));
    ASSERT_EQ(AfsPartitionLoad(3, path.c_str(), 0, area.data(), uint32_t(area.size())), 0);

    // The first buffer holds the header and 255 entries: only those files
    // can be opened until the second buffer has been parsed.
    EXPECT_EQ(AfsPartitionGetStatus(3), AFS_LOAD_LOADING);
    // The count comes from the header, so it is complete while entries are still outstanding.
    EXPECT_EQ(AfsPartitionGetFileCount(3), 300);
    // The last entry of the first buffer: 8 header bytes and 255 entries of 8 bytes make exactly
    // 2048.
    AfsFile* early = AfsFileOpenById(3, 254);
    ASSERT_NE(early, nullptr);
    AfsFileClose(early);
    // 255 is below the count of 300, but its entry has not been parsed yet, so it is refused with
    // the same message as a number past the end.
    EXPECT_EQ(AfsFileOpenById(3, 255), nullptr);
    EXPECT_STREQ(AfsGetLastError(), "E9040828:'flid' is range outside.");
    EXPECT_EQ(AfsPartitionGetStatus(3), AFS_LOAD_LOADED);
    EXPECT_EQ(AfsPartitionGetStatus(3), AFS_LOAD_LOADED);
    EXPECT_EQ(AfsPartitionGetNeededSize(3), int32_t(area.size()));
    EXPECT_STREQ(AfsPartitionGetName(3), path.c_str());

    for (uint32_t k = 0; k < 300; ++k) {
        SCOPED_TRACE(k);
        AfsFileLocation loc;
        ASSERT_EQ(AfsPartitionGetFileLocation(3, int32_t(k), &loc), 0);
        EXPECT_EQ(uint64_t(loc.startSector) * AFS_SECTOR_SIZE, w.GetFileOffset(k));
        const size_t size = SizeOf(k);
        AfsFile* f = AfsFileOpenById(3, int32_t(k));
        ASSERT_NE(f, nullptr);
        // Rounded up to sectors: 0 bytes give 0, 2048 give 1 and 2049 give 2.
        EXPECT_EQ(AfsFileGetSizeSectors(f), int32_t((size + 2047) / 2048));
        std::vector<uint8_t> data = ReadAll(f);
        ASSERT_EQ(data.size(), (size + 2047) / 2048 * 2048);
        std::vector<uint8_t> expect = Content(k, size);
        expect.resize(data.size(), 0);  // sectors are padded with zeros
        EXPECT_EQ(data, expect);
        AfsFileClose(f);
    }
}

TEST_F(AfsArchiveTest, ByteSizesWithThirtyTwoBitMode) {
    const AfsWriter w = MakeArchive(20);
    const std::string path = Write("bgm.afs", w.Build());
    ASSERT_EQ(Load(0, path, 20, true), 0);
    for (uint32_t k = 0; k < 20; ++k) {
        AfsFile* f = AfsFileOpenById(0, int32_t(k));
        ASSERT_NE(f, nullptr);
        // With 32-bit sizes the partition keeps the exact byte length; the 16-bit mode used
        // elsewhere can answer only whole sectors.
        EXPECT_EQ(adxf_GetFsizeByte(f), int32_t(SizeOf(k)));
        std::vector<uint8_t> data(SizeOf(k));
        // The result counts sectors, not bytes: 300 bytes answer 1. File 0 is empty and answers 0,
        // and it must still reach the read end status below.
        ASSERT_EQ(AfsFileReadBytes(f, data.data(), int64_t(data.size())),
                  int32_t((SizeOf(k) + 2047) / 2048));
        EXPECT_EQ(AfsFileGetStatus(f), AFS_STAT_READ_END);
        EXPECT_EQ(data, Content(k, SizeOf(k)));
        AfsFileClose(f);
    }
}

TEST_F(AfsArchiveTest, ArchiveAndPlainFilesReadByName) {
    const AfsWriter w = MakeArchive(12);
    const std::vector<uint8_t> bytes = w.Build();
    const std::string path = Write("data.afs", bytes);
    AfsFile* whole = AfsFileOpenByName(path.c_str(), 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(adxf_GetFsizeByte64(whole), int64_t(bytes.size()));
    // ReadAll() returns whole sectors, so this equality also requires the writer to pad the
    // archive to a sector boundary.
    EXPECT_EQ(ReadAll(whole), bytes);
    // A member found by seeking to its sector in the archive opened by name.
    EXPECT_EQ(adxf_Seek(whole, int32_t(w.GetFileOffset(5) / AFS_SECTOR_SIZE), 0),
              int32_t(w.GetFileOffset(5) / AFS_SECTOR_SIZE));
    std::vector<uint8_t> member(SizeOf(5));
    ASSERT_GT(AfsFileReadBytes(whole, member.data(), int64_t(member.size())), 0);
    EXPECT_EQ(AfsFileGetStatus(whole), AFS_STAT_READ_END);
    EXPECT_EQ(member, Content(5, SizeOf(5)));
    AfsFileClose(whole);

    EXPECT_EQ(AfsFileOpenByName(m_dir.File("missing.afs").c_str(), 0), nullptr);
    EXPECT_EQ(AfsFileOpenByName(nullptr, 0), nullptr);
    EXPECT_STREQ(AfsGetLastError(), "E2005121502 : NULL pointer is passed.");
}

TEST_F(AfsArchiveTest, SeventeenthOpenIsRefused) {
    const std::string path = Write("a.afs", MakeArchive(2).Build());
    DebugCapture capture;
    std::vector<AfsFile*> open;
    for (int i = 0; i < AFS_MAX_HANDLES; ++i) {
        open.push_back(AfsFileOpenByName(path.c_str(), 0));
        ASSERT_NE(open.back(), nullptr);
    }
    EXPECT_EQ(AfsFileOpenByName(path.c_str(), 0), nullptr);
    EXPECT_TRUE(capture.Contains("[ADX] E04041201:not enough ADXF handle (adxf_CreateAdxFs)"));
    // A handle from the middle is given back, so the next open has to find a free slot that is not
    // the last one.
    AfsFileClose(open[7]);
    open[7] = AfsFileOpenByName(path.c_str(), 0);
    EXPECT_NE(open[7], nullptr);
    for (AfsFile* f : open) AfsFileClose(f);
}

// Reads at unaligned byte offsets and lengths store exactly the bytes asked
// for: guard bytes around the buffer stay intact.
TEST_F(AfsArchiveTest, UnalignedReadsNeverOverrunTheBuffer) {
    const std::vector<uint8_t> content = Content(9, 3 * 2048 + 700);
    const std::string path = Write("plain.bin", content);
    struct Case {
        int64_t offset;
        int64_t length;
    };
    // The file has 6844 bytes. {2047, 2} crosses a sector boundary, {2048, 100} starts on one and
    // {0, 6844} takes the whole file. {5000, 2000} and {6000, 2000} ask for more than is left.
    const Case cases[] = {{0, 1},      {0, 3000},    {100, 2048}, {2047, 2},
                          {2048, 100}, {5000, 2000}, {0, 6844},   {6000, 2000}};
    constexpr size_t kGuard = 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.length);
        AfsFile* f = AfsFileOpenByName(path.c_str(), 0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(AfsFileSeekByte(f, c.offset), c.offset);
        std::vector<uint8_t> buf(kGuard + size_t(c.length) + kGuard, 0xAA);
        ASSERT_GE(AfsFileReadBytes(f, buf.data() + kGuard, c.length), 0);
        ASSERT_EQ(AfsFileGetStatus(f), AFS_STAT_READ_END);
        // Bytes that exist in the requested range: at offset 6000 only 844 of the 2000 are left,
        // and the position must then be 6844.
        const int64_t got = std::min<int64_t>(c.length, int64_t(content.size()) - c.offset);
        EXPECT_EQ(AfsFileTellByte(f), c.offset + got);
        for (size_t i = 0; i < kGuard; ++i) ASSERT_EQ(buf[i], 0xAA);
        // The check starts after the bytes received, not after the requested length, so the
        // unfilled rest of a request that passes the end must stay untouched too.
        for (size_t i = kGuard + size_t(got); i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xAA);
        EXPECT_EQ(0, std::memcmp(buf.data() + kGuard, content.data() + c.offset, size_t(got)));
        AfsFileClose(f);
    }
}

TEST_F(AfsArchiveTest, CallerJointStoresOnlyItsCapacity) {
    const std::vector<uint8_t> content = Content(6, 3 * 2048);
    const std::string path = Write("joint.bin", content);
    AfsFile* f = AfsFileOpenByName(path.c_str(), 0);
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> buf(100 + 16, 0xAA);
    AfsJoint joint;
    joint.data = buf.data();
    joint.capacity = 100;
    // Ten bytes are dropped before storing starts, so the 100 bytes of capacity receive content
    // bytes 10 to 109 out of the two sectors read.
    joint.skip = 10;
    ASSERT_EQ(AfsFileReadJoint(f, 2, &joint), 2);
    EXPECT_EQ(AfsFileGetStatus(f), AFS_STAT_READ_END);
    EXPECT_EQ(joint.written, 100u);
    EXPECT_EQ(0, std::memcmp(buf.data(), content.data() + 10, 100));
    EXPECT_EQ(std::vector<uint8_t>(buf.begin() + 100, buf.end()), std::vector<uint8_t>(16, 0xAA));
    // The position moves by the two sectors read, regardless of how few bytes the joint had room
    // for.
    EXPECT_EQ(ADXF_Tell(f), 2);
    EXPECT_EQ(AfsFileReadJoint(f, 1, nullptr), AFS_ERR_PARAM);
    EXPECT_STREQ(AfsGetLastError(), "E9040813:'sj'is NULL.(adxf_ReadSj32)");
    AfsFileClose(f);
}

TEST_F(AfsArchiveTest, SequentialByteReadsContinueInsideASector) {
    const std::vector<uint8_t> content = Content(4, 9000);
    const std::string path = Write("seq.bin", content);
    AfsFile* f = AfsFileOpenByName(path.c_str(), 0);
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> all;
    // The reads start at 0, 1000, 2500, 5000 and 8000, so all but the first begin inside a sector.
    // The last asks for 3000 bytes when 1000 are left.
    for (int64_t step : {1000, 1500, 2500, 3000, 3000}) {
        std::vector<uint8_t> part(static_cast<size_t>(step));
        ASSERT_GE(AfsFileReadBytes(f, part.data(), step), 0);
        ASSERT_EQ(AfsFileGetStatus(f), AFS_STAT_READ_END);
        const int64_t got = std::min<int64_t>(step, 9000 - int64_t(all.size()));
        all.insert(all.end(), part.begin(), part.begin() + got);
    }
    EXPECT_EQ(all, content);
    AfsFileClose(f);
}

TEST_F(AfsArchiveTest, SeeksClampAndReadsStopAtTheEnd) {
    const std::string path = Write("five.bin", Content(1, 5 * 2048));
    AfsFile* f = AfsFileOpenByName(path.c_str(), 0);
    ASSERT_NE(f, nullptr);
    // The third argument selects the base: 0 the start, 1 the current position, 2 the end. In this
    // file of five sectors the steps give 5 - 1 = 4, 10 cut to 5, 5 - 2 = 3, and 3 - 9 raised to
    // 0.
    EXPECT_EQ(adxf_Seek(f, -1, 2), 4);
    EXPECT_EQ(adxf_Seek(f, 10, 0), 5);
    EXPECT_EQ(adxf_Seek(f, -2, 1), 3);
    EXPECT_EQ(adxf_Seek(f, -9, 1), 0);
    EXPECT_EQ(adxf_Seek(f, 1, 3), AFS_ERR_PARAM);
    EXPECT_STREQ(AfsGetLastError(), "E9040826:'type' is illigal.(adxf_Seek)");

    std::vector<uint8_t> buf(8 * 2048);
    adxf_Seek(f, 3, 0);
    EXPECT_EQ(AfsFileRead(f, 8, buf.data()), 2);  // only the sectors left
    EXPECT_EQ(AfsFileGetStatus(f), AFS_STAT_READ_END);
    EXPECT_EQ(ADXF_Tell(f), 5);
    EXPECT_EQ(AfsFileRead(f, 1, buf.data()), 0);  // at the end: read end at once
    EXPECT_EQ(AfsFileGetStatus(f), AFS_STAT_READ_END);

    EXPECT_EQ(AfsFileRead(f, -1, buf.data()), AFS_ERR_PARAM);
    EXPECT_EQ(AfsFileRead(f, 1, nullptr), AFS_ERR_PARAM);
    EXPECT_EQ(AfsFileRead(nullptr, 1, buf.data()), AFS_ERR_PARAM);
    // 0x100000 sectors of 2048 bytes are exactly 2 GB. The request is refused although the file
    // has only five sectors, so the size is checked before the count is cut to what is left.
    EXPECT_EQ(AfsFileRead(f, 0x100000, buf.data()), AFS_ERR_PARAM);
    EXPECT_STREQ(AfsGetLastError(), "E2006080701:Buffer size must be less than 2GB.");
    AfsFileClose(f);
}

// With a request unit of one sector a read moves two sectors per server pass,
// so it can be seen in progress and stopped.
TEST_F(AfsArchiveTest, ReadsAdvancePerServerPassAndStop) {
    const std::vector<uint8_t> content = Content(2, 8 * 2048);
    const std::string path = Write("slow.bin", content);
    AfsFile* f = AfsFileOpenByName(path.c_str(), 0);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ADXF_SetReqRdSct(f, 1), 0);
    std::vector<uint8_t> buf(6 * 2048, 0xAA);
    ASSERT_EQ(AfsFileRead(f, 6, buf.data()), 6);
    EXPECT_EQ(AfsFileGetNumReadSectors(f), 1);
    // The request unit cannot change while a read is running.
    EXPECT_EQ(ADXF_SetReqRdSct(f, 4), AFS_ERR_FAILED);
    // Answers 0 instead of an error code, and the first read goes on undisturbed.
    EXPECT_EQ(AfsFileRead(f, 1, buf.data()), 0);  // already reading
    EXPECT_EQ(AfsFileGetStatus(f), AFS_STAT_READING);
    // Two passes of two sectors have run when the stop takes effect, so it answers sector 4 and
    // the buffer from there on is untouched.
    EXPECT_EQ(adxf_Stop(f), 4);
    EXPECT_EQ(AfsFileGetStatus(f), AFS_STAT_STOP);
    EXPECT_EQ(0, std::memcmp(buf.data(), content.data(), 4 * 2048));
    EXPECT_EQ(buf[4 * 2048], 0xAA);

    // The next read continues where the data stopped; a stop without waiting
    // completes on the next pass.
    ASSERT_EQ(AfsFileRead(f, 4, buf.data()), 4);
    EXPECT_EQ(adxf_StopNw(f), 0);
    EXPECT_EQ(AfsFileGetStatus(f), AFS_STAT_STOP);
    // One more pass of two sectors went through before the stop: 4 + 2 = 6.
    EXPECT_EQ(ADXF_Tell(f), 6);
    int32_t start = -1;
    // Still describes the last request, four sectors from sector 4, even though the stop let only
    // two of them arrive.
    EXPECT_EQ(AfsFileGetNumReqSectors(f, &start), 4);
    EXPECT_EQ(start, 4);
    AfsFileClose(f);
}

TEST_F(AfsArchiveTest, FilesInsideALoadedArchiveLoadAsPartitions) {
    const AfsWriter inner = MakeArchive(7);
    AfsWriter outer;
    // A file in front of the inner archive puts its start away from that of the first member, so a
    // wrong base would show in the data.
    outer.AddFile(Content(100, 3000));
    outer.AddFile(inner.Build());
    const std::string path = Write("outer.afs", outer.Build());
    ASSERT_EQ(Load(0, path, 2), 0);

    // A separate area, because m_area is in use by partition 0, which must stay loaded as the
    // parent.
    std::vector<uint8_t> area(AfsPartitionInfoSize(7, false));
    AfsPartitionLoadRequest r;
    r.ptid = 1;
    // The parent pair takes the place of a path: file 1 of partition 0 is the archive to load.
    r.parentPtid = 0;
    r.parentFile = 1;
    r.info = area.data();
    r.infoBytes = uint32_t(area.size());
    ASSERT_EQ(AfsPartitionLoadWait(r), 0);
    for (uint32_t k = 0; k < 7; ++k) {
        AfsFile* f = AfsFileOpenById(1, int32_t(k));
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> data(SizeOf(k));
        AfsFileReadBytes(f, data.data(), int64_t(data.size()));
        EXPECT_EQ(AfsFileGetStatus(f), AFS_STAT_READ_END);
        EXPECT_EQ(data, Content(k, SizeOf(k)));
        AfsFileClose(f);
    }
}

// An archive of 65536 files passes the count check; the 32-bit count serves
// it although the 16-bit copy cannot hold it.
TEST_F(AfsArchiveTest, ArchiveOfSixtyFiveThousandFiveHundredThirtySixFiles) {
    AfsWriter w;
    // Empty files keep the archive small; only the last one, number 65535, has bytes to check.
    for (uint32_t k = 0; k < 65535; ++k) w.AddFile({});
    w.AddFile(Content(7, 10));
    const std::string path = Write("big.afs", w.Build());
    ASSERT_EQ(Load(2, path, 65536), 0);
    // In 16 bits this count would wrap to 0.
    EXPECT_EQ(AfsPartitionGetFileCount(2), 65536);
    AfsFile* f = AfsFileOpenById(2, 65535);
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> data(10);
    AfsFileReadBytes(f, data.data(), 10);
    EXPECT_EQ(AfsFileGetStatus(f), AFS_STAT_READ_END);
    EXPECT_EQ(data, Content(7, 10));
    AfsFileClose(f);
    EXPECT_EQ(AfsFileOpenById(2, 65536), nullptr);
}

TEST_F(AfsArchiveTest, SecondLoadWhileLoadingIsRefused) {
    // 600 entries need 8 + 4800 = 4808 bytes, which is three sectors, so the load is still running
    // after the first status call.
    const std::string path = Write("x.afs", MakeArchive(600).Build());
    std::vector<uint8_t> a(AfsPartitionInfoSize(600, false)), b(a.size());
    ASSERT_EQ(AfsPartitionLoad(0, path.c_str(), 0, a.data(), uint32_t(a.size())), 0);
    EXPECT_EQ(AfsPartitionGetStatus(0), AFS_LOAD_LOADING);
    EXPECT_EQ(AfsPartitionLoad(1, path.c_str(), 0, b.data(), uint32_t(b.size())), AFS_ERR_FAILED);
    EXPECT_STREQ(AfsGetLastError(),
                 "E20040917 : It is impossible to load AFS files in parallel.");
    // The refused load leaves partition 1 as if it had not been asked for, and the load of
    // partition 0 runs on to its end.
    EXPECT_EQ(AfsPartitionGetStatus(1), AFS_ERR_PARAM);
    EXPECT_EQ(PollLoad(0).back(), AFS_LOAD_LOADED);
    EXPECT_EQ(AfsPartitionGetFileCount(0), 600);
}

// Broken archives: each is refused with its message, status 4, no file of
// it can be opened, and nothing is written past the information area.
TEST_F(AfsArchiveTest, BrokenArchivesAreRefused) {
    struct Case {
        const char* what;
        uint32_t areaFiles;  // the area is sized for this many files
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Takes the bytes by value, so each case gets its own altered copy and the good archive stays
    // intact.
    auto patched = [](std::vector<uint8_t> v, size_t at, uint32_t value) {
        std::memcpy(v.data() + at, &value, 4);
        return v;
    };
    const std::vector<uint8_t> good = MakeArchive(40).Build();
    std::vector<uint8_t> truncated = good;
    // The directory keeps its old entries, so files at the end now point past the shortened data.
    truncated.resize(good.size() - 4096);
    std::vector<uint8_t> notAfs = good;
    notAfs[1] = 'X';
    // Offset 4 holds the file count and 12 + 8 * k the size of file k. A count of 65537 is one too
    // many, while 65536 passes that check but needs a directory larger than this archive.
    // 0x8000000 bytes are 65536 sectors, one more than a 16-bit size can hold.
    const Case cases[] = {
        {"magic", 40, notAfs, "E0040701:Illigal format(not AFS).(adxf_GetPtStat)"},
        {"count", 40, patched(good, 4, 65537), "E0040702:Illigal number of file.(adxf_GetPtStat)"},
        {"area", 10, good, "AFS: 40 files need a partition area of 364 bytes; it has 304."},
        {"directory", 65536, patched(good, 4, 65536),
         "AFS: directory runs past the end of the archive.(adxf_GetPtStat)"},
        {"file size", 40, patched(good, 12 + 8 * 3, 1u << 20),
         "AFS: file 3 lies past the end of the archive.(adxf_GetPtStat)"},
        {"truncated", 40, truncated, "lies past the end of the archive"},
        {"128MB", 40, patched(good, 12, 0x8000000),
         "E2122501:AFS file has 128MB or more of inside file.(adxf_GetPtStat)"},
        {"empty", 40, {}, "E0040701:Illigal format(not AFS).(adxf_GetPtStat)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("broken.afs", c.bytes);
        const uint32_t areaBytes = AfsPartitionInfoSize(c.areaFiles, false);
        // The 64 bytes behind the area are not announced to the loader and must keep their fill
        // value.
        std::vector<uint8_t> area(areaBytes + 64, 0xAA);
        DebugCapture capture;
        // Starting succeeds even for an empty file; the format is judged while the load is polled.
        ASSERT_EQ(AfsPartitionLoad(5, path.c_str(), 0, area.data(), areaBytes), 0);
        EXPECT_EQ(PollLoad(5).back(), AFS_LOAD_FAILED);
        EXPECT_EQ(AfsPartitionGetStatus(5), AFS_LOAD_FAILED);
        EXPECT_NE(std::string(AfsGetLastError()).find(c.message), std::string::npos)
            << AfsGetLastError();
        EXPECT_TRUE(capture.Contains("[ADX] "));
        EXPECT_EQ(AfsFileOpenById(5, 0), nullptr);
        for (size_t i = areaBytes; i < area.size(); ++i) ASSERT_EQ(area[i], 0xAA) << i;
        // Frees partition 5 for the next case before its area goes out of scope.
        AfsPartitionRelease(5);
    }
}

TEST_F(AfsArchiveTest, LoadArgumentsAreChecked) {
    std::vector<uint8_t> area(400);
    EXPECT_EQ(AfsPartitionLoad(256, "x", 0, area.data(), 400), AFS_ERR_PARAM);
    EXPECT_STREQ(AfsGetLastError(), "E9040801:partition ID is range outside.(adxf_ChkPrmPt)");
    EXPECT_EQ(AfsPartitionLoad(1, "x", 0, nullptr, 400), AFS_ERR_PARAM);
    EXPECT_STREQ(AfsGetLastError(), "E9040802:'ptinfo' is NULL.(adxf_ChkPrmPt)");
    // 100 bytes are less than the fixed 284 that an area needs before any file is counted.
    EXPECT_EQ(AfsPartitionLoad(1, "x", 0, area.data(), 100), AFS_ERR_PARAM);
    EXPECT_EQ(AfsPartitionLoad(1, m_dir.File("none.afs").c_str(), 0, area.data(), 400),
              AFS_ERR_FAILED);
    EXPECT_STREQ(AfsGetLastError(), "E9040804:can't open file.(load partition)");
    // Once the arguments are accepted, a file that cannot be opened marks the partition failed.
    // Partition 2 was not touched and answers a parameter error instead.
    EXPECT_EQ(AfsPartitionGetStatus(1), AFS_LOAD_FAILED);
    EXPECT_EQ(AfsPartitionGetStatus(2), AFS_ERR_PARAM);
    // The caller's temporary buffer is checked, never replaced by the shared one.
    EXPECT_EQ(AfsPartitionLoadTmp(1, "x", 0, area.data(), 400, nullptr, 4), AFS_ERR_PARAM);
    EXPECT_STREQ(AfsGetLastError(), "E1110701:'tmpbuf' is null.(load partition)");
    // Refused arguments leave the partition alone, so the status of the earlier failure is still
    // there.
    EXPECT_EQ(AfsPartitionGetStatus(1), AFS_LOAD_FAILED);
    EXPECT_EQ(AfsPartitionLoadTmp(1, "x", 0, area.data(), 400, area.data(), 0), AFS_ERR_PARAM);
    EXPECT_STREQ(AfsGetLastError(), "E1110702:'tbsize' <= 0.(load partition)");
}

TEST_F(AfsArchiveTest, LoadThroughTheCallersBufferAndOpensThatDoNotWait) {
    const std::string path = Write("se.afs", MakeArchive(40).Build());
    std::vector<uint8_t> area(AfsPartitionInfoSize(40, false));
    // The last argument of the load counts sectors, so the 2 passed there stands for these 4096
    // bytes.
    std::vector<uint8_t> tmp(2 * AFS_SECTOR_SIZE, 0);
    ASSERT_EQ(
        AfsPartitionLoadTmp(2, path.c_str(), 0, area.data(), uint32_t(area.size()), tmp.data(), 2),
        0);
    EXPECT_EQ(PollLoad(2).back(), AFS_LOAD_LOADED);
    EXPECT_EQ(std::memcmp(tmp.data(), "AFS", 3), 0);  // the directory went through it

    AfsFile* byId = AfsFileOpenByIdNw(2, 5);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(adxf_GetFsizeByte(byId), 3 * AFS_SECTOR_SIZE);  // 16-bit sizes: whole sectors
    std::vector<uint8_t> got = ReadAll(byId);
    // Cuts the zero padding that ReadAll() returns: 6144 bytes down to 5000.
    got.resize(SizeOf(5));
    EXPECT_EQ(got, Content(5, SizeOf(5)));
    AfsFileClose(byId);
    EXPECT_EQ(AfsFileOpenByIdNw(2, 40), nullptr);
    EXPECT_STREQ(AfsGetLastError(), "E9040828:'flid' is range outside.");
    // Partition 9 was not loaded, and the message blames the partition, not the file number.
    EXPECT_EQ(AfsFileOpenByIdNw(9, 0), nullptr);
    EXPECT_STREQ(AfsGetLastError(), "E9040828:'ptid' is range outside.");

    AfsFile* byName = AfsFileOpenByNameNw(path.c_str(), 7);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(adxf_GetFsizeByte64(byName), int64_t(MakeArchive(40).Build().size()));
    AfsFileClose(byName);
    EXPECT_EQ(AfsFileOpenByNameNw(nullptr, 0), nullptr);
    EXPECT_STREQ(AfsGetLastError(), "E2005121503 : NULL pointer is passed.");
    EXPECT_EQ(AfsFileOpenByNameNw(m_dir.File("none").c_str(), 0), nullptr);
}

// Cancelling a load closes its table handle and leaves the slot without
// files; the next load starts afresh.
TEST_F(AfsArchiveTest, CancelStopsTheRunningLoad) {
    const std::string path = Write("big.afs", MakeArchive(600).Build());
    std::vector<uint8_t> area(AfsPartitionInfoSize(600, false));
    ASSERT_EQ(AfsPartitionLoad(4, path.c_str(), 0, area.data(), uint32_t(area.size())), 0);
    // One poll reads part of the three-sector directory, which leaves the load unfinished for the
    // cancel below.
    EXPECT_EQ(AfsPartitionGetStatus(4), AFS_LOAD_LOADING);
    EXPECT_EQ(AfsPartitionGetFileCount(4), 600);
    AfsPartitionCancelLoad();
    EXPECT_EQ(AfsPartitionGetStatus(4), AFS_LOAD_IDLE);
    EXPECT_EQ(AfsPartitionGetFileCount(4), 0);
    EXPECT_EQ(AfsFileOpenById(4, 0), nullptr);
    // Every handle is free again: sixteen opens succeed.
    std::vector<AfsFile*> open;
    for (int i = 0; i < AFS_MAX_HANDLES; ++i) open.push_back(AfsFileOpenByName(path.c_str(), 0));
    for (AfsFile* f : open) {
        EXPECT_NE(f, nullptr);
        AfsFileClose(f);
    }
    EXPECT_EQ(Load(4, path, 600), 0);
    EXPECT_EQ(AfsPartitionGetFileCount(4), 600);
}

// The ring keeps the last 16 calls: kind, entering and leaving, the per-kind
// count taken on entering, the handle or partition and the arguments.
TEST_F(AfsArchiveTest, CallTraceRingRecordsEnteringAndLeaving) {
    const std::string path = Write("t.afs", MakeArchive(3).Build());
    AfsTraceRecord before[16];
    // The answer is the index of the next record to be written, so the first call below lands at
    // start.
    const int start = AfsGetTrace(before);
    AfsFile* f = AfsFileOpenByName(path.c_str(), 9);
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> buf(AFS_SECTOR_SIZE);
    // The order of these calls must match kinds[] below, as records are compared by position.
    EXPECT_EQ(AfsFileRead(f, 1, buf.data()), 1);
    adxf_Stop(f);
    adxf_Seek(f, 0, 0);
    adxf_StopNw(f);
    AfsFileClose(f);
    AfsTraceRecord ring[16];
    const int next = AfsGetTrace(ring);
    EXPECT_EQ(next, (start + 12) % 16);  // six calls, two records each
    // Taken from the leaving record of the open, since the entering record is written before a
    // slot has been chosen.
    const int32_t slot = ring[(start + 1) % 16].id;
    EXPECT_GE(slot, 0);
    const uint8_t kinds[] = {AFS_TRACE_OPEN_NAME, AFS_TRACE_READ,    AFS_TRACE_STOP,
                             AFS_TRACE_SEEK,      AFS_TRACE_STOP_NW, AFS_TRACE_CLOSE};
    for (int call = 0; call < 6; ++call) {
        SCOPED_TRACE(call);
        const AfsTraceRecord& in = ring[(start + 2 * call) % 16];
        const AfsTraceRecord& out = ring[(start + 2 * call + 1) % 16];
        EXPECT_EQ(in.kind, kinds[call]);
        EXPECT_EQ(out.kind, kinds[call]);
        EXPECT_EQ(in.phase, 0);
        EXPECT_EQ(out.phase, 1);
        EXPECT_EQ(in.count, out.count);           // counted on entering only
        EXPECT_EQ(in.id, call == 0 ? -1 : slot);  // the open learns its slot on leaving
        EXPECT_EQ(out.id, slot);
    }
    EXPECT_EQ(ring[start % 16].arg1, 9);        // the directory word
    EXPECT_EQ(ring[(start + 3) % 16].arg2, 1);  // the read's result
    const uint16_t opens = ring[start % 16].count;
    // Adds four records, two for the open and two for the close, so its entering record is at
    // start + 12. The cast lets the 16-bit count wrap as the stored one does.
    AfsFileClose(AfsFileOpenByName(path.c_str(), 0));
    AfsGetTrace(ring);
    EXPECT_EQ(ring[(start + 12) % 16].count, uint16_t(opens + 1));
    // Past 16 records the ring wraps over the oldest; a refused seek leaves
    // only its entering record.
    for (int i = 0; i < 10; ++i) adxf_Seek(nullptr, 0, 0);
    // 12 records, 4 more and 10 refused seeks with one record each make 26; with start at 0 the
    // next index is 10.
    EXPECT_EQ(AfsGetTrace(ring), (start + 26) % 16);
    EXPECT_EQ(ring[(start + 25) % 16].kind, AFS_TRACE_SEEK);
    EXPECT_EQ(ring[(start + 25) % 16].id, -1);
}

// A host file layer that fails reads: the handle reports an error, and a
// failed partition load does not block the next one.
TEST_F(AfsArchiveTest, HostReadErrorsGiveStatusFour) {
    const std::string path = Write("ok.afs", MakeArchive(3).Build());
    // Static, so the table is still valid in TearDown() even if an assertion leaves the body
    // early.
    static AfsHostIo failing;
    // Opening yields a made-up non-null handle that these functions do not look at, and the size
    // is large enough for the one-sector read to reach the read function, which fails.
    failing = AfsHostIo{[](void*, const char*) -> void* { return reinterpret_cast<void*>(1); },
                        [](void*, void*) -> int64_t { return 100000; },
                        [](void*, void*, uint64_t, void*, uint32_t) -> int64_t { return -1; },
                        [](void*, void*) {}, nullptr};
    AfsSetHostIo(&failing);
    AfsFile* f = AfsFileOpenByName("any", 0);
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> buf(2048);
    // The request is accepted; the failure becomes visible through the status.
    EXPECT_EQ(AfsFileRead(f, 1, buf.data()), 1);
    EXPECT_EQ(AfsFileGetStatus(f), AFS_STAT_ERROR);
    AfsFileClose(f);

    std::vector<uint8_t> area(AfsPartitionInfoSize(3, false));
    ASSERT_EQ(AfsPartitionLoad(0, "any", 0, area.data(), uint32_t(area.size())), 0);
    EXPECT_EQ(AfsPartitionGetStatus(0), AFS_LOAD_FAILED);
    AfsSetHostIo(nullptr);
    EXPECT_EQ(Load(0, path, 3), 0);
}

TEST_F(AfsArchiveTest, ServerPassRunsCallbacksAroundTheStreams) {
    // Static, because the second callback is a lambda without captures and reaches its counter
    // directly, while the first gets its counter through the user pointer. Both are set to zero
    // again below in case the test runs more than once in a process.
    static int before = 0, after = 0;
    before = after = 0;
    AfsSetServerCallbacks([](void* a) { ++*static_cast<int*>(a); }, &before,
                          [](void*) { after += 10; }, nullptr);
    AfsServerExecute();
    // Removed at once, so that later passes do not call into this test.
    AfsSetServerCallbacks(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 10);
    EXPECT_FALSE(AfsIsServerRunning());
    // The first sector is enough: three entries end at byte 32, and the answer is the file count.
    EXPECT_EQ(AfsCheckArchive(MakeArchive(3).Build().data(), 2048), 3);
    EXPECT_EQ(AfsCheckArchive("AFX\0\0\0\0\0", 8), AFS_ERR_NOT_AFS);
}

}  // namespace
