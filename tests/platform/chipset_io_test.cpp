/*
 * Exercises the simulated chipset through its port and configuration calls. The switch states come
 * from a file in the state directory and appear inverted in the level register at offset 0x38,
 * while the base register holds what was written. The simulation keeps state between calls, so
 * each test takes its own state directory and resets the chipset at its start and end.
 */
#include "platform/chipset_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

TEST(ChipsetIo, SimulatedConfigurationAndRegisters) {
    ScopedStateDir state;
    PlatformChipsetReset();
    EXPECT_EQ(PlatformIopl(3), 0);
    uint8_t config[256];
    ASSERT_EQ(PlatformReadPciConfig("/proc/bus/pci/00/1f.0", config, sizeof config), 256);
    // Two bytes are joined with the low one first; bit 0 is set beside the base address.
    EXPECT_EQ(config[0x58] | config[0x59] << 8, PLATFORM_CHIPSET_GPIO_BASE | 1);
    EXPECT_EQ(config[0x40] | config[0x41] << 8, PLATFORM_CHIPSET_SECOND_BASE | 1);
    EXPECT_EQ(PlatformReadPciConfig("/proc/bus/pci/00/00.0", config, sizeof config), -1);
    // Registers keep what was written; the level register shows the switches.
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE), 0u);
    PlatformOutl(0x12345678, PLATFORM_CHIPSET_GPIO_BASE);
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE), 0x12345678u);
    // With no switch file every line reads high, which means every switch is off.
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE + 0x38), 0xFFFFFFFFu);
    ASSERT_TRUE(PlatformWriteFileAtomic(PlatformDipswPath(), "0x80", 4));
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE + 0x38), ~(1u << 11));
    PlatformChipsetReset();
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE), 0u);
}

TEST(ChipsetIo, DipFileChangesAreSeenAndAnUnusableOneIsReportedOnce) {
    ScopedStateDir state;
    PlatformChipsetReset();
    const uint32_t level = PLATFORM_CHIPSET_GPIO_BASE + 0x38;
    // Rewritten in place at once with the same size: still seen.
    for (const char* text : {"0x01", "0x02", "0x01"}) {
        // The stream is a temporary, so the text is flushed and the file closed at the end of this
        // statement, before the register is read.
        std::ofstream(PlatformDipswPath()) << text;
        const uint32_t line = std::strcmp(text, "0x01") == 0 ? 2 : 3;
        EXPECT_EQ(PlatformInl(level), ~(1u << line)) << text;
    }
    // A symbolic link is not followed: every switch off, one report.
    const std::string target = state.Path() + "/target";
    std::ofstream(target) << "0x80";
    // symlink fails if the path exists, so the regular file has to go first.
    ASSERT_EQ(unlink(PlatformDipswPath().c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), PlatformDipswPath().c_str()), 0);
    DebugCapture cap(1);
    EXPECT_EQ(PlatformInl(level), 0xFFFFFFFFu);
    // The second read gives the same value but must add no second message to the captured text.
    EXPECT_EQ(PlatformInl(level), 0xFFFFFFFFu);
    EXPECT_EQ(cap.Text(), "00000000/dipsw: cannot open " + PlatformDipswPath() +
                              ": Too many levels of symbolic links\n");
    PlatformChipsetReset();
}

TEST(ChipsetIo, ANewStateDirectoryGetsTheWideDisplayAndAnExistingFileIsKept) {
    ScopedStateDir state;
    PlatformChipsetReset();
    ASSERT_TRUE(PlatformDipswWriteDefault());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(PlatformReadFile(PlatformDipswPath(), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0x60\n");
    // Monitor setting 011: DIP bits 5 and 6 on, lines 9 and 10 low.
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE + 0x38), ~(1u << 9 | 1u << 10));
    // The operator's own setting, even every switch off, stays as it is.
    ASSERT_TRUE(PlatformWriteFileAtomic(PlatformDipswPath(), "0\n", 2));
    // Keeping an existing file also counts as success.
    ASSERT_TRUE(PlatformDipswWriteDefault());
    ASSERT_TRUE(PlatformReadFile(PlatformDipswPath(), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0\n");
    PlatformChipsetReset();
}
