/*
 * Checks the DIP switch and LED driver, and the library start it rests on, through the chipset
 * registers of the platform layer. A switch byte goes from the state file to inverted GPIO input
 * lines and from there to amDipswRead; an LED value goes the other way, to two output lines. The
 * library has to be started with its chipset option before amDipswInit succeeds, and the fixture
 * stops the two in reverse order.
 */
#include "board/device/am_dipsw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/device/am_lib.h"
#include "platform/atomic_file.h"
#include "platform/chipset_io.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Only the second option is set: it makes the library take the chipset bases that amDipswInit
// needs, while the base board stays down.
const AmLibOptions kChipsetOnly = {0, 1, 0};

void WriteDip(const char* text) {
    ASSERT_TRUE(PlatformWriteFileAtomic(PlatformDipswPath(), text, std::strlen(text)));
}

class AmDipswTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformChipsetReset(); }
    // Results are ignored because some tests never start the driver or the library, and a stop
    // without a start just returns an error.
    void TearDown() override {
        amDipswExit();
        amLibExit();
    }
    ScopedStateDir m_state;
};

}  // namespace

TEST(AmDipswLevel, GathersTheInvertedSwitchLines) {
    struct Case {
        uint32_t level;
        uint8_t dip;
    } cases[] = {
        {0xFFFFFFFFu, 0x00},  {~(1u << 11), 0x80},  // only bit 11 low
        {~(1u << 2), 0x01},   {~((1u << 3) | (1u << 7)), 0x0A},
        {0x00000000u, 0xFF},  {0x00000F9Cu, 0x00},  // other lines do not matter
        {~0x00000F9Cu, 0xFF},
    };
    for (const Case& c : cases) EXPECT_EQ(amDipswFromLevel(c.level), c.dip) << std::hex << c.level;
}

TEST_F(AmDipswTest, LibraryStartTakesTheChipsetBases) {
    ASSERT_EQ(amLibInit(&kChipsetOnly), 0);
    // The same pointer is read again after amLibExit, so the state has to outlive a stop.
    const AmLibState* s = amLibGetState();
    EXPECT_EQ(s->started, 1);
    EXPECT_EQ(s->chipsetPresent, 1);
    EXPECT_EQ(s->gpioBase, PLATFORM_CHIPSET_GPIO_BASE);
    EXPECT_EQ(s->secondBase, PLATFORM_CHIPSET_SECOND_BASE);
    EXPECT_EQ(amLibIsBaseBoardReady(), 0);
    EXPECT_EQ(amLibExit(), 0);
    EXPECT_EQ(s->started, 0);
    // Without reading the chipset the DIP switches cannot start.
    AmLibOptions none = {0, 0, 0};
    ASSERT_EQ(amLibInit(&none), 0);
    EXPECT_EQ(amDipswInit(), -1);
}

TEST_F(AmDipswTest, ReadBeforeStartIsRefused) {
    uint8_t value = 0x5A;
    EXPECT_EQ(amDipswRead(&value), -1);
    EXPECT_EQ(value, 0x5A);
    // Null gives -2 even though the driver is not started, so the pointer is checked before the
    // start state.
    EXPECT_EQ(amDipswRead(nullptr), -2);
    EXPECT_EQ(amDipswInit(), -1);  // library not started
    EXPECT_EQ(amDipswSetLed(1), -1);
    EXPECT_EQ(amDipswExit(), -1);
}

TEST_F(AmDipswTest, SwitchesComeFromTheStateFile) {
    ASSERT_EQ(amLibInit(&kChipsetOnly), 0);
    ASSERT_EQ(amDipswInit(), 0);
    uint8_t value = 0xFF;
    EXPECT_EQ(amDipswRead(&value), 0);
    EXPECT_EQ(value, 0x00);  // no file: every switch off
    WriteDip("0x61\n");
    EXPECT_EQ(amDipswRead(&value), 0);
    EXPECT_EQ(value, 0x61);
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE + 0x38),
              ~((1u << 2) | (1u << 9) | (1u << 10)));
    WriteDip("130");
    EXPECT_EQ(amDipswRead(&value), 0);
    EXPECT_EQ(value, 130);
    DebugCapture capture(2);
    // Too large, negative, trailing junk and no number at all: the read still succeeds but yields
    // 0, replacing the 130 left from before.
    for (const char* bad : {"256", "-1", "0x1G", "on"}) {
        WriteDip(bad);
        EXPECT_EQ(amDipswRead(&value), 0);
        EXPECT_EQ(value, 0) << bad;
    }
    EXPECT_TRUE(capture.Contains("is not a DIP switch byte"));
}

TEST_F(AmDipswTest, StartAndStopTouchOnlyTheirBits) {
    const uint16_t gpio = PLATFORM_CHIPSET_GPIO_BASE, second = PLATFORM_CHIPSET_SECOND_BASE;
    // Each register starts with a bit that must survive. In the first one bit 19 is already set,
    // so the start adds only bit 20 and the stop clears only bit 20; bit 4 at offset 0x30 is
    // likewise kept because it was set before the start.
    PlatformOutl(0x00080001, gpio);
    PlatformOutl(0x00000010, gpio + 0x30);
    PlatformOutl(0x80000000, second + 0x34);
    ASSERT_EQ(amLibInit(&kChipsetOnly), 0);
    ASSERT_EQ(amDipswInit(), 0);
    EXPECT_EQ(PlatformInl(gpio), 0x00180001u);
    EXPECT_EQ(PlatformInl(gpio + 0x30), 0x00000F9Cu);
    EXPECT_EQ(PlatformInl(second + 0x34), 0x80000F9Cu);
    // Other bits changed meanwhile stay as they are at the stop.
    PlatformOutl(PlatformInl(gpio) | 0x40000000, gpio);
    EXPECT_EQ(amDipswExit(), 0);
    EXPECT_EQ(PlatformInl(gpio), 0x40080001u);
    EXPECT_EQ(PlatformInl(gpio + 0x30), 0x00000010u);
    EXPECT_EQ(PlatformInl(second + 0x34), 0x80000000u);
}

TEST_F(AmDipswTest, LedsDriveTheirLinesLow) {
    const uint16_t port = PLATFORM_CHIPSET_GPIO_BASE + 0x0C;
    ASSERT_EQ(amLibInit(&kChipsetOnly), 0);
    ASSERT_EQ(amDipswInit(), 0);
    PlatformOutl(0x00000003, port);
    struct Case {
        uint32_t value;
        uint32_t level;
    } cases[] = {{0, 0x00180003}, {1, 0x00100003}, {2, 0x00080003}, {3, 0x00000003}};
    for (const Case& c : cases) {
        EXPECT_EQ(amDipswSetLed(c.value), 0);
        EXPECT_EQ(PlatformInl(port), c.level) << c.value;
    }
}

TEST(AmLib, VersionTableListsEveryModule) {
    // The count is asserted first because index 15 below is valid only with 16 entries.
    ASSERT_EQ(AmLibVersionTextCount, 16);
    EXPECT_STREQ(AmLibVersionTexts[0], "\namBackup Ver.0.05 Build:Feb 14 2007 17:39:05\n");
    EXPECT_STREQ(AmLibVersionTexts[8], "\namLib Ver.0.02 Build:Feb 14 2007 17:39:07\n");
    EXPECT_STREQ(AmLibVersionTexts[15], "\nbcCmdOld Ver.0.17 Build:Feb 14 2007 17:39:09\n");
}

TEST(AmLib, DefaultStartBringsUpTheBaseBoard) {
    ScopedStateDir state;
    // Null options select the defaults, which bring up the base board as well, unlike
    // kChipsetOnly.
    ASSERT_EQ(amLibInit(nullptr), 0);
    EXPECT_EQ(amLibGetState()->chipsetPresent, 1);
    EXPECT_EQ(amLibIsBaseBoardReady(), 1);
    EXPECT_EQ(amLibExit(), 0);
    EXPECT_EQ(amLibIsBaseBoardReady(), 0);
}
