// The STORAGE INFORMATION page with and without a storage service, its record
// lines from the boot directory, the YES/NO uninstall, and the uninstall
// operations over the state directory.
#include "test/pages/storage_information_page.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "board/disk/am_chunk_data.h"
#include "board/disk/boot_dir.h"
#include "platform/state_paths.h"
#include "test/pages/storage_records.h"
#include "test/pages/storage_uninstall.h"
#include "test/pages/tcl_storage.h"
#include "tests/test/pages/board_pages_fixture.h"

namespace {

// Stands in for the storage service and counts the uninstalls it is asked for, with a return value
// the test can choose. The page tests register it with TclSetStorage, write record files into the
// mapped boot directory, push the page and move the clock in 100 ms frames until the page has
// loaded. From there they press buttons and read the lines, the cursor and this counter. The last
// two tests call the record parser, the title reader and the uninstall operations directly,
// without a page.
struct TestStorage : TCL_STORAGE {
    int Uninstall() override {
        ++uninstalls;
        return answer;
    }
    int uninstalls = 0;
    int answer = 0x101;  // low byte non-zero: success
};

class StoragePage : public BoardPagesTest {
protected:
    void TearDown() override {
        // The registered service is a local of the test body and is gone by now, so its pointer
        // must be dropped before another page looks for it.
        TclSetStorage(nullptr);
        BoardPagesTest::TearDown();
    }
    // The temporary stream is closed at the end of the statement, so the whole record is on disk
    // before a page can read it.
    void PutRecord(int n, const std::string& text) {
        std::ofstream(AmBootDirPath(("/tmp/vexaboot/" + std::to_string(n)).c_str()),
                      std::ios::binary)
            << text;
    }
    // Frames with the clock moving 100 ms each.
    void Frames(TCL_TEST& driver, int count) {
        for (int i = 0; i < count; ++i) {
            Frame(driver);
            m_clock.Advance(100000);
        }
    }
};

TEST_F(StoragePage, WithoutAServiceItKeepsCheckingAndUninstallIsGrey) {
    TCL_STORAGE_INFORMATION_MENU page;
    TCL_TEST driver;
    driver.Push(&page);
    // Twenty frames cover 1.9 s, far beyond the half second after which a page with a service
    // loads.
    Frames(driver, 20);
    EXPECT_STREQ(page.GetProgramText(), "\tCHECKING\t");
    EXPECT_STREQ(page.GetGameIdText(), "    ");
    EXPECT_EQ(page.GetUninstallLine()->IsGrey(), 1);
    // The grey uninstall line cannot hold the cursor, which rests on the exit line.
    EXPECT_EQ(page.GetItem(page.GetCursor()), page.GetExitLine());
    EXPECT_EQ(page.GetRecordLine(0)->IsVisible(), 0);
    EXPECT_EQ(page.IsLoaded(), 0);
}

TEST_F(StoragePage, ReadyServiceLoadsAfterHalfASecondAndStopsAtTheFirstGap) {
    TestStorage storage;
    TclSetStorage(&storage);
    PutRecord(0, "2026/12/01 10:00\nignored\n5\nABCDEFG\n");
    PutRecord(1, "2025/01/02 09:30\n\n18\nZZ\n");
    // Number 2 is left out on purpose: this record is well formed, so the gap alone keeps it off
    // the page.
    PutRecord(3, "2024/03/04 11:11\n\n1\nLATE\n");
    TCL_STORAGE_INFORMATION_MENU page;
    TCL_TEST driver;
    driver.Push(&page);
    // These frames run at 0, 100, 200 and 300 ms; the next three run at 400, 500 and 600 ms and so
    // cross the 500 ms limit.
    Frames(driver, 4);
    EXPECT_EQ(page.IsLoaded(), 0) << "less than 500 ms since entry";
    Frames(driver, 3);
    ASSERT_EQ(page.IsLoaded(), 1);
    EXPECT_STREQ(page.GetProgramText(), "GAME PROGRAM NOT READY");
    EXPECT_EQ(page.GetProgramLine()->IsGrey(), 1);
    EXPECT_EQ(page.GetProgramLine()->GetAlign(), TCL_ALIGN_LEFT);
    EXPECT_STREQ(page.GetGameIdText(), "GAME");
    EXPECT_STREQ(page.GetProgramTypeText(), "SERVER");
    EXPECT_EQ(page.GetRecordLine(0)->IsVisible(), 1);
    EXPECT_EQ(page.GetRecordLine(1)->IsVisible(), 1);
    EXPECT_EQ(page.GetRecordLine(2)->IsVisible(), 0);
    EXPECT_EQ(page.GetRecordLine(3)->IsVisible(), 0) << "records after a gap are not shown";
    EXPECT_EQ(page.GetRecordSpacer()->IsVisible(), 1);
    EXPECT_EQ(page.GetUninstallLine()->IsGrey(), 0);
    Frame(driver);
    // The name ABCDEFG is cut to four characters and the time of day is dropped from the date; the
    // record's second line does not appear.
    EXPECT_EQ(DrawnLine("0)"), "0)  ABCD:5.00  2026/12/01");
    EXPECT_EQ(DrawnLine("1)"), "1)  ZZ:12.01  2025/01/02");
}

TEST_F(StoragePage, GameProgramTitleFromTheChunk) {
    TestStorage storage;
    TclSetStorage(&storage);
    uint8_t chunk[160] = {};
    // The title starts at byte 96 of the chunk. The zeroed rest of the 160 bytes ends the string.
    std::strcpy(reinterpret_cast<char*>(chunk) + 96, "DUEL GAME 2");
    // The chunk file has to be created before a chunk can be set in it.
    ASSERT_EQ(amChunkDataCreate("/tmp/vexaboot/vexaboot"), 0);
    ASSERT_EQ(amChunkDataSet("/tmp/vexaboot/vexaboot", "GBID", chunk, sizeof chunk), 0);
    TCL_STORAGE_INFORMATION_MENU page;
    TCL_TEST driver;
    driver.Push(&page);
    Frames(driver, 8);
    EXPECT_STREQ(page.GetProgramText(), "DUEL GAME 2");
    EXPECT_EQ(page.GetProgramLine()->IsGrey(), 0);
    // No record files exist here; a program title alone does not enable the uninstall.
    EXPECT_EQ(page.GetUninstallLine()->IsGrey(), 1) << "nothing to uninstall";
}

TEST_F(StoragePage, NoThenYesUninstallsAndHidesExit) {
    TestStorage storage;
    TclSetStorage(&storage);
    PutRecord(0, "2026/12/01 10:00\n\n5\nABCD\n");
    TCL_STORAGE_INFORMATION_MENU page;
    TCL_TEST driver;
    driver.Push(&page);
    Frames(driver, 8);
    TCL_STORAGE_UNINSTALL_ITEM* line = page.GetUninstallLine();
    // The cursor starts on the exit line, and one SERVICE takes it to the uninstall line, which is
    // selectable because a record exists.
    Press(driver, kService);
    ASSERT_EQ(page.GetItem(page.GetCursor()), line);
    Press(driver, kTest);
    EXPECT_EQ(line->m_confirming, 1);
    EXPECT_EQ(line->m_choice, 1) << "NO first";
    EXPECT_EQ(std::string(line->GetText()), "->UNINSTALL YES NO");
    EXPECT_EQ(std::string(line->GetUnderline()).substr(17, 2), "__");
    Press(driver, kTest);
    EXPECT_EQ(line->m_confirming, 0) << "NO closes the question";
    EXPECT_EQ(storage.uninstalls, 0);

    // Opens the question a second time; one SERVICE then reaches YES (0), which shows that the
    // choice began at NO (1) again.
    Press(driver, kTest);
    Press(driver, kService);
    EXPECT_EQ(line->m_choice, 0);
    EXPECT_EQ(page.GetItem(page.GetCursor()), line) << "SERVICE steps the answer, not the cursor";
    Press(driver, kTest);
    EXPECT_EQ(storage.uninstalls, 1);
    EXPECT_EQ(line->m_done, 1);
    EXPECT_STREQ(line->GetLabel(), "\tUNINSTALLED\t");
    EXPECT_EQ(page.GetExitLine()->IsVisible(), 0);
    EXPECT_EQ(page.GetGuide()->GetExitFlag(), 1);
    // The blink is counted in frames: after BLINK_TICKS of them the tabs around the label are gone
    // and the text stays.
    for (int i = 0; i < TCL_STORAGE_UNINSTALL_ITEM::BLINK_TICKS; ++i) Frame(driver);
    EXPECT_STREQ(line->GetLabel(), "UNINSTALLED");

    // With the exit line hidden, TEST on the finished uninstall line is the way out.
    Press(driver, kTest);
    Frame(driver);
    EXPECT_EQ(driver.GetDepth(), 0);
    // The page object outlives the visit, so leaving must undo what the uninstall changed, or the
    // next entry would have no exit line.
    EXPECT_EQ(page.GetExitLine()->IsVisible(), 1);
    EXPECT_STREQ(page.GetProgramText(), "\tCHECKING\t") << "reset for the next visit";
}

TEST_F(StoragePage, FailedUninstallKeepsTheQuestionOpen) {
    TestStorage storage;
    // Non-zero as a whole but zero in its low byte, so it counts as a failure; testing the full
    // value against zero would take it for success.
    storage.answer = 0x100;
    TclSetStorage(&storage);
    PutRecord(0, "2026/12/01 10:00\n\n5\nABCD\n");
    TCL_STORAGE_INFORMATION_MENU page;
    TCL_TEST driver;
    driver.Push(&page);
    Frames(driver, 8);
    Press(driver, kService);
    Press(driver, kTest);
    // Moves the answer from NO to YES, so the next TEST does call Uninstall().
    Press(driver, kService);
    Press(driver, kTest);
    EXPECT_EQ(storage.uninstalls, 1);
    EXPECT_EQ(page.GetUninstallLine()->m_confirming, 1);
    EXPECT_EQ(page.GetExitLine()->IsVisible(), 1);
}

TEST(StorageRecords, ParserRules) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"2026/12/01 10:00\nx\n5\nNAME\n", true},
        {"2026/1/1\nx\n5\nNAME\n", false},          // date line too short
        {"2026-12-01 10:00\nx\n5\nNAME\n", false},  // not %d/%d/%d
        {"2026/12/01 10:00\nx\n\nNAME\n", false},   // empty version line
        {"2026/12/01 10:00\nx\n5\n", false},        // name line missing
        {"", false},
    };
    for (const auto& c : cases) {
        TCL_INSTALL_RECORD record;
        // The length is passed without the terminating zero, so the parser has to stop by count.
        EXPECT_EQ(TclParseInstallRecord(c.text, std::strlen(c.text), &record), c.ok) << c.text;
    }
    char title[64];
    uint8_t chunk[200];
    // No zero byte anywhere, so the title can end only by its own limit or by the chunk's size:
    // 200 - 96 leaves 104 bytes, cut to 63, and 100 - 96 leaves 4.
    std::memset(chunk, 'A', sizeof chunk);
    TclGbidTitle(chunk, sizeof chunk, title);
    EXPECT_EQ(std::strlen(title), 63u) << "at most 63 characters";
    TclGbidTitle(chunk, 100, title);
    EXPECT_STREQ(title, "AAAA") << "the chunk's end ends the title";
    TclGbidTitle(chunk, 96, title);
    EXPECT_STREQ(title, "");
}

TEST_F(StoragePage, UninstallOperationsStayInTheStateDirectory) {
    const std::string boot = AmBootDirPath("/tmp/vexaboot/gameid");
    std::ofstream(boot) << "GAME";
    PutRecord(0, "r");
    // Beyond a gap, where the page would not list it; the cleaning must still remove it.
    PutRecord(7, "r");
    uint8_t chunk[120] = {1};
    ASSERT_EQ(amChunkDataCreate("/tmp/vexaboot/vexaboot"), 0);
    ASSERT_EQ(amChunkDataSet("/tmp/vexaboot/vexaboot", "GBID", chunk, sizeof chunk), 0);
    int32_t done = 0;
    TclCleanBootDirectory(&done);
    EXPECT_EQ(done, 1);
    struct stat st;
    EXPECT_NE(stat(boot.c_str(), &st), 0);
    EXPECT_NE(stat(AmBootDirPath("/tmp/vexaboot/7").c_str(), &st), 0);
    uint8_t back[16];
    // Goes in as the room in the buffer and comes back as the stored length, here 0.
    uint32_t size = sizeof back;
    EXPECT_EQ(amChunkDataGet("/tmp/vexaboot/vexaboot", "GBID", back, &size), 0);
    EXPECT_EQ(size, 0u) << "an empty chunk";

    const std::string deliver = PlatformMapPath("/mnt/fdc/deliver/a.bin");
    // A starts-with test. It stops the test before anything is written or deleted if the path does
    // not map into the state directory.
    ASSERT_EQ(deliver.rfind(PlatformStateDir(), 0), 0u);
    std::ofstream(deliver) << "x";
    const std::string sub = deliver.substr(0, deliver.rfind('/')) + "/keep";
    ::mkdir(sub.c_str(), 0755);
    // Forgets earlier commands, so the umount check below sees just those issued from here on.
    m_commands.clear();
    TclDeleteDeliveredFiles();
    EXPECT_NE(stat(deliver.c_str(), &st), 0);
    EXPECT_EQ(stat(sub.c_str(), &st), 0) << "subdirectories stay";

    ::mkdir(PlatformMapPath("/mnt/disk3").c_str(), 0755);
    TclUnmountImages();
    EXPECT_TRUE(CommandsOf("umount").empty()) << "a plain directory is no mount point";

    SysStorageRecord record{};
    // A non-zero word is stored first, so the zero read back at the end must come from the
    // clearing.
    record.words[0] = 5;
    ASSERT_EQ(amBackupRecordWrite(&record, AmSystemRecordTable[AM_SYSREC_STORAGE]), 0);
    ASSERT_EQ(TclClearInstallRecord(), 0);
    ASSERT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_STORAGE], &record), 0);
    EXPECT_EQ(record.words[0], 0u);
}

}  // namespace
