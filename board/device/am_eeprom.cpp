/*
 * Reads, writes and copies ranges of the board's serial EEPROM through one bus descriptor held in
 * a module-wide state. amEepromInit has to succeed first: it opens the bus, checks the adapter and
 * selects the device, and the transfers then pass the stored descriptor to the amEepromM24Cxx
 * functions. The workaround settings sit in the same state, so a new start or an exit resets them.
 */
#include "board/device/am_eeprom.h"

#include <linux/fs.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>

#include <cstring>

#include "framework/core/debug.h"
#include "platform/i2c_bus.h"

int32_t amEepromDebugLevel = 0;

namespace {

AmEepromState g_eeprom = {0, -1, 0, 0, 0, 0};

// Adapter functions the transfers rely on: byte read, byte-data write, word-data write and I2C
// block write. Start is refused when one of the four bits is absent.
constexpr unsigned long kRequiredFuncs = 0x20000 | 0x100000 | 0x400000 | 0x8000000;
constexpr unsigned long kBlockReadFunc = 0x4000000;

void ClearState() { g_eeprom = AmEepromState{0, -1, 0, 0, 0, 0}; }

}  // namespace

int amEepromInit() {
    // A repeated start gives back the old descriptor before ClearState would lose it.
    if (g_eeprom.fd >= 0) PlatformI2cClose(g_eeprom.fd);
    ClearState();
    int fd = PlatformI2cOpen("/dev/i2c/0");
    if (fd < 0) return -1;  // descriptor 0 is a valid one
    unsigned long funcs = 0;
    if (PlatformI2cIoctl(fd, I2C_FUNCS, reinterpret_cast<uintptr_t>(&funcs)) < 0 ||
        (funcs & kRequiredFuncs) != kRequiredFuncs ||
        PlatformI2cIoctl(fd, I2C_SLAVE, AM_EEPROM_BUS_ADDRESS) < 0) {
        PlatformI2cClose(fd);
        return -2;
    }
    // The state is filled only after every check has passed, so a failed start leaves it cleared
    // with fd at -1.
    g_eeprom.started = 1;
    g_eeprom.fd = fd;
    g_eeprom.funcs = funcs;
    g_eeprom.i2cSleep = 0;
    g_eeprom.enableFlush = 1;
    g_eeprom.enablePageWrite = (funcs & kBlockReadFunc) != 0 ? 1 : 0;
    return 0;
}

int amEepromExit() {
    if (g_eeprom.fd >= 0) PlatformI2cClose(g_eeprom.fd);
    ClearState();
    return 0;
}

int amEepromSetWorkaround(const char* keyword, int32_t value) {
    if (keyword != nullptr && std::strcmp(keyword, "i2csleep") == 0) {
        g_eeprom.i2cSleep = value;
    } else if (keyword != nullptr && std::strcmp(keyword, "enableflush") == 0) {
        g_eeprom.enableFlush = value;
    } else if (keyword != nullptr && std::strcmp(keyword, "enablepagewrite") == 0) {
        g_eeprom.enablePageWrite = value;
    } else {
        PlPrintf("amEepromSetWorkaround: Invalid workaround keyword, %s.\n",
                 keyword != nullptr ? keyword : "(null)");
        return -1;
    }
    return 0;
}

int amEepromRead(uint32_t address, void* destination, uint32_t count) {
    if (destination == nullptr) return -1;
    if (count == 0) return 0;
    int fd = g_eeprom.fd;
    // The address is set once; each byte read then takes the device's current address, which the
    // EEPROM itself advances. After an error at byte i the bytes before it are already in the
    // destination.
    if (amEepromM24CxxSetCurrentAddress(fd, address) != 0) {
        if (amEepromDebugLevel >= 1) PlPrintf("amEepromRead: seek error. (adr=%04X)\n", address);
        return -3;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (uint32_t i = 0; i < count; ++i) {
        if (g_eeprom.enableFlush) PlatformI2cIoctl(fd, BLKFLSBUF, 0);
        if (amEepromM24CxxReadCurrentAddress(fd, &out[i]) != 0) {
            if (amEepromDebugLevel >= 1)
                PlPrintf("amEepromRead: read error. (adr=%04X)\n", address + i);
            return -4;
        }
    }
    return 0;
}

int amEepromWrite(const void* source, uint32_t address, uint32_t count) {
    if (source == nullptr) return -1;
    const uint8_t* data = static_cast<const uint8_t*>(source);
    if (g_eeprom.enablePageWrite) return amEepromM24CxxWritePages(g_eeprom.fd, address, data, count);
    return amEepromM24CxxWriteBytes(g_eeprom.fd, address, data, count);
}

int amEepromCopy(uint32_t sourceAddress, uint32_t destinationAddress, uint32_t count) {
    uint8_t chunk[256];
    while (count > 0) {
        // A count of 600 goes as 256, 256 and 88 bytes. Chunks before a failing one stay written.
        uint32_t n = count < sizeof chunk ? count : uint32_t(sizeof chunk);
        int r = amEepromRead(sourceAddress, chunk, n);
        if (r == 0) r = amEepromWrite(chunk, destinationAddress, n);
        if (r != 0) return r;
        sourceAddress += n;
        destinationAddress += n;
        count -= n;
    }
    return 0;
}

const AmEepromState* amEepromGetState() { return &g_eeprom; }
