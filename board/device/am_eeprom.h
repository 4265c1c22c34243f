// The board's 8 KB serial EEPROM (M24Cxx kind, two-byte addressing) at bus
// address 0x57 on "/dev/i2c/0", through SMBus transfers of the i2c-dev
// interface (amEeprom).
//
// Error codes: -1 argument or open failure, -2 start failure, -3 address could
// not be set, -4 read failure, -5 write failure, -6 transfer request failure.
#pragma once

#include <cstdint>

constexpr int AM_EEPROM_BUS_ADDRESS = 0x57;
constexpr uint32_t AM_EEPROM_PAGE_SIZE = 16;
// Busy device: transfers are retried at once for this long, then tried once more.
constexpr int64_t AM_EEPROM_RETRY_USEC = 10000;

// Verbosity of the module (0 at start): messages appear at 1 or more.
extern int32_t amEepromDebugLevel;

struct AmEepromState {
    int32_t started;
    int32_t fd;           // -1 while closed
    unsigned long funcs;  // adapter function bits
    int32_t i2cSleep;     // microseconds of rest after every successful write
    int32_t enableFlush;  // buffer flush request before every byte read
    int32_t enablePageWrite;
};

// Opens the bus, checks the adapter's functions and selects the device.
// 0; -1 when the open fails; -2 when a query fails or a function is missing.
int amEepromInit();
// Closes the bus and clears the state; 0.
int amEepromExit();
// "i2csleep", "enableflush" or "enablepagewrite" (exact texts) := value; 0.
// Any other keyword: a message (always) and -1.
int amEepromSetWorkaround(const char* keyword, int32_t value);
// 0; -1 null destination; -3 address not set; -4 read failure.
int amEepromRead(uint32_t address, void* destination, uint32_t count);
// 0; -1 null source; -3 or -5 from the writes.
int amEepromWrite(const void* source, uint32_t address, uint32_t count);
// Copies in chunks of at most 256 bytes; the first error ends it.
int amEepromCopy(uint32_t sourceAddress, uint32_t destinationAddress, uint32_t count);
const AmEepromState* amEepromGetState();

// ---- Device access of the M24Cxx -------------------------------------------
int amEepromM24CxxSetCurrentAddress(int fd, uint32_t address);           // 0 or -3
int amEepromM24CxxReadCurrentAddress(int fd, uint8_t* value);            // 0 or -4
int amEepromM24CxxReadRandom(int fd, uint32_t address, uint8_t* value);  // 0, -1, -3, -4
int amEepromM24CxxWriteByte(int fd, uint32_t address, uint8_t value);    // 0 or -5
int amEepromM24CxxWriteBytes(int fd, uint32_t address, const uint8_t* data, uint32_t count);
int amEepromM24CxxWritePage(int fd, uint32_t address, const uint8_t* data, uint32_t count);
// Splits at 16-byte page boundaries, one page write per piece.
int amEepromM24CxxWritePages(int fd, uint32_t address, const uint8_t* data, uint32_t count);
