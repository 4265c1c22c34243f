// The "/dev/lbb" stand-in driven through its driver requests.
#include "platform/lbb_device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "framework/core/fake_clock.h"
#include "platform/atomic_file.h"
#include "platform/state_paths.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Opens the device on a private state directory and resets the configuration on both sides of a
// test, so settings do not leak into the next one.
class LbbDevice : public ::testing::Test {
protected:
    void SetUp() override {
        LbbResetConfig();
        m_fd = LbbOpen("/dev/lbb");
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override {
        // Tests that close the device themselves set m_fd to -1. Descriptor 0 is valid, so the
        // check is not "> 0".
        if (m_fd >= 0) LbbClose(m_fd);
        LbbResetConfig();
    }
    // For requests that take a pointer. Those that take a plain value, such as the seek, call
    // LbbIoctl directly.
    int Ioctl(unsigned long request, void* arg) {
        return LbbIoctl(m_fd, request, reinterpret_cast<uintptr_t>(arg));
    }
    ScopedStateDir m_state;
    PlFakeClock m_clock{1000000000, 1};
    int m_fd = -1;
};

}  // namespace

TEST_F(LbbDevice, DriverTicketsAndAcknowledges) {
    uint8_t version[4];
    ASSERT_EQ(Ioctl(LBB_IOC_GET_VERSION, version), 0);
    EXPECT_EQ(version[0], 1);
    uint32_t command[8] = {0x110, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(Ioctl(LBB_IOC_SEND, command), 0);
    // The send overwrites word 0 of the command with a ticket, its top bit set to mark acceptance.
    // The bit is stripped before the ticket is used to claim the acknowledge.
    ASSERT_NE(command[0] & 0x80000000u, 0u);
    const uint32_t ticket = command[0] & 0x7FFFFFFF;
    uint32_t ack[8] = {ticket, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(Ioctl(LBB_IOC_ACK, ack), 0);
    EXPECT_EQ(ack[0], 0x80000000u | ticket);
    EXPECT_EQ(ack[1], 1u);
    EXPECT_EQ(ack[2], 1u);
    // Claimed once only.
    uint32_t again[8] = {ticket, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Ioctl(LBB_IOC_ACK, again), -1);
}

TEST_F(LbbDevice, CommandAreaAcknowledgesBecomeReadable) {
    uint32_t status = 1;
    ASSERT_EQ(Ioctl(LBB_IOC_STATUS, &status), 0);
    EXPECT_EQ(status & 0x80000000u, 0u);
    EXPECT_EQ(LbbWaitReadable(m_fd, 100), 0);
    uint32_t command[8] = {0x85000E30u, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(Ioctl(LBB_IOC_CMD, command), 0);
    // The wait tells three cases apart: 1 for an acknowledge to read, 0 for none in the given
    // time, and -1 for an unknown descriptor.
    EXPECT_EQ(LbbWaitReadable(m_fd, 10), 1);
    uint32_t ack[8] = {};
    ASSERT_EQ(Ioctl(LBB_IOC_READ_ACK, ack), 0);
    // No ticket is passed here; the acknowledge names its command by returning the command word.
    // Reading removes it, so the second read fails.
    EXPECT_EQ(ack[0], 0x85000E30u);
    EXPECT_EQ(ack[1], 1u);
    EXPECT_EQ(Ioctl(LBB_IOC_READ_ACK, ack), -1);
    EXPECT_EQ(LbbWaitReadable(m_fd + 1000, 10), -1);
}

TEST_F(LbbDevice, WindowAndCopiesStayInsideTheirAreas) {
    ASSERT_EQ(LbbIoctl(m_fd, LBB_IOC_SEEK, LBB_SHM_SIZE - 4), 0);
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Four bytes fill the window exactly to its end. The following write of 8 is refused as a
    // whole, not cut short.
    EXPECT_EQ(LbbWrite(m_fd, bytes, 4), 4);
    EXPECT_EQ(LbbWrite(m_fd, bytes, 8), -1);
    EXPECT_EQ(LbbIoctl(m_fd, LBB_IOC_SEEK, LBB_SHM_SIZE + 1), -1);
    // The window is the base board's shared memory at 0xF00000.
    uint8_t back[4] = {};
    // Reads the same four bytes through the board's address space, which shows that the window and
    // this range are one memory.
    LbbCopyFrom from{back, LBB_SHM_BASE + LBB_SHM_SIZE - 4, 4};
    ASSERT_EQ(Ioctl(LBB_IOC_COPY_FROM, &from), 0);
    EXPECT_EQ(0, memcmp(back, bytes, 4));
    // Both the start and the end of a range must fit. 0xFFFFFFFC + 8 wraps round to 4 in 32 bits,
    // so a check on the sum alone would let that case pass.
    struct Case {
        uint32_t address, length;
        bool ok;
    } cases[] = {{0, 16, true},
                 {LBB_SRAM_SIZE - 4, 4, true},
                 {LBB_SRAM_SIZE - 4, 8, false},
                 {0xFFFFFFFC, 8, false},
                 {0x100000, 4, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> buf(c.length, 0x42);
        LbbCopyTo to{c.address, buf.data(), c.length};
        EXPECT_EQ(Ioctl(LBB_IOC_COPY_TO, &to), c.ok ? 0 : -1) << c.address;
    }
    EXPECT_EQ(Ioctl(0x12345, bytes), -1);
    EXPECT_EQ(LbbIoctl(-1, LBB_IOC_STATUS, 0), -1);
}

TEST_F(LbbDevice, FlashIsWrittenByCommandAndKeptInItsFile) {
    ASSERT_EQ(LbbIoctl(m_fd, LBB_IOC_SEEK, 0x2000), 0);
    const char text[] = "boot sector text";
    ASSERT_EQ(LbbWrite(m_fd, text, sizeof text), int64_t(sizeof text));
    // The words after the command code are the flash offset, the source offset in shared memory
    // and the length. The text therefore has to be written at 0x2000 before the command is sent.
    uint32_t command[8] = {0x180, 0x3F0000, 0x2000, sizeof text, 0, 0, 0, 0};
    ASSERT_EQ(Ioctl(LBB_IOC_SEND, command), 0);
    uint32_t ack[8] = {command[0] & 0x7FFFFFFF, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(Ioctl(LBB_IOC_ACK, ack), 0);
    EXPECT_EQ(int32_t(ack[1]), 1);
    std::vector<uint8_t> file;
    ASSERT_TRUE(PlatformReadFile(PlatformMapPath("/dev/lbb") + ".flash", file));
    // The file has the full flash size although only a few bytes were written.
    ASSERT_EQ(file.size(), size_t(LBB_FLASH_SIZE));
    EXPECT_EQ(0, memcmp(file.data() + 0x3F0000, text, sizeof text));
    // Out of range: status -1.
    uint32_t bad[8] = {0x180, 0x3FFFF0, 0x2000, 32, 0, 0, 0, 0};
    // The range starts inside the flash but ends at 0x400010. The send is still accepted, and only
    // the acknowledge carries the failure.
    ASSERT_EQ(Ioctl(LBB_IOC_SEND, bad), 0);
    uint32_t badAck[8] = {bad[0] & 0x7FFFFFFF, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(Ioctl(LBB_IOC_ACK, badAck), 0);
    EXPECT_EQ(int32_t(badAck[1]), -1);
}

TEST_F(LbbDevice, DescriptorZeroIsAValidDevice) {
    LbbClose(m_fd);
    m_fd = -1;
    // Keeps standard input aside. Once 0 is closed it is the lowest free number, so the next open
    // returns it.
    const int saved = dup(0);
    ASSERT_GE(saved, 0);
    close(0);
    const int fd = LbbOpen("/dev/lbb");
    EXPECT_EQ(fd, 0);
    uint32_t status = 1;
    EXPECT_EQ(LbbIoctl(fd, LBB_IOC_STATUS, reinterpret_cast<uintptr_t>(&status)), 0);
    // The device must give up descriptor 0 before dup2 puts standard input back there.
    EXPECT_EQ(LbbClose(fd), 0);
    dup2(saved, 0);
    close(saved);
}

TEST_F(LbbDevice, UnusableImagesAreReportedOnceAndLeftAsTheyAre) {
    LbbClose(m_fd);
    m_fd = -1;
    const std::string sram = PlatformMapPath("/dev/lbb") + ".sram";
    const std::string elsewhere = m_state.Path() + "/elsewhere";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;  // part of the one report
    };
    // Each case builds one unusable image, with a part of the report it must cause. The file
    // lengths of 100 and 262145 show that a wrong size is refused in both directions.
    const Case cases[] = {
        {"directory", [&] { ASSERT_TRUE(PlatformMakeDirs(sram)); }, ": cannot open "},
        {"shorter",
         [&] {
             const std::vector<uint8_t> bytes(100, 0x77);
             ASSERT_TRUE(PlatformWriteFileAtomic(sram, bytes.data(), bytes.size()));
         },
         " is 100 bytes, not a 262144-byte SRAM image; left as it is."},
        {"longer",
         [&] {
             const std::vector<uint8_t> bytes(LBB_SRAM_SIZE + 1, 0x55);
             ASSERT_TRUE(PlatformWriteFileAtomic(sram, bytes.data(), bytes.size()));
         },
         " is 262145 bytes, not a 262144-byte SRAM image; left as it is."},
        {"symbolic link",
         [&] {
             // The target is a full-size image, so only the link can be the reason for the
             // refusal.
             const std::vector<uint8_t> bytes(LBB_SRAM_SIZE, 0x11);
             ASSERT_TRUE(PlatformWriteFileAtomic(elsewhere, bytes.data(), bytes.size()));
             ASSERT_EQ(symlink(elsewhere.c_str(), sram.c_str()), 0);
         },
         ": cannot open "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good open first: an earlier case's report is not held against this one.
        std::filesystem::remove_all(sram);
        std::filesystem::remove_all(elsewhere);
        const int good = LbbOpen("/dev/lbb");
        ASSERT_GE(good, 0);
        LbbClose(good);
        // The good open has just created a proper image, which must go before the case can put its
        // own directory, file or link there.
        std::filesystem::remove_all(sram);
        c.make();
        std::vector<uint8_t> before, target;
        // Results are not checked: a directory has no file bytes to read, and the second path
        // exists only in the link case.
        PlatformReadFile(sram, before);
        PlatformReadFile(elsewhere, target);
        DebugCapture cap(1);
        EXPECT_EQ(LbbOpen("/dev/lbb"), -1);
        EXPECT_EQ(LbbOpen("/dev/lbb"), -1);
        EXPECT_TRUE(cap.Contains("lbb: ")) << cap.Text();
        EXPECT_TRUE(cap.Contains(sram)) << cap.Text();
        EXPECT_TRUE(cap.Contains(c.message)) << cap.Text();
        const std::string text = cap.Text();
        // The first and last occurrence coincide only if the path appears once, so two failed
        // opens must give one report.
        EXPECT_EQ(text.find(sram), text.rfind(sram)) << "reported twice: " << text;
        std::vector<uint8_t> after, targetAfter;
        PlatformReadFile(sram, after);
        PlatformReadFile(elsewhere, targetAfter);
        EXPECT_EQ(after, before);
        EXPECT_EQ(targetAfter, target);
    }

    // An empty image is made at its size; the open succeeds.
    std::filesystem::remove_all(sram);
    // Zero length is treated unlike the 100-byte file above: it is filled up to the full size
    // instead of being refused.
    ASSERT_TRUE(PlatformWriteFileAtomic(sram, "", 0));
    const int fd = LbbOpen("/dev/lbb");
    EXPECT_GE(fd, 0);
    struct stat st;
    ASSERT_EQ(stat(sram.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, off_t(LBB_SRAM_SIZE));
    LbbClose(fd);
    EXPECT_EQ(LbbOpen(nullptr), -1);
}
