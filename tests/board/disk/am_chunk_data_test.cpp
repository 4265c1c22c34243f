/*
 * Exercises a tagged chunk file through the amChunkData calls and compares the raw bytes on disk
 * with what each test expects. The fixture creates an empty file in a temporary directory before
 * every test. Expected contents are built without the library, and the file is read and planted
 * without the chunk calls, so a test can set up damaged data or see exactly what an update left
 * behind. Results are plain numbers: 0 for success, -2 for a refused path or argument, -3 for an
 * absent tag and -5 for data that is damaged or does not fit.
 */
#include "board/disk/am_chunk_data.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/state_paths.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds one chunk as it stands in the file: four tag bytes, the data length as a big-endian
// 32-bit number, then the data. The length leaves out the 8 header bytes, so Chunk("AAAA", "one")
// is 11 bytes long with 00 00 00 03 after the tag.
std::string Chunk(const char* tag, const std::string& data) {
    std::string c(tag, 4);
    uint32_t n = uint32_t(data.size());
    c += char(n >> 24);
    c += char(n >> 16);
    c += char(n >> 8);
    c += char(n);
    return c + data;
}

std::string ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(PlatformReadFile(path, bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

// Returns void because ASSERT_TRUE needs that; a failure ends this helper but not the test that
// called it.
void WriteAll(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(PlatformWriteFileAtomic(path, bytes.data(), bytes.size()));
}

// size goes in as the buffer's capacity and comes back as the number of bytes delivered, which
// sets the length of the returned string. When no chunk is found, callers look at result alone.
std::string Get(const std::string& path, const char* tag, int* result, uint32_t capacity = 256) {
    std::vector<char> buffer(capacity);
    uint32_t size = capacity;
    *result = amChunkDataGet(path.c_str(), tag, buffer.data(), &size);
    return std::string(buffer.data(), size);
}

// Gives the names in whatever order readdir yields them, so callers count or scan them. A
// directory that cannot be opened gives an empty list.
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    return names;
}

// Gives each test an existing, empty chunk file. Creating it in SetUp matters because
// amChunkDataSet returns -2 for a missing file and does not make one.
class AmChunkDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        amChunkDataInit();
        m_file = m_dir.File("data");
        ASSERT_EQ(amChunkDataCreate(m_file.c_str()), 0);
    }
    void TearDown() override { amChunkDataExit(); }
    ScopedStateDir m_state;
    TempDir m_dir;
    std::string m_file;
};

}  // namespace

// A new tag goes to the end, while a known tag keeps its place even when its length changes: AAAA
// goes from 3 bytes to 10 and then to 0, and BBBB stays second.
TEST_F(AmChunkDataTest, SetAppendsThenReplacesInPlace) {
    const char* f = m_file.c_str();
    EXPECT_EQ(amChunkDataSet(f, "AAAA", "one", 3), 0);
    EXPECT_EQ(amChunkDataSet(f, "BBBB", "two", 3), 0);
    EXPECT_EQ(ReadAll(m_file), Chunk("AAAA", "one") + Chunk("BBBB", "two"));
    EXPECT_EQ(amChunkDataSet(f, "AAAA", "longer one", 10), 0);
    EXPECT_EQ(ReadAll(m_file), Chunk("AAAA", "longer one") + Chunk("BBBB", "two"));
    EXPECT_EQ(amChunkDataSet(f, "AAAA", nullptr, 0), 0);  // an empty chunk
    EXPECT_EQ(ReadAll(m_file), Chunk("AAAA", "") + Chunk("BBBB", "two"));

    int result;
    EXPECT_EQ(Get(m_file, "BBBB", &result), "two");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Get(m_file, "AAAA", &result), "");
    EXPECT_EQ(result, 0);
    Get(m_file, "CCCC", &result);
    EXPECT_EQ(result, -3);
    EXPECT_EQ(amChunkDataGet(f, "BBBB", nullptr, nullptr), 0);  // search only
    EXPECT_EQ(amChunkDataSet(f, "DDDD", nullptr, 4), -2);
}

TEST_F(AmChunkDataTest, FindReportsPositionsSizesAndShortBuffers) {
    WriteAll(m_file, Chunk("AAAA", "12345") + Chunk("BBBB", "abcdefgh"));
    AmChunkDataPosition pos{};
    AmChunkDataBuffer probe{nullptr, 0};
    EXPECT_EQ(amChunkDataFind(m_file.c_str(), "BBBB", &probe, &pos), 0);
    EXPECT_EQ(probe.size, 8u);  // no data pointer: the chunk's length
    // AAAA takes 8 + 5 = 13 bytes, so BBBB starts at 13 and ends at 13 + 8 + 8 = 29: start points
    // at the header and end lies one past the last data byte.
    EXPECT_EQ(pos.start, 13u);
    EXPECT_EQ(pos.end, 29u);

    int result;
    EXPECT_EQ(Get(m_file, "BBBB", &result, 3), "abc");
    EXPECT_EQ(result, -5);
    EXPECT_EQ(Get(m_file, "BBBB", &result, 8), "abcdefgh");
    EXPECT_EQ(result, 0);
}

TEST_F(AmChunkDataTest, DamagedFiles) {
    // A file that ends inside a header: tags not found before it are absent.
    WriteAll(m_file, Chunk("AAAA", "x") + "BBB");
    int result;
    EXPECT_EQ(Get(m_file, "AAAA", &result), "x");
    EXPECT_EQ(result, 0);
    Get(m_file, "ZZZZ", &result);
    EXPECT_EQ(result, -3);
    // Nothing is appended behind the cut header, where it could not be found again.
    {
        DebugCapture capture(1);
        EXPECT_EQ(amChunkDataSet(m_file.c_str(), "ZZZZ", "new", 3), -5);
        EXPECT_TRUE(capture.Contains("Damaged Data File")) << capture.Text();
    }
    EXPECT_EQ(ReadAll(m_file), Chunk("AAAA", "x") + "BBB");
    EXPECT_EQ(amChunkDataSet(m_file.c_str(), "AAAA", "y", 1),
              0);  // a whole chunk is still replaced
    EXPECT_EQ(ReadAll(m_file), Chunk("AAAA", "y") + "BBB");
    // A chunk that runs past the end delivers what is there; erasing removes it.
    WriteAll(m_file, Chunk("AAAA", "x") + Chunk("BBBB", std::string(100, 'b')).substr(0, 18));
    AmChunkDataPosition pos{};
    // BBBB starts at 9 and claims 100 bytes, but the cut leaves its 8-byte header and 10 data
    // bytes. The end is therefore held to the file's 27 bytes instead of 9 + 8 + 100 = 117.
    EXPECT_EQ(amChunkDataFind(m_file.c_str(), "BBBB", nullptr, &pos), -5);
    EXPECT_EQ(pos.end, 27u);
    EXPECT_EQ(Get(m_file, "BBBB", &result, 200), std::string(10, 'b'));
    EXPECT_EQ(result, -5);
    EXPECT_EQ(amChunkDataSet(m_file.c_str(), "BBBB", "y", 1), -5);
    EXPECT_EQ(amChunkDataErase(m_file.c_str(), "BBBB"), 0);
    EXPECT_EQ(ReadAll(m_file), Chunk("AAAA", "x"));
    // A length that points far beyond the file ends the search.
    WriteAll(m_file, std::string("AAAA\xff\xff\xff\xff", 8) + Chunk("BBBB", "z"));
    // The length field reads 0xFFFFFFFF. In 32-bit arithmetic 8 plus that length would wrap to 7
    // and send the search back into the same header, so the step to the next chunk must not wrap.
    Get(m_file, "BBBB", &result);
    EXPECT_EQ(result, -3);
    EXPECT_EQ(amChunkDataSet(m_file.c_str(), "CCCC", "z", 1), -5);
}

TEST_F(AmChunkDataTest, EraseKeepsTheOtherChunks) {
    const char* f = m_file.c_str();
    amChunkDataSet(f, "AAAA", "1", 1);
    amChunkDataSet(f, "BBBB", "22", 2);
    amChunkDataSet(f, "CCCC", "333", 3);
    EXPECT_EQ(amChunkDataErase(f, "BBBB"), 0);
    EXPECT_EQ(ReadAll(m_file), Chunk("AAAA", "1") + Chunk("CCCC", "333"));
    EXPECT_EQ(amChunkDataErase(f, "BBBB"), -3);
}

TEST_F(AmChunkDataTest, PathsThatAreNotRegularFiles) {
    int result;
    Get(m_dir.Path() + "/", "AAAA", &result);
    EXPECT_EQ(result, -2);
    std::string sub = m_dir.File("sub");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    Get(sub, "AAAA", &result);
    EXPECT_EQ(result, -2);
    EXPECT_EQ(amChunkDataSet(sub.c_str(), "AAAA", "x", 1), -2);
    std::string missing = m_dir.File("missing");
    Get(missing, "AAAA", &result);
    EXPECT_EQ(result, -2);
    EXPECT_EQ(amChunkDataSet(missing.c_str(), "AAAA", "x", 1), -2);
    EXPECT_EQ(amChunkDataErase(missing.c_str(), "AAAA"), -2);
    EXPECT_EQ(amChunkDataRemove(missing.c_str()), -2);
    EXPECT_EQ(amChunkDataGet("no-slash", "AAAA", nullptr, nullptr), -2);
    EXPECT_EQ(amChunkDataCreate("no-slash"), -2);
}

TEST_F(AmChunkDataTest, SymbolicLinksAreNotFollowed) {
    std::string target = m_dir.File("target");
    std::string original = Chunk("AAAA", "secret");
    WriteAll(target, original);
    std::string link = m_dir.File("link");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    int result;
    Get(link, "AAAA", &result);
    EXPECT_EQ(result, -2);
    EXPECT_EQ(amChunkDataSet(link.c_str(), "AAAA", "x", 1), -2);
    EXPECT_EQ(amChunkDataErase(link.c_str(), "AAAA"), -2);
    EXPECT_EQ(ReadAll(target), original);
    // A link put in place of the lock file is refused too.
    std::string lockTarget = m_dir.File("lock-target");
    WriteAll(lockTarget, "");
    // SetUp's create has already left a lock file beside the data file; it has to go before the
    // link can take its name.
    ASSERT_EQ(unlink((m_file + ".lock").c_str()), 0);
    ASSERT_EQ(symlink(lockTarget.c_str(), (m_file + ".lock").c_str()), 0);
    DebugCapture capture(1);
    EXPECT_EQ(amChunkDataSet(m_file.c_str(), "AAAA", "x", 1), -2);
    EXPECT_TRUE(capture.Contains("amChunkDataSet : Failed Lock")) << capture.Text();
}

TEST_F(AmChunkDataTest, ReplacingRenamesAFreshFileAndLeavesNoTemporaryFile) {
    const char* f = m_file.c_str();
    amChunkDataSet(f, "AAAA", "1", 1);
    struct stat before, after, lock;
    ASSERT_EQ(stat(f, &before), 0);
    ASSERT_EQ(amChunkDataSet(f, "AAAA", "2", 1), 0);
    ASSERT_EQ(stat(f, &after), 0);
    // The old file still exists while its replacement is written, so a rename brings in a
    // different inode; an equal number would mean the file was rewritten in place.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0644u);
    ASSERT_EQ(stat((m_file + ".lock").c_str(), &lock), 0);
    EXPECT_EQ(lock.st_mode & 0777, 0644u);
    std::vector<std::string> names = Entries(m_dir.Path());
    for (const std::string& name : names)
        EXPECT_EQ(name.find("vexatemp"), std::string::npos) << name;
    EXPECT_EQ(names.size(), 2u);  // the file and its lock
}

TEST_F(AmChunkDataTest, RefusesADirectoryWritableByEveryone) {
    TempDir open;
    ASSERT_EQ(chmod(open.Path().c_str(), 0777), 0);
    std::string file = open.File("data");
    WriteAll(file, Chunk("AAAA", "1"));
    DebugCapture capture(1);
    int result;
    Get(file, "AAAA", &result);
    EXPECT_EQ(result, -2);
    EXPECT_EQ(amChunkDataSet(file.c_str(), "AAAA", "x", 1), -2);
    EXPECT_EQ(amChunkDataCreate(file.c_str()), -2);
    EXPECT_TRUE(capture.Contains("writable by everyone")) << capture.Text();
    EXPECT_EQ(Entries(open.Path()).size(), 1u);  // no lock or temporary file was made there
    EXPECT_EQ(ReadAll(file), Chunk("AAAA", "1"));
}

TEST_F(AmChunkDataTest, CreateMakesTheDirectoryAndAnEmptyFile) {
    std::string file = m_dir.File("a/b/data");
    ASSERT_EQ(amChunkDataCreate(file.c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat(m_dir.File("a/b").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The directory made here must itself pass the writable-by-everyone check, or the later calls
    // on this file would return -2.
    EXPECT_EQ(st.st_mode & S_IWOTH, 0u);
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(st.st_size, 0);
    amChunkDataSet(file.c_str(), "AAAA", "1", 1);
    ASSERT_EQ(amChunkDataCreate(file.c_str()), 0);
    EXPECT_EQ(ReadAll(file), "");
    EXPECT_EQ(amChunkDataRemove(file.c_str()), 0);
    EXPECT_NE(stat(file.c_str(), &st), 0);
    EXPECT_EQ(amChunkDataRemove(file.c_str()), -2);
}

TEST_F(AmChunkDataTest, BootDirectoryPathsLiveInTheStateDirectory) {
    const char* path = "/tmp/vexaboot/vexaboot";
    ASSERT_EQ(amChunkDataCreate(path), 0);
    ASSERT_EQ(amChunkDataSet(path, "GBID", nullptr, 0), 0);
    EXPECT_EQ(ReadAll(m_state.Path() + "/boot/vexaboot"), Chunk("GBID", ""));
}

// Runs two writers that each update the same file 150 times. If a read and the rename after it
// were not covered by one lock, a process could write back an old copy of the other's chunk, and
// the last values compared below would be missing or stale.
TEST_F(AmChunkDataTest, TwoProcessesUpdatingOneFileKeepBothUpdates) {
    constexpr int kRounds = 150;
    const char* tags[2] = {"PONE", "PTWO"};
    amChunkDataSet(m_file.c_str(), "HEAD", "h", 1);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            int failures = 0;
            for (int i = 0; i < kRounds; ++i) {
                // Lengths change every round, so every update moves the other chunk.
                std::string value =
                    std::string(1 + (i * 7 + c * 3) % 40, char('a' + c)) + std::to_string(i);
                if (amChunkDataSet(m_file.c_str(), tags[c], value.data(), uint32_t(value.size())) !=
                    0)
                    ++failures;
            }
            // _exit skips the exit handlers and stdio buffers copied from the parent and keeps the
            // child out of the rest of the test; the exit status is all it reports.
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    int result;
    for (int c = 0; c < 2; ++c) {
        int i = kRounds - 1;
        // In the last round, i = 149, the letter counts are 1 + 1043 % 40 = 4 and 1 + 1046 % 40 =
        // 7, giving aaaa149 and bbbbbbb149.
        std::string expected =
            std::string(1 + (i * 7 + c * 3) % 40, char('a' + c)) + std::to_string(i);
        EXPECT_EQ(Get(m_file, tags[c], &result), expected);
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(Get(m_file, "HEAD", &result), "h");
    // Exactly the three chunks, end to end.
    std::string bytes = ReadAll(m_file);
    size_t at = 0;
    int chunks = 0;
    // PONE and PTWO may stand in either order, depending on which child came first, so the file is
    // walked chunk by chunk. The uint8_t casts keep bytes of 0x80 and above from being
    // sign-extended.
    while (at + 8 <= bytes.size()) {
        uint32_t n = uint32_t(uint8_t(bytes[at + 4])) << 24 |
                     uint32_t(uint8_t(bytes[at + 5])) << 16 |
                     uint32_t(uint8_t(bytes[at + 6])) << 8 | uint8_t(bytes[at + 7]);
        at += 8 + n;
        ++chunks;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(chunks, 3);
}
