/*
 * Drives an emulated I2C adapter through open, ioctl and close, and checks the EEPROM bytes kept
 * in the file behind it. The fixture opens the bus in its own state directory, selects slave
 * address 0x57 and drops old write records, so a test starts from a blank image. Transfers pass
 * through one helper that packs the SMBus request, and their effect is seen by reading back over
 * the bus, in the image file or in the write records. The symbolic link test does without the
 * fixture, because there the open itself has to fail.
 */
#include "platform/i2c_bus.h"

#include <gtest/gtest.h>
#include <linux/fs.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/state_paths.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// The same data union carries bytes in and out. The request struct lives on this stack frame, so
// it is valid only during the ioctl.
int Transfer(int fd, uint8_t rw, uint8_t command, uint32_t size, i2c_smbus_data* data) {
    i2c_smbus_ioctl_data t{rw, command, size, data};
    return PlatformI2cIoctl(fd, I2C_SMBUS, reinterpret_cast<uintptr_t>(&t));
}

class I2cBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_fd = PlatformI2cOpen("/dev/i2c/0");
        ASSERT_GE(m_fd, 0);
        ASSERT_EQ(PlatformI2cIoctl(m_fd, I2C_SLAVE, 0x57), 0);
        PlatformI2cTakeWrites();
    }
    void TearDown() override { PlatformI2cClose(m_fd); }
    // Reads the file while the bus is still open, so a transfer must have reached the file by the
    // time it returns.
    std::vector<uint8_t> Image() {
        std::vector<uint8_t> bytes;
        PlatformReadFile(PlatformMapPath("/dev/i2c/0"), bytes);
        return bytes;
    }
    // As a member it exists before SetUp runs, so the open there already lands in the temporary
    // directory.
    ScopedStateDir m_state;
    int m_fd = -1;
};

}  // namespace

TEST_F(I2cBusTest, AdapterOffersTheEepromTransfers) {
    unsigned long funcs = 0;
    ASSERT_EQ(PlatformI2cIoctl(m_fd, I2C_FUNCS, reinterpret_cast<uintptr_t>(&funcs)), 0);
    // The whole mask is compared, so an extra capability fails the test as much as a missing one.
    EXPECT_EQ(funcs, 0x20000ul | 0x100000ul | 0x400000ul | 0x4000000ul | 0x8000000ul);
    EXPECT_EQ(PlatformI2cIoctl(m_fd, BLKFLSBUF, 0), 0);
    EXPECT_EQ(PlatformI2cIoctl(m_fd, 0x1234, 0), -1);
    EXPECT_EQ(errno, ENOTTY);
    EXPECT_EQ(PlatformI2cIoctl(m_fd + 100, I2C_SLAVE, 0x57), -1);
    EXPECT_EQ(PlatformI2cOpen("/dev/i2c/1"), -1);
    std::vector<uint8_t> image = Image();
    ASSERT_EQ(image.size(), PLATFORM_EEPROM_SIZE);
    EXPECT_EQ(std::count(image.begin(), image.end(), 0xFF), long(PLATFORM_EEPROM_SIZE));
}

TEST_F(I2cBusTest, ByteTransfersFollowTheCurrentAddress) {
    i2c_smbus_data d;
    // The command is the high address byte, the low half of the word the low address byte, and the
    // high half the value.
    d.word = uint16_t(0xAB << 8 | 0xFF);  // value 0xAB at 0x12FF
    ASSERT_EQ(Transfer(m_fd, I2C_SMBUS_WRITE, 0x12, I2C_SMBUS_WORD_DATA, &d), 0);
    d.word = uint16_t(0xCD << 8 | 0x00);  // value 0xCD at 0x1300
    ASSERT_EQ(Transfer(m_fd, I2C_SMBUS_WRITE, 0x13, I2C_SMBUS_WORD_DATA, &d), 0);
    // A byte write only sets the current address, here 0x12FF. The three reads then step through
    // 0x12FF, 0x1300 and the unwritten 0x1301, carrying into the high address byte on the way.
    d.byte = 0xFF;
    ASSERT_EQ(Transfer(m_fd, I2C_SMBUS_WRITE, 0x12, I2C_SMBUS_BYTE_DATA, &d), 0);
    uint8_t got[3];
    for (uint8_t& g : got) {
        ASSERT_EQ(Transfer(m_fd, I2C_SMBUS_READ, 0, I2C_SMBUS_BYTE, &d), 0);
        g = d.byte;
    }
    EXPECT_EQ(got[0], 0xAB);
    EXPECT_EQ(got[1], 0xCD);
    EXPECT_EQ(got[2], 0xFF);
    // Only the EEPROM's bus address answers.
    ASSERT_EQ(PlatformI2cIoctl(m_fd, I2C_SLAVE, 0x50), 0);
    // Selecting another address succeeds; the error comes with the transfer.
    EXPECT_EQ(Transfer(m_fd, I2C_SMBUS_READ, 0, I2C_SMBUS_BYTE, &d), -1);
    EXPECT_EQ(errno, ENXIO);
}

TEST_F(I2cBusTest, PageWritesRollOverWithinTheirPage) {
    i2c_smbus_data d;
    d.block[0] = 5;  // low address byte and four data bytes
    d.block[1] = 0x1E;
    d.block[2] = 1;
    d.block[3] = 2;
    d.block[4] = 3;
    d.block[5] = 4;
    // The start is 0x11E, and pages are 16 bytes. Two bytes fit at 0x11E and 0x11F, then the
    // address falls back to 0x110 rather than going on to 0x120.
    ASSERT_EQ(Transfer(m_fd, I2C_SMBUS_WRITE, 0x01, I2C_SMBUS_I2C_BLOCK_BROKEN, &d), 0);
    std::vector<uint8_t> image = Image();
    EXPECT_EQ(image[0x11E], 1);
    EXPECT_EQ(image[0x11F], 2);
    EXPECT_EQ(image[0x110], 3);  // wrapped to the start of the page
    EXPECT_EQ(image[0x111], 4);
    EXPECT_EQ(image[0x120], 0xFF);
    std::vector<PlatformI2cWrite> writes = PlatformI2cTakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].address, 0x11E);
    // The low address byte is not counted, so a block of 5 is recorded as 4.
    EXPECT_EQ(writes[0].length, 4);
}

TEST_F(I2cBusTest, InjectedFailuresAndReopen) {
    i2c_smbus_data d;
    d.byte = 0;
    // Lets one transfer pass, fails the next two, then works again.
    PlatformI2cFailTransfers(2, 1);
    EXPECT_EQ(Transfer(m_fd, I2C_SMBUS_WRITE, 0, I2C_SMBUS_BYTE_DATA, &d), 0);
    EXPECT_EQ(Transfer(m_fd, I2C_SMBUS_WRITE, 0, I2C_SMBUS_BYTE_DATA, &d), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(Transfer(m_fd, I2C_SMBUS_WRITE, 0, I2C_SMBUS_BYTE_DATA, &d), -1);
    EXPECT_EQ(Transfer(m_fd, I2C_SMBUS_WRITE, 0, I2C_SMBUS_BYTE_DATA, &d), 0);
    d.word = 0x5A00;
    ASSERT_EQ(Transfer(m_fd, I2C_SMBUS_WRITE, 0, I2C_SMBUS_WORD_DATA, &d), 0);
    ASSERT_EQ(PlatformI2cClose(m_fd), 0);
    // Stored in m_fd so that TearDown closes the new descriptor. The byte 0x5A written before the
    // close must survive the reopen.
    m_fd = PlatformI2cOpen("/dev/i2c/0");
    ASSERT_GE(m_fd, 0);
    EXPECT_EQ(Image()[0], 0x5A);
}

TEST(I2cBusImage, ASymbolicLinkIsRefusedReportedOnceAndLeftAsItIs) {
    ScopedStateDir state;
    const std::string image = PlatformMapPath("/dev/i2c/0");
    const std::string target = state.Path() + "/target";
    // The target has the right size, so the link alone is the reason for the refusal.
    const std::vector<uint8_t> bytes(PLATFORM_EEPROM_SIZE, 0x42);
    ASSERT_TRUE(PlatformWriteFileAtomic(target, bytes.data(), bytes.size()));
    // The link has to be there before the first open, which would otherwise create the image and
    // make symlink fail.
    ASSERT_EQ(symlink(target.c_str(), image.c_str()), 0);
    DebugCapture cap(1);
    EXPECT_EQ(PlatformI2cOpen("/dev/i2c/0"), -1);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(PlatformI2cOpen("/dev/i2c/0"), -1);
    // The full text is compared, so a second report from the second open would break the match.
    EXPECT_EQ(cap.Text(),
              "00000000/i2c: cannot open " + image + ": Too many levels of symbolic links\n");
    std::vector<uint8_t> after;
    ASSERT_TRUE(PlatformReadFile(target, after));
    EXPECT_EQ(after, bytes);
}
