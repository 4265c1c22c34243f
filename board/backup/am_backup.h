// Backup records (amBackup): fixed-size records kept twice, at a primary and a
// mirror address, in the board's backup memories (the 256 KB SRAM behind the
// base board, the 8 KB I2C EEPROM), protected by a CRC-32 and optionally an
// 8-byte identification text. Reads fall back to the mirror and repair the
// primary; writes go to the mirror first, so one good copy exists at every
// moment.
//
// Stored format (offsets from the record's address; both copies identical):
//   CRC and id:  CRC-32 (little-endian, over bytes 4 to size - 1), id text at
//                4 (8 bytes, zero-padded), data from 12
//   CRC only:    CRC-32, data from 4
//   id only:     id text, data from 8
//   neither:     data from 0
// The CRC is CRC-32/JAMCRC: reflected, polynomial 0xEDB88320, initial value
// 0xFFFFFFFF, no final inversion.
//
// Results: 0 success; -1 to -9 device failures passed through (EEPROM codes);
// -11 null descriptor, device or buffer (or a descriptor too small for its
// header); -12 SRAM transfer failed; -13 range invalid for the device; -14 CRC
// mismatch; -15 identification mismatch; -16 the device has no such operation.
#pragma once

#include <cstdint>

enum : int {
    AM_BACKUP_ERR_ARGUMENT = -11,
    AM_BACKUP_ERR_SRAM = -12,
    AM_BACKUP_ERR_RANGE = -13,
    AM_BACKUP_ERR_CRC = -14,
    AM_BACKUP_ERR_ID = -15,
    AM_BACKUP_ERR_NO_OPERATION = -16,
};

// Verbosity of the module (0 at start): messages at 1 or more, detail lines at 2.
extern int32_t amBackupDebugLevel;

struct BackupDevice {
    uint32_t size;       // capacity in bytes
    uint32_t alignment;  // addresses and lengths are multiples of it
    int (*read)(uint32_t address, void* destination, uint32_t length);
    int (*write)(const void* source, uint32_t address, uint32_t length);
    int (*copy)(uint32_t sourceAddress, uint32_t destinationAddress, uint32_t length);  // or null
};

// Records are described in pairs: the primary descriptor immediately followed
// by the mirror descriptor, which differs only in its address.
struct BackupRecordDesc {
    const BackupDevice* device;
    uint32_t address;
    uint32_t size;   // the whole stored record
    int32_t crc;     // CRC flag
    int32_t id;      // identification flag
    char idText[8];  // NUL-terminated when shorter
};

// The SRAM through the base board's memory copies (size 0x40000, alignment 4,
// no copy; any failed transfer is -12) and the EEPROM (size 0x2000,
// alignment 1, amEepromRead/Write/Copy).
extern const BackupDevice AmBackupSramDevice;
extern const BackupDevice AmBackupEepromDevice;

// The board's system records (layouts and defaults with the system data).
enum AmSystemRecord : int {
    AM_SYSREC_UNUSED = 0,        // EEPROM 0x170 / 0x370, 16 bytes
    AM_SYSREC_STORAGE = 1,       // EEPROM 0x140 / 0x340, 48 bytes
    AM_SYSREC_COIN = 2,          // EEPROM 0x100 / 0x300, 64 bytes
    AM_SYSREC_EXT_NETWORK = 3,   // EEPROM 0x0D0 / 0x2D0, 32 bytes
    AM_SYSREC_MAIN_NETWORK = 4,  // EEPROM 0x0B0 / 0x2B0, 32 bytes
    AM_SYSREC_NETWORK_TYPE = 5,  // EEPROM 0x0A0 / 0x2A0, 16 bytes
    AM_SYSREC_CREDIT = 6,        // SRAM 0x4000 / 0x4080, 96 bytes
    AM_SYSREC_MAIN_BOARD = 7,    // EEPROM 0x000 / 0x200, 32 bytes
    AM_SYSREC_COUNT = 8,
};
// Each entry a primary and a mirror descriptor; CRC set, no identification.
extern const BackupRecordDesc AmSystemRecordTable[AM_SYSREC_COUNT][2];

// Clears the state, builds the CRC table, started; 0.
int amBackupInit();
// Clears the state; 0.
int amBackupExit();

// Range-checked device access: -11, -13, -16 or the device's result.
int amBackupRead(const BackupDevice* device, uint32_t address, void* destination, uint32_t length);
int amBackupWrite(const BackupDevice* device, const void* source, uint32_t address,
                  uint32_t length);
int amBackupCopy(const BackupDevice* device, uint32_t sourceAddress, uint32_t destinationAddress,
                 uint32_t length);
// amBackupCopy on the destination's device, the destination's size.
int amBackupRecordCopy(const BackupRecordDesc* source, const BackupRecordDesc* destination);

// Fills the identification text and then the CRC into the buffer; 0 or -11.
int amBackupRecordMake(const BackupRecordDesc* desc, void* buffer);
// 0, -14 (CRC) or -15 (identification; replaces a -14), -11 for null arguments.
int amBackupRecordCheckValid(const BackupRecordDesc* desc, const void* buffer);
// Reads one copy (size bytes) into the buffer and checks it.
int amBackupRecordReadOne(const BackupRecordDesc* desc, void* buffer);
// Makes identification and CRC in the buffer and writes one copy.
int amBackupRecordWriteOne(void* buffer, const BackupRecordDesc* desc);

// Reads the pair with fall-back to the mirror. A device failure (-1 to -9) of
// the primary is returned at once. An intact primary (CRC good) stored under
// another identification gives -15 at once from amBackupRecordRead, while
// amBackupRecordReadRepair goes on to the mirror. A good mirror is written
// over the primary and the read succeeds (0) with the mirror's data even when
// that repair write fails: the failure is reported with a message and, when
// repairResult is given, stored there (0 when no repair failed), so a caller
// never replaces a good record with defaults because the repair failed.
int amBackupRecordRead(const BackupRecordDesc* pair, void* buffer, int* repairResult = nullptr);
int amBackupRecordReadRepair(const BackupRecordDesc* pair, void* buffer,
                             int* repairResult = nullptr);
// Makes and writes the mirror, then the primary. When the mirror write fails
// the primary is not touched and the mirror's result is returned; otherwise
// the primary's result. The buffer's CRC and identification are filled in.
int amBackupRecordWrite(void* buffer, const BackupRecordDesc* pair);
