/*
 * Checks the host file layer under the sound kit: opening names below a root directory, reading at
 * an offset, the shared lock and the start and stop calls. The root is set first, and the archive
 * reader reaches these files only once the host functions are installed. The root, open count,
 * retry limit and callbacks are shared by the whole process, so tests put back what they change.
 */
#include "framework/file/sound_kit_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "framework/file/afs_reader.h"
#include "tests/support/temp_dir.h"

namespace {

class SoundKitFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(m_dir.File("data.bin"), std::ios::binary) << m_text;
        SkHostFilesInit(m_dir.Path().c_str());
    }
    void TearDown() override {
        SkHostFilesFinish();
        // The reader would otherwise keep calling the host functions and the error callback after
        // this test has ended.
        AfsSetHostIo(nullptr);
        AfsSetErrorCallback(nullptr, nullptr);
    }

    TempDir m_dir;
    const std::string m_text = "sound kit host file layer";
};

TEST_F(SoundKitFilesTest, HostFilesOpenUnderTheRootAndReadToTheirEnd) {
    // The root is stored with a trailing slash, so a relative name can simply be appended.
    EXPECT_EQ(std::string(SkHostFilesRoot()), m_dir.Path() + "/");
    void* file = SkHostOpen(nullptr, "data.bin");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(SkHostOpenCount(), 1);
    EXPECT_EQ(SkHostSize(nullptr, file), int64_t(m_text.size()));
    char buffer[64] = {};
    EXPECT_EQ(SkHostRead(nullptr, file, 6, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "kit");
    // A read reaching past the end answers the bytes there are.
    EXPECT_EQ(SkHostRead(nullptr, file, 20, buffer, 64), int64_t(m_text.size() - 20));
    EXPECT_EQ(SkHostRead(nullptr, file, 1000, buffer, 64), 0);
    SkHostClose(nullptr, file);
    EXPECT_EQ(SkHostOpenCount(), 0);

    // Absolute names ignore the root.
    void* absolute = SkHostOpen(nullptr, m_dir.File("data.bin").c_str());
    ASSERT_NE(absolute, nullptr);
    SkHostClose(nullptr, absolute);
}

TEST_F(SoundKitFilesTest, OnlyRegularFilesOpen) {
    EXPECT_EQ(SkHostOpen(nullptr, nullptr), nullptr);
    EXPECT_EQ(SkHostOpen(nullptr, "missing.bin"), nullptr);
    EXPECT_EQ(SkHostOpen(nullptr, m_dir.Path().c_str()), nullptr);  // a directory
    EXPECT_EQ(SkHostOpenCount(), 0);
    EXPECT_EQ(SkHostSize(nullptr, nullptr), -1);
    char c;
    EXPECT_EQ(SkHostRead(nullptr, nullptr, 0, &c, 1), -1);
}

TEST_F(SoundKitFilesTest, RetryLimitSetting) {
    EXPECT_EQ(SkGetReadRetryLimit(), -1);
    SkSetReadRetryLimit(3);
    EXPECT_EQ(SkGetReadRetryLimit(), 3);
    // Puts the initial value back, because the setting outlives this test.
    SkSetReadRetryLimit(-1);
}

TEST_F(SoundKitFilesTest, TheLockIsRecursiveAndSharedAcrossThreads) {
    SkLock();
    SkLockHook(nullptr);  // a second level on the same thread does not block
    std::atomic<int> counter{0};
    std::atomic<bool> started{false};
    std::thread other([&] {
        started = true;
        SkLock();
        ++counter;
        SkUnlock();
    });
    while (!started) std::this_thread::yield();
    // The other thread stays out while this one holds either level.
    for (int i = 0; i < 2000; ++i) std::this_thread::yield();
    EXPECT_EQ(counter, 0);
    SkUnlockHook(nullptr);
    for (int i = 0; i < 2000; ++i) std::this_thread::yield();
    EXPECT_EQ(counter, 0);
    // The second release frees the lock, so the join after it can finish.
    SkUnlock();
    other.join();
    EXPECT_EQ(counter, 1);
}

TEST_F(SoundKitFilesTest, PlayerStartUpClearsTheReaderAndShutDownIsBalanced) {
    const AfsHostIo io = {SkHostOpen, SkHostSize, SkHostRead, SkHostClose, nullptr};
    AfsSetHostIo(&io);
    AfsFile* file = AfsFileOpenByName("data.bin", 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(SkHostOpenCount(), 1);
    // The file is left open on purpose, since start-up has to close handles the reader still
    // holds.
    SkPlayerInit();
    EXPECT_EQ(SkHostOpenCount(), 0);  // the reader's handle pool was cleared

    // Static because a callback passed as a plain function pointer can't capture a local.
    static std::string last;
    AfsSetErrorCallback([](void*, const char* message) { last = message; }, nullptr);
    SkPlayerFinish();
    EXPECT_EQ(last, "");
    // One start allows one stop. The extra call reports an error instead of taking the count below
    // zero.
    SkPlayerFinish();
    EXPECT_EQ(last, "E2006100201: ADXT_Finish function has been executed before initialization.");

    SkThreadModelInit(0);
    EXPECT_EQ(SkThreadModel(), 0);
    SkThreadModelFinish();
    // -1 means that no thread model is set, because 0 is itself a valid model.
    EXPECT_EQ(SkThreadModel(), -1);
    SkAixpInit();
    SkAixpFinish();
    SkWait();
}

}  // namespace
