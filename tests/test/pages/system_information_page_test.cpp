// The SYSTEM INFORMATION page over a fake "/proc" and "/sys", and its hidden
// edit of region and model type, read back from backup memory.
#include "test/pages/system_information_page.h"

#include "tests/test/pages/board_pages_fixture.h"

namespace {

using InfoMenu = TCL_SYSTEM_INFORMATION_MENU;

// Builds the board's /proc and /sys files as a fake tree and checks what the page makes of them.
// SetUp writes the files a plain board has; PutBaseBoard and the /proc/ide files add the optional
// hardware, and they must be written before Open, which enters the page and draws one frame. The
// edit tests use the same page but count SERVICE presses, then compare the shown values with the
// record in backup memory.
class SystemInformationPage : public BoardPagesTest {
protected:
    void SetUp() override {
        BoardPagesTest::SetUp();
        Put("/proc/meminfo", "MemTotal:        524288 kB\n");
        Put("/proc/sys/kernel/osrelease", "2.6.10\n");
        Put("/proc/cpuinfo", "model name\t: Kestrel(R) Celeron(R) CPU 2.80GHz\n");
    }
    void PutBaseBoard() {
        // In pci.ids a tab sets a device under its vendor's line, so 18c1 is looked up below 1057.
        // The vendor and device files that follow must carry the same two numbers.
        Put("/usr/share/misc/pci.ids", "1057  Kestrel Devices\n\t18c1  MPC8272 board bridge\n");
        Put("/sys/bus/pci/devices/0000:02:01.0/class", "0x0b2000\n");
        Put("/sys/bus/pci/devices/0000:02:01.0/vendor", "0x1057\n");
        Put("/sys/bus/pci/devices/0000:02:01.0/device", "0x18c1\n");
    }
    void Open(TCL_TEST& driver, InfoMenu& page) {
        driver.Push(&page);
        Frame(driver);
    }
};

TEST_F(SystemInformationPage, SectionsFollowTheBoard) {
    {
        InfoMenu page;
        TCL_TEST driver;
        Open(driver, page);
        EXPECT_EQ(page.GetBaseBoardHeading()->IsVisible(), 0) << "no base board, no section";
        EXPECT_EQ(DrawnLine("BASE BOARD"), "");
        EXPECT_EQ(page.GetStorageHeading()->IsGrey(), 1) << "no storage device";
        EXPECT_EQ(std::string(page.GetValueText(InfoMenu::TEXT_KERNEL)), "2.6.10");
        // 524288 kB / 1024 = 512 MB.
        EXPECT_EQ(std::string(page.GetValueText(InfoMenu::TEXT_MEMORY)), "512 MB");
        EXPECT_EQ(std::string(page.GetValueText(InfoMenu::TEXT_CPU)), "2.80");
        EXPECT_EQ(std::string(page.GetValueText(InfoMenu::TEXT_REGION)), "JP");
    }
    PutBaseBoard();
    Put("/proc/ide/hdb/model", "FLASHDISK 1G\n");
    // Capacity is in 512-byte sectors, 2048 to the megabyte: 2097152 / 2048 = 1024 MB.
    Put("/proc/ide/hdb/capacity", "2097152\n");
    // A new page, entered after the files were written, so nothing from the first visit is carried
    // over.
    InfoMenu page;
    TCL_TEST driver;
    Open(driver, page);
    EXPECT_EQ(page.GetBaseBoardHeading()->IsVisible(), 1);
    EXPECT_EQ(std::string(page.GetValueText(InfoMenu::TEXT_BASE_FIRMWARE)), "-.--") << "module absent";
    EXPECT_EQ(page.GetStorageHeading()->IsGrey(), 0);
    EXPECT_EQ(std::string(page.GetValueText(InfoMenu::TEXT_STORAGE_MODEL)), "FLASHDISK 1G");
    EXPECT_EQ(std::string(page.GetValueText(InfoMenu::TEXT_STORAGE_SIZE)), "1024 MB");
    EXPECT_EQ(DrawnLine("  FIRM VERSION"), "  FIRM VERSION   -.--");
}

TEST_F(SystemInformationPage, NineServicePressesThenTestLeave) {
    InfoMenu page;
    TCL_TEST driver;
    Open(driver, page);
    // One press short of the ten that open the edit, so TEST still has its normal meaning and
    // leaves.
    for (int i = 0; i < 9; ++i) Press(driver, kService);
    Press(driver, kTest);
    Frame(driver);
    EXPECT_EQ(driver.GetDepth(), 0);
    EXPECT_EQ(page.IsEditing(), 0);
}

TEST_F(SystemInformationPage, TenServicePressesOpenTheEditThatStoresBothBytes) {
    InfoMenu page;
    TCL_TEST driver;
    Open(driver, page);
    for (int i = 0; i < 10; ++i) Press(driver, kService);
    // After the tenth SERVICE the same TEST opens the edit instead of leaving, and the page stays
    // on the stack.
    Press(driver, kTest);
    EXPECT_EQ(driver.GetDepth(), 1);
    ASSERT_EQ(page.IsEditing(), 1);
    EXPECT_EQ(page.GetRegionChoice()->IsVisible(), 1);
    EXPECT_EQ(page.GetItem(page.GetCursor()), page.GetRegionChoice());

    Press(driver, kService);  // JP -> US
    Press(driver, kService);  // US -> EX
    Press(driver, kTest);     // confirm the region
    EXPECT_EQ(driver.GetDepth(), 1) << "TEST on the region leads to the model type";
    EXPECT_EQ(page.GetEditStep(), 1);
    EXPECT_EQ(page.GetItem(page.GetCursor()), page.GetModelChoice());
    // Three steps on from 0 give model type 3, the value expected on the page and in the record.
    for (int i = 0; i < 3; ++i) Press(driver, kService);
    Press(driver, kTest);  // confirm the model type and store
    EXPECT_EQ(page.IsEditing(), 0);
    EXPECT_EQ(std::string(page.GetValueText(InfoMenu::TEXT_REGION)), "EX");
    EXPECT_EQ(std::string(page.GetValueText(InfoMenu::TEXT_MODEL)), "3");

    // Read from backup memory and not from the page, so the check covers the store itself.
    SysMainBoardRecord back{};
    ASSERT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_MAIN_BOARD], &back), 0);
    // Regions count from JP = 0 through US = 1 to EX = 2.
    EXPECT_EQ(back.region, 2);
    // The reserved bytes begin at byte 4 of the record, so index 9 is byte 13.
    EXPECT_EQ(back.reserved[9], 3) << "byte 13: the model type";

    Press(driver, kTest);
    Frame(driver);
    EXPECT_EQ(driver.GetDepth(), 0) << "the next TEST leaves";
}

}  // namespace
