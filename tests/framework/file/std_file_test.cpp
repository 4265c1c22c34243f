/*
 * Drives PlStdFile against real files in a temporary directory that the file server serves as the
 * device "host+". Blocking calls such as Open, Read and Load finish before they return, while the
 * async calls only queue work that a pass of PlFileServerExecute carries out. Tests check return
 * values and the object's error state, size and stream, and use captured debug text where a step
 * reports through the log. The server must exist and the device be assigned before a file object
 * is built, because the path is resolved during construction.
 */
#include "framework/file/std_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "framework/file/file_server.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// GoogleTest builds a new fixture for each test, so servers and files are not shared between
// tests. As a member, m_dir exists before SetUp needs its path and outlives the server that
// TearDown destroys.
class StdFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlFileServerCreate(), 1);
        ASSERT_EQ(PlFileServerAssign("host+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 0), 1);
    }
    void TearDown() override { PlFileServerDestroy(); }

    void WriteFile(const std::string& name, const std::string& bytes) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // it, so the bytes can be read by the next line of a test.
        std::ofstream(m_dir.File(name), std::ios::binary) << bytes;
    }

    TempDir m_dir;
};

const std::string kStdFileText = "The quick brown fox jumps over the lazy dog";

TEST_F(StdFileTest, OpensSizesAndReads) {
    WriteFile("fox.txt", kStdFileText);
    PlStdFile file("host+", "fox.txt");
    EXPECT_EQ(std::string(file.GetPath()), m_dir.File("fox.txt"));
    ASSERT_EQ(file.Open(), 1);
    EXPECT_EQ(file.GetSize(), int32_t(kStdFileText.size()));
    char buffer[5] = {};
    // Offset 4 skips "The " and the 5 bytes there are "quick". No terminator is written, which is
    // why the string below is built with an explicit length.
    ASSERT_EQ(file.Read(buffer, 4, 5), 1);
    EXPECT_EQ(std::string(buffer, 5), "quick");
    // With a null buffer the content is reached through GetData instead of caller memory.
    ASSERT_EQ(file.Load(nullptr, 0, 0), 1);
    EXPECT_EQ(std::string(static_cast<char*>(file.GetData()), kStdFileText.size()), kStdFileText);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(file.Close(), 0);
}

TEST_F(StdFileTest, QueuedLoadCompletesInOnePassAndCloses) {
    WriteFile("fox.txt", kStdFileText);
    PlStdFile file("host+", "fox.txt");
    ASSERT_EQ(file.LoadAsync(nullptr, 0, 0), 1);
    ASSERT_TRUE(file.IsBusy());
    // One pass takes the queued request through open, size, read and close; the null stream below
    // shows the close, while the loaded data stays available.
    PlFileServerExecute();
    EXPECT_FALSE(file.IsBusy());
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(file.GetStream(), nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(file.GetData()), kStdFileText.size()), kStdFileText);
}

TEST_F(StdFileTest, MissingFileFailsWithTenAndALaterRequestRetries) {
    PlStdFile file("host+", "late.txt");
    ASSERT_EQ(file.OpenAsync(), 1);
    PlFileServerExecute();
    EXPECT_TRUE(file.HasError());
    EXPECT_EQ(file.GetErrorCode(), PL_FILE_ERR_OPEN);
    EXPECT_EQ(file.GetStream(), nullptr);
    WriteFile("late.txt", kStdFileText);
    // The earlier failure does not stick: a new request on the same object tries the path again
    // and finds the file created in the meantime.
    EXPECT_EQ(file.Open(), 1);
    EXPECT_EQ(file.GetSize(), int32_t(kStdFileText.size()));
}

// Re-runs the size step on an open stream.
class SizeProbe : public PlStdFile {
public:
    using PlStdFile::PlStdFile;
    // Spoiling m_size first proves that the step stores a fresh size, since a leftover value would
    // otherwise pass the check.
    int SizeAgain() {
        m_size = -1;
        return _execSizeLow();
    }
};

TEST_F(StdFileTest, SizeQueryKeepsTheStreamPosition) {
    WriteFile("fox.txt", kStdFileText);
    SizeProbe file("host+", "fox.txt");
    char buffer[3];
    ASSERT_EQ(file.Read(buffer, 10, 3), 1);
    // Three bytes read from offset 10 leave the stream at 13, the position the size step has to
    // restore.
    ASSERT_EQ(std::ftell(file.GetStream()), 13);
    ASSERT_EQ(file.SizeAgain(), 1);
    EXPECT_EQ(file.GetSize(), int32_t(kStdFileText.size()));
    EXPECT_EQ(std::ftell(file.GetStream()), 13);
}

TEST_F(StdFileTest, ShortReadIsAnError) {
    WriteFile("shrinks.bin", std::string(4096, 'a'));
    PlStdFile file("host+", "shrinks.bin");
    ASSERT_EQ(file.Open(), 1);
    ASSERT_EQ(file.GetSize(), 4096);
    // The object still holds the size 4096 from Open, but only 1000 bytes remain, so a read within
    // the known size comes up short.
    ASSERT_EQ(truncate(m_dir.File("shrinks.bin").c_str(), 1000), 0);
    std::string buffer(4096, '-');
    DebugCapture capture;
    EXPECT_EQ(file.Read(buffer.data(), 0, 4096), 0);
    EXPECT_EQ(file.GetErrorCode(), PL_FILE_ERR_READ);
    EXPECT_TRUE(capture.Contains("PLFS: Read error"));
}

TEST_F(StdFileTest, WritingAndFifoReadingAreNotProvided) {
    WriteFile("fox.txt", kStdFileText);
    PlStdFile file("host+", "fox.txt");
    DebugCapture capture;
    EXPECT_EQ(file.Write("x", 0, 1), 0);
    // Both messages come from the single Write call, so the write step is still reached after the
    // open step has reported.
    EXPECT_TRUE(capture.Contains("PlStdFile::_execWriteOpenLow(): not yet..."));
    EXPECT_TRUE(capture.Contains("PlStdFile::_execWriteLow(): not yet..."));
    EXPECT_TRUE(file.HasError());
    EXPECT_EQ(file.GetErrorCode(), PL_FILE_ERR_UNKNOWN_STEP);
    // Reads the file through a separate stream to show that the refused write left its content as
    // it was.
    std::ifstream in(m_dir.File("fox.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kStdFileText);

    capture.Clear();
    // Queuing succeeds even for this request; the error appears only once the pass runs the step.
    ASSERT_EQ(file.ReadFifoAsync(nullptr, 2048), 1);
    PlFileServerExecute();
    EXPECT_TRUE(capture.Contains("PlStdFile::_execFIFOReadLow(): not yet..."));
    EXPECT_TRUE(file.HasError());
}

TEST_F(StdFileTest, TraceMessagesAtTheDebugLevel) {
    WriteFile("fox.txt", kStdFileText);
    DebugCapture capture(3);
    {
        PlStdFile file("host+", "fox.txt");
        char buffer[3];
        // Read leaves the stream open and nothing here calls Close, so the close message checked
        // below comes from the end of the block destroying the file.
        ASSERT_EQ(file.Read(buffer, 4, 3), 1);
    }
    const std::string path = m_dir.File("fox.txt");
    EXPECT_TRUE(capture.Contains("[" + path + "]"));
    EXPECT_TRUE(capture.Contains("PLFS: Get size of " + path + " = 43."));
    EXPECT_TRUE(capture.Contains("PLFS: Seek at 4 on " + path + "."));
    EXPECT_TRUE(capture.Contains("PLFS: Read 3 byte on " + path + "."));
    EXPECT_TRUE(capture.Contains("PLFS: Close"));

    capture.Clear();
    PlStdFile missing("host+", "none");
    EXPECT_EQ(missing.Open(), 0);
    EXPECT_TRUE(capture.Contains("PLFS: Read open error " + m_dir.File("none") + " (0)"));
}

TEST_F(StdFileTest, UnresolvedDeviceHoldsNoPath) {
    // No device of this name was assigned, so construction alone sets the error and there is no
    // path for Open to try.
    PlStdFile file("nothing+", "x");
    EXPECT_TRUE(file.HasError());
    EXPECT_EQ(file.GetPath(), nullptr);
    EXPECT_EQ(file.GetState(), PL_FILE_STATE_UNREGISTERED);
    EXPECT_EQ(file.Open(), 0);
}

}  // namespace
