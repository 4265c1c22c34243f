// The SRAM and EEPROM backup devices through the base board and the I2C
// stand-ins.
#include <gtest/gtest.h>

#include <vector>

#include "board/backup/am_backup.h"
#include "board/baseboard/base_board.h"
#include "board/device/am_eeprom.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<uint8_t> Record(uint32_t size, uint8_t seed) {
    std::vector<uint8_t> r(size);
    for (uint32_t i = 0; i < size; ++i) r[i] = uint8_t(seed + i * 3);
    return r;
}

}  // namespace

TEST(AmBackupSram, RecordsTravelThroughTheBaseBoard) {
    ScopedStateDir state;
    ASSERT_EQ(bcLibInit(), 1);
    amBackupInit();
    const BackupRecordDesc* pair = AmSystemRecordTable[AM_SYSREC_CREDIT];
    // A host buffer that is not 4-byte aligned works too.
    std::vector<uint8_t> storage(96 + 4);
    uint8_t* record = storage.data() + 1;
    std::vector<uint8_t> data = Record(96, 1);
    std::copy(data.begin(), data.end(), record);
    ASSERT_EQ(amBackupRecordWrite(record, pair), 0);
    alignas(4) uint8_t primary[96], mirror[96];
    ASSERT_EQ(bcSramCopyFrom(primary, 0x4000, 96), 96);
    ASSERT_EQ(bcSramCopyFrom(mirror, 0x4080, 96), 96);
    EXPECT_TRUE(std::equal(primary, primary + 96, record));
    EXPECT_TRUE(std::equal(mirror, mirror + 96, record));
    // Damage the primary: the read repairs it from the mirror.
    alignas(4) uint8_t junk[4] = {1, 2, 3, 4};
    ASSERT_EQ(bcSramCopyTo(0x4010, junk, 4), 4);
    std::vector<uint8_t> back(96 + 3);
    ASSERT_EQ(amBackupRecordReadRepair(pair, back.data() + 3), 0);
    EXPECT_TRUE(std::equal(back.begin() + 3, back.end(), record));
    ASSERT_EQ(bcSramCopyFrom(primary, 0x4000, 96), 96);
    EXPECT_TRUE(std::equal(primary, primary + 96, record));
    // Without the base board every transfer fails as an SRAM failure.
    bcLibExit();
    EXPECT_EQ(amBackupRecordRead(pair, back.data()), AM_BACKUP_ERR_SRAM);
    EXPECT_EQ(amBackupRecordWrite(record, pair), AM_BACKUP_ERR_SRAM);
    amBackupExit();
}

TEST(AmBackupEeprom, SystemRecordsOnTheChip) {
    ScopedStateDir state;
    ASSERT_EQ(amEepromInit(), 0);
    amBackupInit();
    const BackupRecordDesc* pair = AmSystemRecordTable[AM_SYSREC_COIN];
    std::vector<uint8_t> record = Record(64, 7), back(64);
    ASSERT_EQ(amBackupRecordWrite(record.data(), pair), 0);
    // A primary that was never written (erased chip) next to a good mirror.
    std::vector<uint8_t> erased(64, 0xFF);
    ASSERT_EQ(amEepromWrite(erased.data(), 0x100, 64), 0);
    ASSERT_EQ(amBackupRecordReadRepair(pair, back.data()), 0);
    EXPECT_EQ(back, record);
    ASSERT_EQ(amEepromRead(0x100, back.data(), 64), 0);
    EXPECT_EQ(back, record);
    // The device's copy operation copies a record between places.
    BackupRecordDesc spare = pair[0];
    spare.address = 0x1800;
    ASSERT_EQ(amBackupRecordCopy(&pair[0], &spare), 0);
    ASSERT_EQ(amBackupRecordReadOne(&spare, back.data()), 0);
    EXPECT_EQ(back, record);
    amBackupExit();
    amEepromExit();
}
