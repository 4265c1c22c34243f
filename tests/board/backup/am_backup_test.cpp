/*
 * Checks the backup-record functions against a memory device whose contents, access logs and
 * injected failures sit in the shared g_mem. A test describes a record as a pair, the primary at
 * index 0 and the mirror at index 1, places made records in the device memory and then reads or
 * writes through the library. The outcome is judged by the returned code, the caller's buffer, the
 * bytes left in both copies and, where order matters, the logged addresses. The last test needs no
 * device and compares the system record table with fixed places and sizes.
 */
#include "board/backup/am_backup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/device/am_misc.h"
#include "tests/board/backup/mem_backup_device.h"
#include "tests/support/debug_capture.h"

namespace {

// Both g_mem and amBackupDebugLevel are global, so a test would inherit what the one before it
// left. The level is put back in TearDown because a failed ASSERT leaves the test body before any
// reset written there.
class AmBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_mem.Reset();
        amBackupInit();
    }
    void TearDown() override {
        amBackupDebugLevel = 0;
        amBackupExit();
    }
};

// Puts the bytes together by hand, so the expected value depends on neither the host's byte order
// nor alignment: 78 56 34 12 gives 0x12345678.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Callers pass the record from byte 4 on, with the length reduced by 4, because the checksum field
// does not cover itself.
uint32_t Jamcrc(const uint8_t* p, uint32_t n) {
    uint32_t table[256];
    amMiscCrc32Table(table);
    return amMiscCrc32(table, n, p, 0xFFFFFFFFu);
}

// Seed 1 gives 31, 38, 45 and so on, modulo 256. The step of 7 is odd, so no value repeats within
// 256 bytes and shifted data would show; records from neighbouring seeds differ by 31 at each
// position.
std::vector<uint8_t> BackupRecordBytes(uint32_t size, uint8_t seed) {
    std::vector<uint8_t> r(size);
    for (uint32_t i = 0; i < size; ++i) r[i] = uint8_t(seed * 31 + i * 7);
    return r;
}

// Stores a made record straight into the device memory.
void Store(const BackupRecordDesc& desc, std::vector<uint8_t> record) {
    // The record is taken by value, so the header goes into a local copy. A failed ASSERT here
    // returns from this helper only: the calling test goes on without the record in memory.
    ASSERT_EQ(amBackupRecordMake(&desc, record.data()), 0);
    std::copy(record.begin(), record.end(), g_mem.bytes.begin() + desc.address);
}

// Returns a copy, so a snapshot taken before an operation stays valid for comparison after it.
std::vector<uint8_t> Stored(const BackupRecordDesc& desc) {
    return std::vector<uint8_t>(g_mem.bytes.begin() + desc.address,
                                g_mem.bytes.begin() + desc.address + desc.size);
}

}  // namespace

// The header is packed: four CRC bytes if used, then eight identification bytes if used, then
// data. Without a CRC the identification moves to byte 0.
TEST_F(AmBackupTest, StoredFormatForEveryFlagCombination) {
    struct Case {
        bool crc, id;
        uint32_t idOffset;
    } cases[] = {{true, true, 4}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        BackupRecordDesc pair[2];
        MakePair(pair, 0x100, 0x200, 40, c.crc, c.id, "KWFD");
        std::vector<uint8_t> r = BackupRecordBytes(40, 1), before = r;
        ASSERT_EQ(amBackupRecordMake(&pair[0], r.data()), 0);
        if (c.id) {
            // The explicit length 8 brings the zero padding into the comparison; built from the
            // literal alone, the string would end after KWFD.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(&r[c.idOffset]), 8),
                      std::string("KWFD\0\0\0\0", 8));
        }
        if (c.crc) {
            // 36 is the 40-byte record less its CRC field, so the identification is covered by the
            // checksum too.
            EXPECT_EQ(Le32(r.data()), Jamcrc(r.data() + 4, 36));
        }
        // Gives 12 with both fields, 4 with the CRC only, 8 with the identification only and 0
        // with neither. Making a record must leave everything from there on unchanged.
        size_t dataFrom = (c.crc ? 4 : 0) + (c.id ? 8 : 0);
        EXPECT_TRUE(std::equal(r.begin() + dataFrom, r.end(), before.begin() + dataFrom));
        EXPECT_EQ(amBackupRecordCheckValid(&pair[0], r.data()), 0);
    }
    std::vector<uint8_t> r(8);
    BackupRecordDesc pair[2];
    // The header alone needs 4 + 8 = 12 bytes. The buffer holds just 8, so the size has to be
    // refused before anything is written.
    MakePair(pair, 0, 8, 8, true, true, "KWFD");  // too small for its header
    EXPECT_EQ(amBackupRecordMake(&pair[0], r.data()), AM_BACKUP_ERR_ARGUMENT);
    EXPECT_EQ(amBackupRecordMake(nullptr, r.data()), AM_BACKUP_ERR_ARGUMENT);
    EXPECT_EQ(amBackupRecordMake(&pair[0], nullptr), AM_BACKUP_ERR_ARGUMENT);
}

TEST_F(AmBackupTest, CheckValidCodesAndMessages) {
    BackupRecordDesc pair[2];
    MakePair(pair, 0x100, 0x200, 24, true, true, "KWFD");
    std::vector<uint8_t> r = BackupRecordBytes(24, 2);
    ASSERT_EQ(amBackupRecordMake(&pair[0], r.data()), 0);
    amBackupDebugLevel = 1;
    DebugCapture capture(2);
    std::vector<uint8_t> bad = r;
    // Byte 20 lies behind the 12-byte header, so the identification still matches and the CRC is
    // the only error.
    bad[20] ^= 1;
    EXPECT_EQ(amBackupRecordCheckValid(&pair[0], bad.data()), AM_BACKUP_ERR_CRC);
    char expect[96];
    std::snprintf(expect, sizeof expect,
                  "amBackupRecordCheckValid: crc error. NewCrc=%08X OldCrc=%08X\n",
                  Jamcrc(bad.data() + 4, 20), Le32(r.data()));
    EXPECT_EQ(capture.Text(), expect);
    // An identification error replaces the CRC error; texts show 7 characters.
    BackupRecordDesc other = pair[0];
    // Fills all eight bytes and leaves no terminator, which is why the message has to limit the
    // text itself.
    std::memcpy(other.idText, "ABCDEFGH", 8);
    // Byte 5 is the second identification character. The value 1 is not printable and appears as
    // '?' in the message.
    bad[5] = 0x01;
    capture.Clear();
    EXPECT_EQ(amBackupRecordCheckValid(&other, bad.data()), AM_BACKUP_ERR_ID);
    EXPECT_TRUE(capture.Contains("amBackupRecordCheckValid: id error. NewId=ABCDEFG OldId=K?FD\n"));
    // Detail lines at level 2.
    amBackupDebugLevel = 2;
    capture.Clear();
    EXPECT_EQ(amBackupRecordCheckValid(&pair[0], r.data()), 0);
    // Numbers are printed in hexadecimal: Size=18 is the 24-byte record.
    EXPECT_EQ(capture.Text(),
              "  Record = { StartAdr=00000100, Size=18, bCrc=y, UniqId=KWFD }\n  NewId=KWFD "
              "OldId=KWFD\n");
    amBackupDebugLevel = 0;
    capture.Clear();
    std::vector<uint8_t> crcOnlyBad = r;
    crcOnlyBad[20] ^= 1;
    // At level 0 the text disappears but the code must not change.
    EXPECT_EQ(amBackupRecordCheckValid(&pair[0], crcOnlyBad.data()), AM_BACKUP_ERR_CRC);
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(AmBackupTest, RangeChecksRefuseBeforeTheDevice) {
    uint8_t buf[64] = {};
    amBackupDebugLevel = 1;
    DebugCapture capture(2);
    // The SRAM ends at 0x40000. 0x3FFFC + 8 runs 4 bytes past it, while 0xFFFFFFFC + 8 wraps to 4
    // in 32 bits, so a plain check of the sum would let it through. 0x3FFF8 + 8 ends exactly at
    // the limit and gets as far as the missing copy operation.
    struct Case {
        uint32_t address, length;
        int expect;
    } cases[] = {
        {0x4002, 8, AM_BACKUP_ERR_RANGE},   // address not a multiple of 4
        {0x4000, 6, AM_BACKUP_ERR_RANGE},   // length not a multiple of 4
        {0x3FFFC, 8, AM_BACKUP_ERR_RANGE},  // runs past the end
        {0xFFFFFFFC, 8, AM_BACKUP_ERR_RANGE},
        {0x3FFF8, 8, AM_BACKUP_ERR_NO_OPERATION},  // valid: the SRAM has no copy
    };
    for (const Case& c : cases) {
        capture.Clear();
        EXPECT_EQ(amBackupCopy(&AmBackupSramDevice, c.address, 0, c.length), c.expect)
            << std::hex << c.address;
        if (c.expect == AM_BACKUP_ERR_RANGE) {
            EXPECT_EQ(capture.Text(), "amBackupCopy: invalid address.\n");
            EXPECT_EQ(amBackupRead(&AmBackupSramDevice, c.address, buf, c.length),
                      AM_BACKUP_ERR_RANGE);
            EXPECT_EQ(amBackupWrite(&AmBackupSramDevice, buf, c.address, c.length),
                      AM_BACKUP_ERR_RANGE);
            EXPECT_TRUE(capture.Contains("amBackupRead: invalid address.\n"));
            EXPECT_TRUE(capture.Contains("amBackupWrite: invalid address.\n"));
        }
    }
    // Two bytes at 0x1FFF would end at 0x2001 and are refused; at 0x1FFE they end at 0x2000, which
    // is still allowed.
    EXPECT_EQ(amBackupRead(&kMemDevice, 0x1FFF, buf, 2), AM_BACKUP_ERR_RANGE);
    EXPECT_EQ(amBackupRead(&kMemDevice, 0x1FFE, buf, 2), 0);
    EXPECT_EQ(amBackupRead(nullptr, 0, buf, 4), AM_BACKUP_ERR_ARGUMENT);
    EXPECT_EQ(amBackupRead(&kMemDevice, 0, nullptr, 4), AM_BACKUP_ERR_ARGUMENT);
    EXPECT_EQ(amBackupWrite(&kMemDevice, nullptr, 0, 4), AM_BACKUP_ERR_ARGUMENT);
    // The one logged read is the valid call at 0x1FFE, so the refused calls never reached the
    // memory device.
    EXPECT_TRUE(g_mem.reads.size() == 1 && g_mem.writes.empty());
}

TEST_F(AmBackupTest, RecordCopyUsesTheDestinationDeviceAndSize) {
    BackupRecordDesc pair[2];
    MakePair(pair, 0x100, 0x200, 32, true, false);
    Store(pair[0], BackupRecordBytes(32, 3));
    ASSERT_EQ(amBackupRecordCopy(&pair[0], &pair[1]), 0);
    EXPECT_EQ(Stored(pair[1]), Stored(pair[0]));
    EXPECT_EQ(amBackupRecordCopy(nullptr, &pair[1]), AM_BACKUP_ERR_ARGUMENT);
}

TEST_F(AmBackupTest, BadPrimaryIsRepairedFromTheMirror) {
    for (bool repairing : {false, true}) {
        // The first pass repairs the primary, so the second needs fresh memory to find damage
        // again.
        g_mem.Reset();
        BackupRecordDesc pair[2];
        MakePair(pair, 0x100, 0x200, 36, true, true, "KWFD");
        Store(pair[1], BackupRecordBytes(36, 4));
        std::vector<uint8_t> damaged = Stored(pair[1]);
        damaged[30] ^= 0x80;
        std::copy(damaged.begin(), damaged.end(), g_mem.bytes.begin() + 0x100);
        std::vector<uint8_t> buf(36);
        // A value the call would not produce here, so the 0 expected below proves that the
        // argument was written.
        int repair = 99;
        int r = repairing ? amBackupRecordReadRepair(pair, buf.data(), &repair)
                          : amBackupRecordRead(pair, buf.data(), &repair);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(repair, 0);
        EXPECT_EQ(buf, Stored(pair[1]));
        EXPECT_EQ(Stored(pair[0]), Stored(pair[1]));
        // Reads the primary without its mirror, showing that the repaired copy is valid by itself.
        EXPECT_EQ(amBackupRecordReadOne(&pair[0], buf.data()), 0);
    }
}

TEST_F(AmBackupTest, ForeignIdentificationIsFinalOnlyForThePlainRead) {
    BackupRecordDesc pair[2], foreign[2];
    MakePair(pair, 0x100, 0x200, 36, true, true, "KWFD");
    MakePair(foreign, 0x100, 0x200, 36, true, true, "OTHER");
    Store(foreign[0], BackupRecordBytes(36, 5));
    Store(pair[1], BackupRecordBytes(36, 6));
    std::vector<uint8_t> buf(36);
    // The primary here is intact, with a correct CRC, but carries another identification. The
    // plain read must run first, because the repairing read overwrites that record.
    EXPECT_EQ(amBackupRecordRead(pair, buf.data()), AM_BACKUP_ERR_ID);
    EXPECT_EQ(g_mem.reads, std::vector<uint32_t>{0x100});
    EXPECT_TRUE(g_mem.writes.empty());
    EXPECT_EQ(amBackupRecordReadRepair(pair, buf.data()), 0);
    EXPECT_EQ(buf, Stored(pair[1]));
    EXPECT_EQ(Stored(pair[0]), Stored(pair[1]));
}

TEST_F(AmBackupTest, DamagedIdentificationIsNotTakenForAForeignRecord) {
    // Damage that hits the identification text also breaks the CRC: the plain
    // read then takes the mirror instead of reporting a foreign record.
    BackupRecordDesc pair[2];
    MakePair(pair, 0x100, 0x200, 36, true, true, "KWFD");
    Store(pair[0], BackupRecordBytes(36, 7));
    Store(pair[1], BackupRecordBytes(36, 7));
    // Turns the W (0x57) into S (0x53). The stored CRC covers this byte and no longer fits.
    g_mem.bytes[0x100 + 5] ^= 0x04;
    std::vector<uint8_t> buf(36);
    EXPECT_EQ(amBackupRecordCheckValid(&pair[0], g_mem.bytes.data() + 0x100), AM_BACKUP_ERR_ID);
    EXPECT_EQ(amBackupRecordRead(pair, buf.data()), 0);
    EXPECT_EQ(buf, Stored(pair[1]));
    EXPECT_EQ(Stored(pair[0]), Stored(pair[1]));
}

TEST_F(AmBackupTest, DeviceFailuresOfThePrimary) {
    // The mirror is good in each case, so a failing result means that it was not consulted. Only
    // the SRAM failure code lets the read go on to it.
    struct Case {
        int code;
        int expect;
        bool mirrorRead;
    } cases[] = {{-4, -4, false}, {-1, -1, false}, {-9, -9, false}, {AM_BACKUP_ERR_SRAM, 0, true}};
    for (const Case& c : cases) {
        g_mem.Reset();
        BackupRecordDesc pair[2];
        MakePair(pair, 0x100, 0x200, 32, true, false);
        Store(pair[1], BackupRecordBytes(32, 8));
        g_mem.readFailAddress = 0x100;
        g_mem.readFailCode = c.code;
        std::vector<uint8_t> buf(32);
        EXPECT_EQ(amBackupRecordReadRepair(pair, buf.data()), c.expect) << c.code;
        // The log includes the failed attempt at the primary: 1 means the read stopped there, 2
        // that the mirror followed.
        EXPECT_EQ(g_mem.reads.size(), c.mirrorRead ? 2u : 1u) << c.code;
    }
}

TEST_F(AmBackupTest, BothCopiesBadGivesTheMirrorsCode) {
    BackupRecordDesc pair[2];
    MakePair(pair, 0x100, 0x200, 32, true, false);
    std::vector<uint8_t> buf(32);
    g_mem.bytes[0x100] = 1;
    EXPECT_EQ(amBackupRecordRead(pair, buf.data()), AM_BACKUP_ERR_CRC);
    // The copies now fail differently, the primary by its CRC and the mirror with -4, so the
    // result shows whose code is passed on.
    g_mem.readFailAddress = 0x200;
    g_mem.readFailCode = -4;
    EXPECT_EQ(amBackupRecordReadRepair(pair, buf.data()), -4);
    EXPECT_TRUE(g_mem.writes.empty());
}

TEST_F(AmBackupTest, FailedRepairStillAnswersTheGoodMirror) {
    BackupRecordDesc pair[2];
    MakePair(pair, 0x100, 0x200, 36, true, true, "KWFD");
    Store(pair[1], BackupRecordBytes(36, 9));
    g_mem.bytes[0x100 + 20] ^= 0xFF;
    std::vector<uint8_t> primaryBefore = Stored(pair[0]), mirrorBefore = Stored(pair[1]);
    g_mem.writeFailAddress = 0x100;
    g_mem.writeFailCode = -5;
    DebugCapture capture(2);
    // Memory is not reset between passes: the refused repair leaves the primary bad for the next
    // one.
    for (bool repairing : {false, true}) {
        capture.Clear();
        std::vector<uint8_t> buf(36);
        int repair = 0;
        int r = repairing ? amBackupRecordReadRepair(pair, buf.data(), &repair)
                          : amBackupRecordRead(pair, buf.data(), &repair);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(repair, -5);
        EXPECT_EQ(buf, Stored(pair[1]));
        EXPECT_TRUE(capture.Contains("primary repair failed. (adr=00000100 code=-5)"));
        // Without the out-argument the read still succeeds.
        EXPECT_EQ(repairing ? amBackupRecordReadRepair(pair, buf.data())
                            : amBackupRecordRead(pair, buf.data()),
                  0);
    }
    EXPECT_EQ(Stored(pair[0]), primaryBefore);
    EXPECT_EQ(Stored(pair[1]), mirrorBefore);
}

TEST_F(AmBackupTest, WriteGoesToTheMirrorFirst) {
    BackupRecordDesc pair[2];
    MakePair(pair, 0x100, 0x200, 36, true, true, "KWFD");
    std::vector<uint8_t> r = BackupRecordBytes(36, 10);
    ASSERT_EQ(amBackupRecordWrite(r.data(), pair), 0);
    // With the mirror written first, the old primary stays whole until the new mirror is complete,
    // so an interrupted write leaves one valid copy.
    EXPECT_EQ(g_mem.writes, (std::vector<uint32_t>{0x200, 0x100}));
    EXPECT_EQ(amBackupRecordCheckValid(&pair[0], r.data()), 0);  // the buffer was made
    EXPECT_EQ(Stored(pair[0]), r);
    EXPECT_EQ(Stored(pair[1]), r);
}

TEST_F(AmBackupTest, FailedMirrorWriteLeavesThePrimaryUntouched) {
    // The SRAM code is included because it lets a read move on to the other copy; a write must
    // stop on it like on any other failure.
    for (int code : {-5, -1, int(AM_BACKUP_ERR_SRAM)}) {
        g_mem.Reset();
        BackupRecordDesc pair[2];
        MakePair(pair, 0x100, 0x200, 36, true, true, "KWFD");
        Store(pair[0], BackupRecordBytes(36, 11));
        std::vector<uint8_t> before = Stored(pair[0]);
        g_mem.writeFailAddress = 0x200;
        g_mem.writeFailCode = code;
        std::vector<uint8_t> r = BackupRecordBytes(36, 12);
        EXPECT_EQ(amBackupRecordWrite(r.data(), pair), code);
        EXPECT_EQ(g_mem.writes, std::vector<uint32_t>{0x200});
        EXPECT_EQ(Stored(pair[0]), before);
    }
}

TEST(AmBackupTable, SystemRecordsAndTheirPlaces) {
    // Rows follow the AM_SYSREC_ index. EEPROM mirrors lie 0x200 above their primaries, the SRAM
    // mirror 0x80. The EEPROM primaries do not overlap: 0x140 + 48 is 0x170, where the next one
    // starts.
    struct Entry {
        const BackupDevice* device;
        uint32_t primary, mirror, size;
    } expect[AM_SYSREC_COUNT] = {
        {&AmBackupEepromDevice, 0x170, 0x370, 16}, {&AmBackupEepromDevice, 0x140, 0x340, 48},
        {&AmBackupEepromDevice, 0x100, 0x300, 64}, {&AmBackupEepromDevice, 0x0D0, 0x2D0, 32},
        {&AmBackupEepromDevice, 0x0B0, 0x2B0, 32}, {&AmBackupEepromDevice, 0x0A0, 0x2A0, 16},
        {&AmBackupSramDevice, 0x4000, 0x4080, 96}, {&AmBackupEepromDevice, 0x000, 0x200, 32},
    };
    for (int i = 0; i < AM_SYSREC_COUNT; ++i) {
        for (int k = 0; k < 2; ++k) {
            const BackupRecordDesc& d = AmSystemRecordTable[i][k];
            EXPECT_EQ(d.device, expect[i].device) << i;
            EXPECT_EQ(d.address, k == 0 ? expect[i].primary : expect[i].mirror) << i;
            EXPECT_EQ(d.size, expect[i].size) << i;
            // With a CRC and no identification, the header of a system record is four bytes long.
            EXPECT_EQ(d.crc, 1);
            EXPECT_EQ(d.id, 0);
            EXPECT_EQ(d.idText[0], '\0');
        }
    }
    EXPECT_EQ(AmBackupSramDevice.size, 0x40000u);
    EXPECT_EQ(AmBackupSramDevice.alignment, 4u);
    EXPECT_EQ(AmBackupSramDevice.copy, nullptr);
    EXPECT_EQ(AmBackupEepromDevice.size, 0x2000u);
    EXPECT_EQ(AmBackupEepromDevice.alignment, 1u);
    EXPECT_NE(AmBackupEepromDevice.copy, nullptr);
}
