// The two backup devices: the SRAM behind the base board and the I2C EEPROM.
#include <cstring>

#include "board/backup/am_backup.h"
#include "board/baseboard/base_board.h"
#include "board/device/am_eeprom.h"

namespace {

// The base board copies only between 4-byte aligned host and SRAM addresses;
// a host buffer that is not aligned goes through an aligned bounce buffer.
constexpr uint32_t kBounce = 512;

int SramRead(uint32_t address, void* destination, uint32_t length) {
    if (reinterpret_cast<uintptr_t>(destination) % 4 == 0) {
        return bcSramCopyFrom(destination, address, length) == int32_t(length) ? 0
                                                                               : AM_BACKUP_ERR_SRAM;
    }
    alignas(4) uint8_t bounce[kBounce];
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (uint32_t done = 0; done < length;) {
        uint32_t n = length - done < kBounce ? length - done : kBounce;
        if (bcSramCopyFrom(bounce, address + done, n) != int32_t(n)) return AM_BACKUP_ERR_SRAM;
        std::memcpy(out + done, bounce, n);
        done += n;
    }
    return 0;
}

int SramWrite(const void* source, uint32_t address, uint32_t length) {
    if (reinterpret_cast<uintptr_t>(source) % 4 == 0) {
        return bcSramCopyTo(address, source, length) == int32_t(length) ? 0 : AM_BACKUP_ERR_SRAM;
    }
    alignas(4) uint8_t bounce[kBounce];
    const uint8_t* in = static_cast<const uint8_t*>(source);
    for (uint32_t done = 0; done < length;) {
        uint32_t n = length - done < kBounce ? length - done : kBounce;
        std::memcpy(bounce, in + done, n);
        if (bcSramCopyTo(address + done, bounce, n) != int32_t(n)) return AM_BACKUP_ERR_SRAM;
        done += n;
    }
    return 0;
}

}  // namespace

const BackupDevice AmBackupSramDevice = {0x40000, 4, SramRead, SramWrite, nullptr};
const BackupDevice AmBackupEepromDevice = {0x2000, 1, amEepromRead, amEepromWrite, amEepromCopy};
