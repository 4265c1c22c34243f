// The board's system record table: eight primary/mirror descriptor pairs, all
// with the CRC and without identification.
#include "board/backup/am_backup.h"

namespace {

constexpr BackupRecordDesc Eeprom(uint32_t address, uint32_t size) {
    return {&AmBackupEepromDevice, address, size, 1, 0, {}};
}

constexpr BackupRecordDesc Sram(uint32_t address, uint32_t size) {
    return {&AmBackupSramDevice, address, size, 1, 0, {}};
}

}  // namespace

const BackupRecordDesc AmSystemRecordTable[AM_SYSREC_COUNT][2] = {
    {Eeprom(0x170, 16), Eeprom(0x370, 16)},  // not used by this system
    {Eeprom(0x140, 48), Eeprom(0x340, 48)},  // storage record
    {Eeprom(0x100, 64), Eeprom(0x300, 64)},  // coin record
    {Eeprom(0x0D0, 32), Eeprom(0x2D0, 32)},  // extended-port network record
    {Eeprom(0x0B0, 32), Eeprom(0x2B0, 32)},  // main-port network record
    {Eeprom(0x0A0, 16), Eeprom(0x2A0, 16)},  // network-type record
    {Sram(0x4000, 96), Sram(0x4080, 96)},    // SRAM credit record
    {Eeprom(0x000, 32), Eeprom(0x200, 32)},  // main-board record
};
