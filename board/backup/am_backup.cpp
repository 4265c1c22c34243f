/*
 * Keeps fixed-size records on a backup device, reached through the read, write and copy callbacks
 * of its BackupDevice. A record may begin with a CRC and an identification text; writing stamps
 * these into the caller's buffer before the device is called, and reading checks them after the
 * data has arrived. Paired records are written second copy first and read primary first, with a
 * good second copy used to restore a bad primary. The record checks share one CRC table held in
 * g_state. Functions return 0 on success and otherwise an error code or the device's own result.
 */
#include "board/backup/am_backup.h"

#include <cctype>
#include <cstring>

#include "board/device/am_misc.h"
#include "framework/core/debug.h"

// Level 1 reports failed checks and invalid ranges; level 2 adds the record description and
// matching identifications. The level does not alter any result.
int32_t amBackupDebugLevel = 0;

namespace {

struct BackupState {
    int32_t started;
    bool tableReady;
    uint32_t crcTable[256];
} g_state;

// Builds the table on first use, so the record functions also work before amBackupInit and after
// amBackupExit has cleared it.
const uint32_t* CrcTable() {
    if (!g_state.tableReady) {
        amMiscCrc32Table(g_state.crcTable);
        g_state.tableReady = true;
    }
    return g_state.crcTable;
}

// The sum is taken in 64 bits because a 32-bit one could wrap: address 0xFFFFFFF0 plus length 0x20
// would come out as 0x10 and seem to fit. An alignment of 0 counts as 1, and a range may end
// exactly at the device size.
bool RangeValid(const BackupDevice* device, uint32_t address, uint32_t length) {
    uint32_t align = device->alignment != 0 ? device->alignment : 1;
    return uint64_t(address) + length <= device->size && address % align == 0 &&
           length % align == 0 && length <= device->size;
}

// With both fields the header takes 12 bytes, CRC first; without a CRC the identification moves to
// offset 0.
uint32_t HeaderSize(const BackupRecordDesc* desc) {
    return (desc->crc ? 4u : 0u) + (desc->id ? 8u : 0u);
}

// The size test also protects Crc, whose size - 4 would wrap for a record shorter than its CRC
// field.
bool DescUsable(const BackupRecordDesc* desc) {
    return desc != nullptr && desc->device != nullptr && desc->size >= HeaderSize(desc);
}

// Covers everything behind the CRC field, identification included: bytes 4 to 63 of a 64-byte
// record. Call it only for descriptions with crc set.
uint32_t Crc(const BackupRecordDesc* desc, const uint8_t* record) {
    return amMiscCrc32(CrcTable(), desc->size - 4, record + 4, 0xFFFFFFFFu);
}

// At most 7 characters of an 8-byte text, non-printable ones as '?'.
const char* ShowText(char (&out)[8], const char* text) {
    // Stopping at 7 leaves room for the terminator and also copes with an 8-character text that
    // has none; such a text is shown without its last character.
    int i = 0;
    for (; i < 7 && text[i] != '\0'; ++i) {
        out[i] = std::isprint(static_cast<unsigned char>(text[i])) ? text[i] : '?';
    }
    out[i] = '\0';
    return out;
}

// The check, also telling whether the CRC held (true when not checked).
int CheckValid(const BackupRecordDesc* desc, const uint8_t* record, bool* crcIntact) {
    *crcIntact = true;
    if (!DescUsable(desc) || record == nullptr) return AM_BACKUP_ERR_ARGUMENT;
    char shown[8], shownStored[8];
    if (amBackupDebugLevel >= 2) {
        PlPrintf("  Record = { StartAdr=%08X, Size=%X, bCrc=%c, UniqId=%s }\n", desc->address,
                 desc->size, desc->crc ? 'y' : 'n',
                 desc->id ? ShowText(shown, desc->idText) : "(none)");
    }
    int result = 0;
    if (desc->crc) {
        uint32_t computed = Crc(desc, record);
        // Assembled low byte first whatever the host's byte order: 78 56 34 12 reads as
        // 0x12345678.
        uint32_t stored = uint32_t(record[0]) | uint32_t(record[1]) << 8 |
                          uint32_t(record[2]) << 16 | uint32_t(record[3]) << 24;
        if (computed != stored) {
            if (amBackupDebugLevel >= 1) {
                PlPrintf("amBackupRecordCheckValid: crc error. NewCrc=%08X OldCrc=%08X\n", computed,
                         stored);
            }
            *crcIntact = false;
            result = AM_BACKUP_ERR_CRC;
        }
    }
    if (desc->id) {
        const char* stored = reinterpret_cast<const char*>(record + (desc->crc ? 4 : 0));
        // Compares at most 8 characters and stops at a terminator, so an identification may fill
        // the whole field without one.
        if (std::strncmp(desc->idText, stored, 8) != 0) {
            if (amBackupDebugLevel >= 1) {
                PlPrintf("amBackupRecordCheckValid: id error. NewId=%s OldId=%s\n",
                         ShowText(shown, desc->idText), ShowText(shownStored, stored));
            }
            // Replaces an earlier CRC error, which is why crcIntact reports the CRC separately:
            // ReadWithFallback needs to tell a foreign record from a damaged one.
            result = AM_BACKUP_ERR_ID;
        } else if (amBackupDebugLevel >= 2) {
            PlPrintf("  NewId=%s OldId=%s\n", ShowText(shown, desc->idText),
                     ShowText(shownStored, stored));
        }
    }
    return result;
}

// The buffer must hold desc->size bytes. It keeps the data read even when the check then fails.
int ReadOne(const BackupRecordDesc* desc, void* buffer, bool* crcIntact) {
    *crcIntact = true;
    if (!DescUsable(desc) || buffer == nullptr) return AM_BACKUP_ERR_ARGUMENT;
    int r = amBackupRead(desc->device, desc->address, buffer, desc->size);
    if (r != 0) return r;
    return CheckValid(desc, static_cast<const uint8_t*>(buffer), crcIntact);
}

// Both ends are included: -9 counts as a device failure, -10 does not. Such a code ends
// ReadWithFallback without trying the second copy.
bool IsDeviceFailure(int code) { return code <= -1 && code >= -9; }

int ReadWithFallback(const char* name, const BackupRecordDesc* pair, void* buffer, bool pastIdError,
                     int* repairResult) {
    // Cleared before anything can return, so 0 means either that the repair worked or that none
    // was attempted.
    if (repairResult != nullptr) *repairResult = 0;
    if (pair == nullptr) return AM_BACKUP_ERR_ARGUMENT;
    bool crcIntact;
    int r = ReadOne(&pair[0], buffer, &crcIntact);
    if (r == 0 || IsDeviceFailure(r)) return r;
    // A primary that is intact but carries another identification belongs to
    // someone else; a damaged one is only a damaged copy of ours.
    if (r == AM_BACKUP_ERR_ID && crcIntact && !pastIdError) return r;
    // Overwrites whatever the primary left in the buffer; if this copy fails too, its code is the
    // one returned.
    r = ReadOne(&pair[1], buffer, &crcIntact);
    if (r != 0) return r;
    // Stamps the buffer again from the primary's description before writing it. A failed repair is
    // logged and passed out through repairResult, but the read still succeeds because the buffer
    // holds a valid record.
    int repair = amBackupRecordWriteOne(buffer, &pair[0]);
    if (repair != 0) {
        PlErrorPrintf("%s: primary repair failed. (adr=%08X code=%d)", name, pair[0].address,
                      repair);
        if (repairResult != nullptr) *repairResult = repair;
    }
    return 0;
}

}  // namespace

int amBackupInit() {
    std::memset(&g_state, 0, sizeof g_state);
    CrcTable();
    g_state.started = 1;
    return 0;
}

int amBackupExit() {
    std::memset(&g_state, 0, sizeof g_state);
    return 0;
}

int amBackupRead(const BackupDevice* device, uint32_t address, void* destination, uint32_t length) {
    if (device == nullptr || destination == nullptr) return AM_BACKUP_ERR_ARGUMENT;
    if (!RangeValid(device, address, length)) {
        if (amBackupDebugLevel >= 1) PlPrintf("amBackupRead: invalid address.\n");
        return AM_BACKUP_ERR_RANGE;
    }
    // Tested after the range, so a bad range is reported as such even on a device without a read
    // callback.
    if (device->read == nullptr) return AM_BACKUP_ERR_NO_OPERATION;
    return device->read(address, destination, length);
}

int amBackupWrite(const BackupDevice* device, const void* source, uint32_t address,
                  uint32_t length) {
    if (device == nullptr || source == nullptr) return AM_BACKUP_ERR_ARGUMENT;
    if (!RangeValid(device, address, length)) {
        if (amBackupDebugLevel >= 1) PlPrintf("amBackupWrite: invalid address.\n");
        return AM_BACKUP_ERR_RANGE;
    }
    if (device->write == nullptr) return AM_BACKUP_ERR_NO_OPERATION;
    return device->write(source, address, length);
}

int amBackupCopy(const BackupDevice* device, uint32_t sourceAddress, uint32_t destinationAddress,
                 uint32_t length) {
    if (device == nullptr) return AM_BACKUP_ERR_ARGUMENT;
    if (!RangeValid(device, sourceAddress, length) ||
        !RangeValid(device, destinationAddress, length)) {
        if (amBackupDebugLevel >= 1) PlPrintf("amBackupCopy: invalid address.\n");
        return AM_BACKUP_ERR_RANGE;
    }
    if (device->copy == nullptr) return AM_BACKUP_ERR_NO_OPERATION;
    return device->copy(sourceAddress, destinationAddress, length);
}

// Device and length come from the destination, and the source supplies only its address, so both
// descriptions must refer to the same device. The bytes are copied as they are, with no CRC or
// identification check.
int amBackupRecordCopy(const BackupRecordDesc* source, const BackupRecordDesc* destination) {
    if (source == nullptr || destination == nullptr) return AM_BACKUP_ERR_ARGUMENT;
    return amBackupCopy(destination->device, source->address, destination->address,
                        destination->size);
}

int amBackupRecordMake(const BackupRecordDesc* desc, void* buffer) {
    if (!DescUsable(desc) || buffer == nullptr) return AM_BACKUP_ERR_ARGUMENT;
    uint8_t* record = static_cast<uint8_t*>(buffer);
    if (desc->id) {
        char* text = reinterpret_cast<char*>(record + (desc->crc ? 4 : 0));
        // Clears the whole field first, so a short text such as "AB" is followed by six zeros and
        // old buffer contents do not enter the CRC.
        std::memset(text, 0, 8);
        std::memcpy(text, desc->idText, strnlen(desc->idText, 8));
    }
    // Must come after the identification is in place, because the CRC covers it.
    if (desc->crc) {
        uint32_t crc = Crc(desc, record);
        for (int i = 0; i < 4; ++i) record[i] = uint8_t(crc >> (8 * i));
    }
    return 0;
}

int amBackupRecordCheckValid(const BackupRecordDesc* desc, const void* buffer) {
    bool crcIntact;
    return CheckValid(desc, static_cast<const uint8_t*>(buffer), &crcIntact);
}

int amBackupRecordReadOne(const BackupRecordDesc* desc, void* buffer) {
    bool crcIntact;
    return ReadOne(desc, buffer, &crcIntact);
}

// The buffer is not const: its header fields are overwritten before the write, so the caller's
// data must start behind them.
int amBackupRecordWriteOne(void* buffer, const BackupRecordDesc* desc) {
    int r = amBackupRecordMake(desc, buffer);
    if (r != 0) return r;
    return amBackupWrite(desc->device, buffer, desc->address, desc->size);
}

int amBackupRecordRead(const BackupRecordDesc* pair, void* buffer, int* repairResult) {
    // With false, an intact primary carrying another identification is left alone and
    // AM_BACKUP_ERR_ID is returned.
    return ReadWithFallback("amBackupRecordRead", pair, buffer, false, repairResult);
}

int amBackupRecordReadRepair(const BackupRecordDesc* pair, void* buffer, int* repairResult) {
    // With true, even an intact primary with another identification gives way to a valid second
    // copy and is overwritten by it.
    return ReadWithFallback("amBackupRecordReadRepair", pair, buffer, true, repairResult);
}

int amBackupRecordWrite(void* buffer, const BackupRecordDesc* pair) {
    if (pair == nullptr) return AM_BACKUP_ERR_ARGUMENT;
    // The second copy goes first, so one good record survives an interruption: until it is
    // complete the old primary still stands, and afterwards a torn primary can be restored from
    // it. If this write fails, the primary is not touched.
    int r = amBackupRecordWriteOne(buffer, &pair[1]);
    if (r != 0) return r;
    return amBackupRecordWriteOne(buffer, &pair[0]);
}
