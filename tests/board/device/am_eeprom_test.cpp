/*
 * Checks the EEPROM driver against an emulated chip whose 8192 bytes live in a file of a temporary
 * state directory. The tests look at a write from three sides: the bus log of address, length and
 * page flag, the image file, and a read back through the driver. Bus failures are injected and
 * time is faked, so the retry paths run without real waiting. The fixture starts the driver before
 * each of its tests; the two start tests at the end work without it because they must prepare the
 * process or the file before amEepromInit.
 */
#include "board/device/am_eeprom.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "framework/core/fake_clock.h"
#include "platform/atomic_file.h"
#include "platform/i2c_bus.h"
#include "platform/state_paths.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

class AmEepromTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The failure setting is global to the bus, so it is cleared before the start in case a
        // test that ended early left it on.
        PlatformI2cFailTransfers(0);
        ASSERT_EQ(amEepromInit(), 0);
        // Taking the log here empties it, so a later take returns only the writes of the test
        // itself.
        PlatformI2cTakeWrites();
    }
    void TearDown() override {
        PlatformI2cFailTransfers(0);
        amEepromExit();
    }
    // Reads the backing file directly, so a fault shared by the driver's read and write paths
    // cannot hide.
    std::vector<uint8_t> Image() {
        std::vector<uint8_t> bytes;
        PlatformReadFile(PlatformMapPath("/dev/i2c/0"), bytes);
        return bytes;
    }
    ScopedStateDir m_state;
};

std::vector<uint8_t> EepromPattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    // Because 13 is odd, the values repeat only after 256 bytes, so bytes that land in the wrong
    // place show up. Seed 1 gives 1, 14, 27 and so on.
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 13);
    return v;
}

}  // namespace

TEST_F(AmEepromTest, StartsWithPageWritingOnAnErasedChip) {
    const AmEepromState* s = amEepromGetState();
    EXPECT_EQ(s->started, 1);
    EXPECT_GE(s->fd, 0);
    EXPECT_EQ(s->enablePageWrite, 1);
    EXPECT_EQ(s->enableFlush, 1);
    EXPECT_EQ(s->i2cSleep, 0);
    std::vector<uint8_t> image = Image();
    ASSERT_EQ(image.size(), 0x2000u);
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image[0x1FFF], 0xFF);
}

TEST_F(AmEepromTest, PageWritesSplitAtSixteenByteBoundaries) {
    std::vector<uint8_t> data = EepromPattern(20, 1);
    // 0x10E is two bytes short of a 16-byte boundary, so 20 bytes split into 2 + 16 + 2.
    ASSERT_EQ(amEepromWrite(data.data(), 0x10E, 20), 0);
    std::vector<PlatformI2cWrite> writes = PlatformI2cTakeWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].address, 0x10E);
    EXPECT_EQ(writes[0].length, 2);
    EXPECT_EQ(writes[1].address, 0x110);
    EXPECT_EQ(writes[1].length, 16);
    EXPECT_EQ(writes[2].address, 0x120);
    EXPECT_EQ(writes[2].length, 2);
    for (const PlatformI2cWrite& w : writes) EXPECT_TRUE(w.page);
    // The chip rolls over within a page, so only a correct split lands right.
    std::vector<uint8_t> image = Image();
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 0x10E, image.begin() + 0x122), data);
    // A write that ran past the page end would roll over to 0x100, so the erased byte there shows
    // that none did; 0x122 is the first byte after the data.
    EXPECT_EQ(image[0x100], 0xFF);
    EXPECT_EQ(image[0x122], 0xFF);
    std::vector<uint8_t> back(20);
    ASSERT_EQ(amEepromRead(0x10E, back.data(), 20), 0);
    EXPECT_EQ(back, data);
}

TEST_F(AmEepromTest, ByteWritesWhenPageWritingIsOff) {
    ASSERT_EQ(amEepromSetWorkaround("enablepagewrite", 0), 0);
    std::vector<uint8_t> data = EepromPattern(5, 7);
    // The five bytes go to 0x1FFD, 0x1FFE, 0x1FFF, 0x0000 and 0x0001.
    ASSERT_EQ(amEepromWrite(data.data(), 0x1FFD, 5), 0);
    std::vector<PlatformI2cWrite> writes = PlatformI2cTakeWrites();
    ASSERT_EQ(writes.size(), 5u);
    for (const PlatformI2cWrite& w : writes) EXPECT_FALSE(w.page);
    // Addresses wrap at the end of the chip.
    EXPECT_EQ(writes[3].address, 0x0000);
    std::vector<uint8_t> image = Image();
    EXPECT_EQ(image[0x1FFD], data[0]);
    EXPECT_EQ(image[0x0001], data[4]);
}

TEST_F(AmEepromTest, WorkaroundKeywordsAreExact) {
    DebugCapture capture(2);
    EXPECT_EQ(amEepromSetWorkaround("i2csleep", 5000), 0);
    EXPECT_EQ(amEepromGetState()->i2cSleep, 5000);
    EXPECT_EQ(amEepromSetWorkaround("enableflush", 0), 0);
    EXPECT_EQ(amEepromGetState()->enableFlush, 0);
    EXPECT_EQ(capture.Text(), "");
    // The trailing space makes the keyword unknown: the call reports it, returns -1 and leaves the
    // stored 5000 alone.
    EXPECT_EQ(amEepromSetWorkaround("i2csleep ", 1), -1);
    EXPECT_EQ(capture.Text(), "amEepromSetWorkaround: Invalid workaround keyword, i2csleep .\n");
    EXPECT_EQ(amEepromGetState()->i2cSleep, 5000);
}

TEST_F(AmEepromTest, ArgumentsAndEmptyReads) {
    uint8_t b = 0;
    EXPECT_EQ(amEepromRead(0, nullptr, 1), -1);
    EXPECT_EQ(amEepromWrite(nullptr, 0, 1), -1);
    // With -1 every transfer fails until the setting changes, so a result of 0 proves that no
    // transfer was tried.
    PlatformI2cFailTransfers(-1);  // a read of nothing must not touch the bus
    EXPECT_EQ(amEepromRead(0, &b, 0), 0);
}

TEST_F(AmEepromTest, BusyDeviceIsRetriedForTenMilliseconds) {
    // The retry limit is measured on this clock, so a device that never answers runs into it after
    // a few clock reads instead of looping forever.
    PlFakeClock clock(1000000, 1000);  // every clock read advances 1 ms
    std::vector<uint8_t> data = EepromPattern(4, 3), back(4);
    // A device busy for a few attempts is waited for.
    PlatformI2cFailTransfers(3);
    ASSERT_EQ(amEepromWrite(data.data(), 0x40, 4), 0);
    PlatformI2cFailTransfers(3);
    ASSERT_EQ(amEepromRead(0x40, back.data(), 4), 0);
    EXPECT_EQ(back, data);
    // A device that never answers: the address cannot be set.
    amEepromDebugLevel = 1;
    DebugCapture capture(2);
    PlatformI2cFailTransfers(-1);
    // The codes tell the stages apart: -3 when the address cannot be set, -4 when a byte cannot be
    // read, -5 when a write fails.
    EXPECT_EQ(amEepromRead(0x40, back.data(), 4), -3);
    EXPECT_TRUE(capture.Contains("amEepromM24CxxSetCurrentAddress: error. (adr=0040)\n"));
    EXPECT_TRUE(capture.Contains("amEepromRead: seek error. (adr=0040)\n"));
    EXPECT_EQ(amEepromWrite(data.data(), 0x40, 4), -5);
    EXPECT_TRUE(capture.Contains("amEepromM24CxxWritePage: write error. (adr=0040)\n"));
    // The address is set, then the second byte cannot be read.
    PlatformI2cFailTransfers(-1, 2);
    capture.Clear();
    EXPECT_EQ(amEepromRead(0x40, back.data(), 4), -4);
    EXPECT_EQ(capture.Text(),
              "amEepromM24CxxReadCurrentAddress: read error 2. (adr=?\?\?)\namEepromRead: read "
              "error. (adr=0041)\n");
    amEepromDebugLevel = 0;
    PlatformI2cFailTransfers(0);
    // Nothing of the failed writes reached the chip.
    std::vector<uint8_t> image = Image();
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 0x40, image.begin() + 0x44), data);
}

TEST_F(AmEepromTest, CopyMovesRangesInChunks) {
    std::vector<uint8_t> data = EepromPattern(300, 9), back(300);
    ASSERT_EQ(amEepromWrite(data.data(), 0x10, 300), 0);
    // Source 0x10 to 0x13B and target 0x1000 to 0x112B do not overlap. 300 bytes are 18 pages of
    // 16 and 12 left over, so the copy has to end on a partial piece.
    ASSERT_EQ(amEepromCopy(0x10, 0x1000, 300), 0);
    ASSERT_EQ(amEepromRead(0x1000, back.data(), 300), 0);
    EXPECT_EQ(back, data);
    uint8_t one = 0;
    ASSERT_EQ(amEepromM24CxxReadRandom(amEepromGetState()->fd, 0x1000 + 299, &one), 0);
    EXPECT_EQ(one, data[299]);
}

TEST_F(AmEepromTest, ContentSurvivesARestart) {
    std::vector<uint8_t> data = EepromPattern(64, 5), back(64);
    ASSERT_EQ(amEepromWrite(data.data(), 0x100, 64), 0);
    amEepromExit();
    // The stop resets the descriptor to -1, since 0 is a valid one.
    EXPECT_EQ(amEepromGetState()->fd, -1);
    ASSERT_EQ(amEepromInit(), 0);
    ASSERT_EQ(amEepromRead(0x100, back.data(), 64), 0);
    EXPECT_EQ(back, data);
}

TEST(AmEepromStart, DescriptorZeroIsAValidDescriptor) {
    ScopedStateDir state;
    int savedStdin = dup(0);
    ASSERT_GE(savedStdin, 0);
    // An open returns the lowest free descriptor, so closing 0 makes the driver receive 0. A check
    // that took 0 for "not open" would fail here.
    close(0);
    int r = amEepromInit();
    int fd = amEepromGetState()->fd;
    uint8_t in = 0x42, out = 0;
    int w = amEepromWrite(&in, 7, 1);
    int rd = amEepromRead(7, &out, 1);
    amEepromExit();
    dup2(savedStdin, 0);
    close(savedStdin);
    // Results are kept in variables and checked only now, once standard input is back, so that no
    // failed check can leave the test early with descriptor 0 closed.
    EXPECT_EQ(r, 0);
    EXPECT_EQ(fd, 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(rd, 0);
    EXPECT_EQ(out, 0x42);
}

TEST(AmEepromStart, ForeignImageIsRefusedAndKept) {
    ScopedStateDir state;
    std::string path = PlatformMapPath("/dev/i2c/0");
    std::vector<uint8_t> odd(100, 0x33), back;
    ASSERT_TRUE(PlatformWriteFileAtomic(path, odd.data(), odd.size()));
    DebugCapture capture(2);
    // The 100-byte file has the wrong size. The start must fail without resizing or erasing it,
    // because its content may belong to something else.
    EXPECT_EQ(amEepromInit(), -1);
    EXPECT_EQ(amEepromGetState()->fd, -1);
    EXPECT_TRUE(capture.Contains("is not an 8192-byte EEPROM image"));
    ASSERT_TRUE(PlatformReadFile(path, back));
    EXPECT_EQ(back, odd);
}
