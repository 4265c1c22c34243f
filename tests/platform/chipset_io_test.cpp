#include "platform/chipset_io.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/atomic_file.h"
#include "tests/support/temp_dir.h"

TEST(ChipsetIo, SimulatedConfigurationAndRegisters) {
    ScopedStateDir state;
    PlatformChipsetReset();
    EXPECT_EQ(PlatformIopl(3), 0);
    uint8_t config[256];
    ASSERT_EQ(PlatformReadPciConfig("/proc/bus/pci/00/1f.0", config, sizeof config), 256);
    EXPECT_EQ(config[0x58] | config[0x59] << 8, PLATFORM_CHIPSET_GPIO_BASE | 1);
    EXPECT_EQ(config[0x40] | config[0x41] << 8, PLATFORM_CHIPSET_SECOND_BASE | 1);
    EXPECT_EQ(PlatformReadPciConfig("/proc/bus/pci/00/00.0", config, sizeof config), -1);
    // Registers keep what was written; the level register shows the switches.
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE), 0u);
    PlatformOutl(0x12345678, PLATFORM_CHIPSET_GPIO_BASE);
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE), 0x12345678u);
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE + 0x38), 0xFFFFFFFFu);
    ASSERT_TRUE(PlatformWriteFileAtomic(PlatformDipswPath(), "0x80", 4));
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE + 0x38), ~(1u << 11));
    PlatformChipsetReset();
    EXPECT_EQ(PlatformInl(PLATFORM_CHIPSET_GPIO_BASE), 0u);
}
