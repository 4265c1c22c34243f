// Device access of the M24Cxx through SMBus transfers: the 16-bit EEPROM
// address goes out as the command byte (high part) followed by the low part.
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <time.h>

#include <cerrno>
#include <cstring>

#include "board/device/am_eeprom.h"
#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "platform/i2c_bus.h"

namespace {

// One SMBus transfer; 0, or -6 when the request fails.
int Access(int fd, uint8_t readWrite, uint8_t command, uint32_t size, i2c_smbus_data* data) {
    i2c_smbus_ioctl_data t;
    t.read_write = readWrite;
    t.command = command;
    t.size = size;
    t.data = data;
    return PlatformI2cIoctl(fd, I2C_SMBUS, reinterpret_cast<uintptr_t>(&t)) < 0 ? -6 : 0;
}

int WriteByteData(int fd, uint8_t command, uint8_t value) {
    i2c_smbus_data d;
    d.byte = value;
    return Access(fd, I2C_SMBUS_WRITE, command, I2C_SMBUS_BYTE_DATA, &d);
}

int ReadByte(int fd, uint8_t* value) {
    i2c_smbus_data d;
    int r = Access(fd, I2C_SMBUS_READ, 0, I2C_SMBUS_BYTE, &d);
    if (r == 0) *value = d.byte;
    return r;
}

int WriteWordData(int fd, uint8_t command, uint16_t word) {
    i2c_smbus_data d;
    d.word = word;
    return Access(fd, I2C_SMBUS_WRITE, command, I2C_SMBUS_WORD_DATA, &d);
}

// I2C block write (size code 6), at most 32 data bytes.
int WriteI2cBlock(int fd, uint8_t command, const uint8_t* data, uint32_t count) {
    // The bound keeps the copy inside the union's block array, whose element 0 holds the length
    // and whose data begin at element 1.
    if (count > I2C_SMBUS_BLOCK_MAX) return -6;
    i2c_smbus_data d;
    d.block[0] = uint8_t(count);
    std::memcpy(&d.block[1], data, count);
    return Access(fd, I2C_SMBUS_WRITE, command, I2C_SMBUS_I2C_BLOCK_BROKEN, &d);
}

// Tries at once while the device is busy, for up to 10,000 microseconds, then
// one last time.
template <typename Try>
int Retry(Try attempt) {
    // The attempt runs before the elapsed time is checked, so a transfer that keeps failing is
    // tried at least twice, and the caller gets the result of the last try.
    int64_t first = PlClockNowUsec();
    do {
        if (attempt() == 0) return 0;
    } while (PlClockNowUsec() - first < AM_EEPROM_RETRY_USEC);
    return attempt();
}

void Rest() {
    int32_t usec = amEepromGetState()->i2cSleep;
    if (usec <= 0) return;
    // The nanosecond field must stay below one second, hence the split: 1500000 becomes 1 s and
    // 500000000 ns.
    struct timespec ts = {time_t(usec / 1000000), long(usec % 1000000) * 1000L};
    // An interrupted sleep writes the remaining time back into ts, so the loop sleeps only what is
    // left.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace

// Loads the EEPROM's address counter by a write that ends after the two address bytes, so no cell
// changes: 0x1234 goes out as command 0x12 and value 0x34. The retries wait out a write still in
// progress, during which the device does not acknowledge.
int amEepromM24CxxSetCurrentAddress(int fd, uint32_t address) {
    int r = Retry([&] { return WriteByteData(fd, uint8_t(address >> 8), uint8_t(address)); });
    if (r == 0) return 0;
    if (amEepromDebugLevel >= 1)
        PlPrintf("amEepromM24CxxSetCurrentAddress: error. (adr=%04X)\n", address);
    return -3;
}

// Takes the byte at the device's own counter, which then moves on by one. There is a single try
// here; the waiting is done when the address is set.
int amEepromM24CxxReadCurrentAddress(int fd, uint8_t* value) {
    if (ReadByte(fd, value) == 0) return 0;
    if (amEepromDebugLevel >= 1)
        PlPrintf("amEepromM24CxxReadCurrentAddress: read error 2. (adr=?\?\?)\n");
    return -4;
}

int amEepromM24CxxReadRandom(int fd, uint32_t address, uint8_t* value) {
    if (value == nullptr) return -1;
    int r = amEepromM24CxxSetCurrentAddress(fd, address);
    if (r != 0) return r;
    return amEepromM24CxxReadCurrentAddress(fd, value);
}

int amEepromM24CxxWriteByte(int fd, uint32_t address, uint8_t value) {
    // SMBus sends the low half of a word first, so the low address part sits there: for address
    // 0x1234 and value 0xAB the word is 0xAB34 and the bus carries 0x12, 0x34, 0xAB.
    uint16_t word = uint16_t(value << 8 | (address & 0xFF));
    if (Retry([&] { return WriteWordData(fd, uint8_t(address >> 8), word); }) != 0) {
        if (amEepromDebugLevel >= 1)
            PlPrintf("amEepromM24CxxWriteByte: write error. (adr=%04X)\n", address);
        return -5;
    }
    Rest();
    return 0;
}

int amEepromM24CxxWriteBytes(int fd, uint32_t address, const uint8_t* data, uint32_t count) {
    if (data == nullptr && count > 0) return -1;
    for (uint32_t i = 0; i < count; ++i) {
        int r = amEepromM24CxxWriteByte(fd, address + i, data[i]);
        if (r != 0) {
            if (amEepromDebugLevel >= 1) {
                PlPrintf("amEepromM24CxxWriteBytes: write error. (adr=%04X)\n", address + i);
            }
            return r;
        }
    }
    return 0;
}

// Writes up to 16 bytes in one transfer. The caller must keep them within one page, because the
// EEPROM wraps its address inside a page and would overwrite the page's start.
int amEepromM24CxxWritePage(int fd, uint32_t address, const uint8_t* data, uint32_t count) {
    uint8_t block[1 + AM_EEPROM_PAGE_SIZE];
    if ((data == nullptr && count > 0) || count > AM_EEPROM_PAGE_SIZE) return -1;
    block[0] = uint8_t(address);
    std::memcpy(block + 1, data, count);
    // The low address part leads the block, so a full page makes 17 bytes, within the 32 that
    // WriteI2cBlock accepts.
    if (Retry([&] { return WriteI2cBlock(fd, uint8_t(address >> 8), block, count + 1); }) != 0) {
        if (amEepromDebugLevel >= 1)
            PlPrintf("amEepromM24CxxWritePage: write error. (adr=%04X)\n", address);
        return -5;
    }
    Rest();
    return 0;
}

int amEepromM24CxxWritePages(int fd, uint32_t address, const uint8_t* data, uint32_t count) {
    if (data == nullptr && count > 0) return -1;
    while (count > 0) {
        // Distance to the next page boundary. For address 0x1E and count 20 the pieces are 2 bytes
        // at 0x1E, 16 at 0x20 and 2 at 0x30.
        uint32_t room = AM_EEPROM_PAGE_SIZE - address % AM_EEPROM_PAGE_SIZE;
        uint32_t piece = count < room ? count : room;
        int r = amEepromM24CxxWritePage(fd, address, data, piece);
        if (r != 0) {
            if (amEepromDebugLevel >= 1)
                PlPrintf("amEepromM24CxxWritePages: write error. (adr=%04X)\n", address);
            return r;
        }
        address += piece;
        data += piece;
        count -= piece;
    }
    return 0;
}
