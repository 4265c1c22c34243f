// The first I2C bus ("/dev/i2c/0") as the Linux i2c-dev interface presents
// it, with the board's 8 KB serial EEPROM (M24Cxx kind, two-byte addressing)
// at bus address 0x57.
//
// This host has no such bus. An EEPROM image file stands in:
// PlatformMapPath("/dev/i2c/0") (<state>/dev/i2c_0), exactly 8192 bytes,
// created filled with 0xFF (an erased chip) when missing or empty. A file of
// any other size is refused (open fails with EINVAL) and left as it is; a
// symbolic link or a file that cannot be opened is reported (once) and
// refused.
// The handle is the image file's descriptor.
//
// Requests, as i2c-dev's ioctl takes them:
//   I2C_FUNCS  (arg: unsigned long*)  byte read, byte-data write, word-data
//              write, I2C block read and write
//   I2C_SLAVE  (arg: the address)     transfers reach a device only at 0x57;
//                                     others fail with ENXIO
//   I2C_SMBUS  (arg: i2c_smbus_ioctl_data*), the transfers of the M24Cxx:
//     write byte data  command = address high byte, value = low byte: sets the
//                      current address
//     read byte        the byte at the current address, which then advances
//     write word data  command = high byte, word = (value << 8) | low byte:
//                      writes one byte
//     write I2C block  (size 6 or 8) block[0] = count, block[1] = low byte,
//                      block[2...] = data: a page write; like the chip's page
//                      buffer the bytes roll over within their 16-byte page
//     read I2C block   block[0] bytes (at most 32) from the current address
//   BLKFLSBUF  nothing to flush; 0
// Addresses wrap at 8 KB. Every write has reached the file (pwrite and
// fdatasync) when the request returns 0.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t PLATFORM_EEPROM_SIZE = 0x2000;
constexpr uint32_t PLATFORM_EEPROM_PAGE = 16;
constexpr int PLATFORM_EEPROM_BUS_ADDRESS = 0x57;

// Opens "/dev/i2c/0"; a descriptor (0 is a valid one) or -1 with errno set.
int PlatformI2cOpen(const char* path);
int PlatformI2cClose(int fd);
// 0 (I2C_SLAVE, I2C_SMBUS, BLKFLSBUF) or -1 with errno set.
int PlatformI2cIoctl(int fd, unsigned long request, uintptr_t arg);

// ---- For tests ---------------------------------------------------------------
// After the next `after` transfers, count transfers fail with EIO (a negative
// count: every transfer until the next call).
void PlatformI2cFailTransfers(int count, int after = 0);
// Writes that reached the EEPROM since the last call, in order (the first
// 4096 of them).
struct PlatformI2cWrite {
    uint16_t address;
    uint16_t length;
    bool page;  // page write (else single-byte write)
};
std::vector<PlatformI2cWrite> PlatformI2cTakeWrites();
