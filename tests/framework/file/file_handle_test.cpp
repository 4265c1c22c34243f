/*
 * Checks the file handle, which picks a device class from the mode of the letter's assign, passes
 * requests on to that device and latches errors. The server must exist before a handle is built,
 * because the device resolves its path and registers during construction. A handle whose creation
 * fails can still be used: its requests answer 0 and its error stays set. Destroying a handle also
 * destroys its device and takes it off the server's list.
 */
#include "framework/file/file_handle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "framework/file/adx_file.h"
#include "framework/file/file_device.h"
#include "framework/file/file_server.h"
#include "framework/file/std_file.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FileHandleNoServer, LatchesTheErrorAndHasNoDevice) {
    DebugCapture capture;
    // Without a server no device is built, so each later call has to cope with a null device:
    // requests answer 0, the size is 0 and the data pointer is null.
    PlFile file("data+", "x.bnk", 0);
    EXPECT_TRUE(capture.Contains("File server does not exist."));
    EXPECT_EQ(file.GetDevice(), nullptr);
    EXPECT_NE(file.IsError(), 0);
    EXPECT_FALSE(file.IsBusy());
    char buffer[4];
    EXPECT_EQ(file.OpenAsync(), 0);
    EXPECT_EQ(file.Read(buffer, 0, 4), 0);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_NE(file.IsError(), 0);
}

class FileHandleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlFileServerCreate(), 1);
        ASSERT_EQ(PlFileServerAssign("host+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 0), 1);
        // The same directory as "host+" but with mode 1, so the two letters differ only in the
        // device class the mode selects.
        ASSERT_EQ(PlFileServerAssign("kit+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 1), 1);
        ASSERT_EQ(PlFileServerAssign("rom+", PLFS_DEVICE_MEMORY, "/r", 2), 1);
        std::ofstream(m_dir.File("a.txt"), std::ios::binary) << kText;
    }
    void TearDown() override { PlFileServerDestroy(); }

    const std::string kText = "handle contents";
    TempDir m_dir;
};

TEST_F(FileHandleTest, TheAssignModeChoosesTheDevice) {
    DebugCapture capture;
    PlFile host("host+", "a.txt");
    // Letters match without regard to case.
    PlFile kit("KIT+", "a.txt");
    PlFile rom("rom+", "a.txt");
    EXPECT_NE(dynamic_cast<PlStdFile*>(host.GetDevice()), nullptr);
    EXPECT_NE(dynamic_cast<PlAdxFile*>(kit.GetDevice()), nullptr);
    EXPECT_NE(dynamic_cast<PlAdxFile*>(rom.GetDevice()), nullptr);
    EXPECT_EQ(host.GetOpenMode(), 0u);
    EXPECT_EQ(kit.GetOpenMode(), 1u);
    EXPECT_EQ(rom.GetOpenMode(), 2u);
    EXPECT_EQ(host.IsError(), 0);
    EXPECT_EQ(kit.IsError(), 0);

    // Without "+": a plain path on the host device.
    capture.Clear();
    PlFile plain("/nonexistent", "x");
    EXPECT_TRUE(capture.Contains("caution: no device name."));
    EXPECT_NE(dynamic_cast<PlStdFile*>(plain.GetDevice()), nullptr);
    EXPECT_STREQ(plain.GetDevice()->GetPath(), "/nonexistent/x");
    EXPECT_EQ(plain.Open(), 0);
    EXPECT_NE(plain.IsError(), 0);
}

TEST_F(FileHandleTest, CreationFailures) {
    DebugCapture capture;
    // Seventeen characters before the "+". The handle refuses this before building a device,
    // unlike the unknown letter below, which does get one.
    PlFile longLetter("abcdefghijklmnopq+", "x");
    EXPECT_TRUE(capture.Contains("Device letter is too long."));
    EXPECT_EQ(longLetter.GetDevice(), nullptr);
    EXPECT_NE(longLetter.IsError(), 0);

    capture.Clear();
    PlFile unknown("none+", "x");
    EXPECT_TRUE(capture.Contains("Assign is not found."));
    EXPECT_TRUE(capture.Contains("Creating PlFile was failed."));
    EXPECT_NE(unknown.IsError(), 0);
    ASSERT_NE(unknown.GetDevice(), nullptr);
    // The device never registered: a request fails at once.
    EXPECT_EQ(unknown.Open(), 0);
    EXPECT_NE(unknown.IsError(), 0);

    capture.Clear();
    // The name would climb out of the assign's directory, so resolving it fails and the handle is
    // left with a device that never registered.
    PlFile outside("host+", "../escape");
    EXPECT_TRUE(capture.Contains("Creating PlFile was failed."));
    EXPECT_EQ(outside.Open(), 0);
}

TEST_F(FileHandleTest, RequestsAndErrorLatch) {
    PlFile file("host+", "a.txt");
    // The device reports an unknown size as -1. The handle turns that into 0, so 0 can mean either
    // an empty file or a size not read yet.
    EXPECT_EQ(file.GetSize(), 0u);
    ASSERT_EQ(file.LoadAsync(nullptr, 0, 0), 1);
    EXPECT_TRUE(file.IsBusy());
    ASSERT_EQ(PlFileServerExecute(), 1);
    EXPECT_FALSE(file.IsBusy());
    EXPECT_EQ(file.IsError(), 0);
    EXPECT_EQ(file.GetSize(), kText.size());
    EXPECT_EQ(std::string(static_cast<char*>(file.GetData()), kText.size()), kText);

    // A device error latches; the next request clears the latch.
    char buffer[4];
    // The file has 15 bytes, so offset 1000 fails the range check even though the file is open and
    // loaded.
    EXPECT_EQ(file.Read(buffer, 1000, 4), 0);
    EXPECT_NE(file.IsError(), 0);
    EXPECT_EQ(file.GetDevice()->GetErrorCode(), PL_FILE_ERR_SEEK);
    ASSERT_EQ(file.Read(buffer, 0, 4), 1);
    EXPECT_EQ(file.IsError(), 0);
    EXPECT_EQ(std::string(buffer, 4), "hand");
}

TEST_F(FileHandleTest, DestroyingTheHandleRemovesItsDevice) {
    PlFile* file = new PlFile("host+", "a.txt");
    ASSERT_EQ(file->OpenAsync(), 1);
    EXPECT_EQ(PlFileServerGet()->GetFirstDevice(), file->GetDevice());
    // The open request is still pending. Deleting the handle has to drop it with the device,
    // leaving the next pass an empty list to walk.
    delete file;
    EXPECT_EQ(PlFileServerGet()->GetFirstDevice(), nullptr);
    EXPECT_EQ(PlFileServerExecute(), 1);
}

}  // namespace
