// Boot-sector operations on the "/dev/lbb" stand-in: ROM information, board
// name, Ethernet address, network settings and the boot line with its login
// and password settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "board/baseboard/base_board.h"
#include "framework/core/fake_clock.h"
#include "platform/lbb_device.h"
#include "platform/state_paths.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Opens the library anew for each test on an empty state directory, with the login and password
// settings at their built-in values.
class BaseBoardBoot : public ::testing::Test {
protected:
    void SetUp() override {
        // Variables from the developer's shell would otherwise end up in the expected boot line.
        unsetenv("GAME_BOOT_LOGIN");
        unsetenv("GAME_BOOT_PASSWORD");
        LbbResetConfig();
        ASSERT_EQ(bcLibInit(), 1);
    }
    void TearDown() override {
        bcLibExit();
        bcSetLogMask(0);
        LbbResetConfig();
        unsetenv("GAME_BOOT_LOGIN");
        unsetenv("GAME_BOOT_PASSWORD");
    }
    // The boot line as stored in flash.
    std::string StoredBootLine() {
        // The whole 256-byte field is read, and strnlen keeps the string inside it if no
        // terminator is stored.
        alignas(4) char line[256];
        EXPECT_EQ(bcSramCopyFrom(line, BC_BOOT_SECTOR, 256), 256);
        return std::string(line, strnlen(line, 256));
    }
    ScopedStateDir m_state;
    // Each clock reading adds 50 microseconds, so a wait for an answer that never comes reaches
    // its deadline without real time passing.
    PlFakeClock m_clock{1000000000, 50};
};

// Sample record for the round trips. The braces zero what is not set below, so records can be
// compared as whole blocks of memory.
BcNetworkSettings Settings() {
    BcNetworkSettings s{};
    s.word = 0x12345678;
    const uint8_t address[4] = {192, 168, 10, 42}, mask[4] = {255, 255, 255, 0};
    memcpy(s.address, address, 4);
    memcpy(s.mask, mask, 4);
    s.extra[0] = 1;
    s.extra[1] = 2;
    s.extra[2] = 3;
    return s;
}

}  // namespace

TEST_F(BaseBoardBoot, NameAndEthernetAddressAreFlashedAndReadBack) {
    ASSERT_EQ(bcSetBoardName("CABINET-A"), 1);
    const uint8_t mac[6] = {0x00, 0xD0, 0xF1, 0x12, 0x34, 0x56};
    // The address is written after the name, and both are checked afterwards: the second write
    // must keep what the first one stored.
    ASSERT_EQ(bcSetEtherAddress(mac), 1);
    BcRomInfo info;
    ASSERT_EQ(bcGetRomInfo(&info), 1);
    EXPECT_STREQ(info.name, "CABINET-A");
    EXPECT_EQ(0, memcmp(info.ether, mac, 6));
    // The flash image keeps them for the next start.
    bcLibExit();
    ASSERT_EQ(bcLibInit(), 1);
    ASSERT_EQ(bcGetRomInfo(&info), 1);
    EXPECT_STREQ(info.name, "CABINET-A");
    EXPECT_EQ(0, memcmp(info.ether, mac, 6));
}

TEST_F(BaseBoardBoot, RomInformationMasksHighBytesAndReadsTheVersionAreas) {
    // A 40-character name keeps 31; a byte with bit 7 set reads as 0.
    ASSERT_EQ(bcSetBoardName("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ"), 1);
    BcRomInfo info;
    ASSERT_EQ(bcGetRomInfo(&info), 1);
    EXPECT_STREQ(info.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    // The literal is split because a hex escape takes all hex digits that follow, and C and D are
    // hex digits.
    ASSERT_EQ(bcSetBoardName("AB\xC1"
                             "CD"),
              1);
    ASSERT_EQ(bcGetRomInfo(&info), 1);
    // The high byte becomes 0 and is not cut down to 0x41. The explicit length 5 is needed because
    // the zero would end an ordinary string.
    EXPECT_EQ(std::string(info.name, 5), std::string("AB\0CD", 5));
    // Version words at 192 of the two flash areas (flash offsets 0x10000, 0x310000).
    std::fstream flash(PlatformMapPath("/dev/lbb") + ".flash",
                       std::ios::in | std::ios::out | std::ios::binary);
    const uint32_t v1[2] = {0x11111111, 0x22222222}, v2[2] = {0x33333333, 0x44444444};
    // The words are put into the image behind the library's back. Opening it for reading and
    // writing keeps the other contents; opening for output alone would empty the file.
    flash.seekp(0x10000 + 192);
    flash.write(reinterpret_cast<const char*>(v1), 8);
    flash.seekp(0x310000 + 192);
    flash.write(reinterpret_cast<const char*>(v2), 8);
    // Closing flushes the words to disk before the library reads them.
    flash.close();
    ASSERT_EQ(bcGetRomInfo(&info), 1);
    EXPECT_EQ(info.version1[0], 0x11111111u);
    EXPECT_EQ(info.version1[1], 0x22222222u);
    EXPECT_EQ(info.version2[0], 0x33333333u);
    EXPECT_EQ(info.version2[1], 0x44444444u);
}

TEST_F(BaseBoardBoot, NetworkSettingsRoundTripAndWriteTheBootLine) {
    const BcNetworkSettings s = Settings();
    ASSERT_EQ(bcSetNetworkSettings(&s), 1);
    BcNetworkSettings back;
    ASSERT_EQ(bcGetNetworkSettings(&back), 1);
    EXPECT_EQ(0, memcmp(&back, &s, sizeof s));
    // Saving the network settings also rewrites the boot line. The address appears in dotted form,
    // and the mask bytes 255, 255, 255, 0 as ffffff00 after the colon.
    EXPECT_EQ(StoredBootLine(),
              "motfcc(0,0)host:target/config/ads827x/vxWorks h=192.168.0.1 "
              "e=192.168.10.42:ffffff00 u=bootusr pw=plomtey tn=ads827x");
}

TEST_F(BaseBoardBoot, FailedReadClearsTheRecord) {
    BcNetworkSettings back;
    // The fill makes it visible that a failed read clears the record and does not just leave it
    // untouched.
    memset(&back, 0x77, sizeof back);
    LbbConfig config = LbbGetConfig();
    // The board takes commands but never acknowledges them, so each operation below ends in a
    // timeout and returns 0.
    config.holdAcks = true;
    LbbSetConfig(config);
    EXPECT_EQ(bcGetNetworkSettings(&back), 0);
    const BcNetworkSettings zero{};
    EXPECT_EQ(0, memcmp(&back, &zero, sizeof back));
    BcRomInfo info;
    EXPECT_EQ(bcGetRomInfo(&info), 0);
    EXPECT_EQ(bcSetBoardName("X"), 0);
}

TEST_F(BaseBoardBoot, PasswordNeverReachesTheOutput) {
    DebugCapture capture(3);
    // All log bits are on. With logging off, finding no password in the output would prove
    // nothing.
    bcSetLogMask(0xFFFFFFFF);
    const BcNetworkSettings s = Settings();
    ASSERT_EQ(bcSetNetworkSettings(&s), 1);
    BcNetworkSettings back;
    ASSERT_EQ(bcGetNetworkSettings(&back), 1);
    char line[256];
    ASSERT_GT(bcMakeBootLine(line, &s), 0);
    // The caller's buffer does contain the password; it is the debug output that must not.
    EXPECT_NE(std::string(line).find(" pw=plomtey "), std::string::npos);
    EXPECT_FALSE(capture.Contains("plomtey"));
    EXPECT_FALSE(capture.Contains("bootusr"));
}

TEST_F(BaseBoardBoot, LoginAndPasswordComeFromTheSettings) {
    const BcNetworkSettings s = Settings();
    {
        // The inner block closes the file, so its text is on disk before the settings are read.
        std::ofstream conf(PlatformStateDir() + "/baseboard_boot.conf");
        conf << "# boot host\nlogin=operator\npassword=Fil3Secret\n";
    }
    char line[256];
    ASSERT_GT(bcMakeBootLine(line, &s), 0);
    EXPECT_NE(std::string(line).find(" u=operator pw=Fil3Secret "), std::string::npos);
    // The environment overrides the file.
    setenv("GAME_BOOT_PASSWORD", "EnvSecret", 1);
    ASSERT_GT(bcMakeBootLine(line, &s), 0);
    EXPECT_NE(std::string(line).find(" u=operator pw=EnvSecret "), std::string::npos);
    ASSERT_EQ(bcSetNetworkSettings(&s), 1);
    EXPECT_NE(StoredBootLine().find(" pw=EnvSecret "), std::string::npos);
}

TEST_F(BaseBoardBoot, UnusableSettingsRefuseTheBootLineWithoutShowingThem) {
    const BcNetworkSettings before = Settings();
    ASSERT_EQ(bcSetNetworkSettings(&before), 1);
    DebugCapture capture(1);
    // A space or tab would split the line's blank-separated fields, and the last value is too long
    // at 39 characters.
    const char* bad[] = {"two words", "tab\tinside", "ThisPasswordIsMuchTooLongForTheBootLine"};
    for (const char* value : bad) {
        setenv("GAME_BOOT_PASSWORD", value, 1);
        char line[256];
        EXPECT_EQ(bcMakeBootLine(line, &before), -1) << value;
        BcNetworkSettings other = before;
        // The changed last byte shows whether anything was written: 99 would mean the refused call
        // had reached the flash, and 42 must still be there at the end.
        other.address[3] = 99;
        EXPECT_EQ(bcSetNetworkSettings(&other), 0);
        EXPECT_FALSE(capture.Contains(value));
    }
    EXPECT_TRUE(capture.Contains("password setting is not usable"));
    // Nothing was flashed: the old settings stay.
    BcNetworkSettings back;
    ASSERT_EQ(bcGetNetworkSettings(&back), 1);
    EXPECT_EQ(back.address[3], 42);
}
