/*
 * Plays a serial EEPROM on top of an image file. PlatformI2cOpen creates or checks the image and
 * registers its descriptor; PlatformI2cIoctl looks the descriptor up, and I2C_SLAVE must have
 * selected the chip before I2C_SMBUS transfers get through Smbus to the image. Each handle keeps
 * its own slave and current address, while the write log and the injected failures are shared by
 * all handles.
 */
#include "platform/i2c_bus.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "platform/atomic_file.h"
#include "platform/image_file.h"
#include "platform/open_report.h"
#include "platform/state_paths.h"

namespace {

// A slave of -1 matches no device, so transfers before I2C_SLAVE fail with ENXIO. The address is
// the next byte to read and stays below PLATFORM_EEPROM_SIZE.
struct Handle {
    long slave = -1;
    uint32_t address = 0;
};

std::map<int, Handle> g_handles;
int g_failCount = 0;
int g_failAfter = 0;
std::vector<PlatformI2cWrite> g_writes;
constexpr size_t kWriteLogLimit = 4096;  // the log is for tests; it never grows past this

void LogWrite(uint32_t at, int length, bool page) {
    if (g_writes.size() < kWriteLogLimit)
        g_writes.push_back({uint16_t(at), uint16_t(length), page});
}

constexpr unsigned long kFuncs = I2C_FUNC_SMBUS_READ_BYTE | I2C_FUNC_SMBUS_WRITE_BYTE_DATA |
                                 I2C_FUNC_SMBUS_WRITE_WORD_DATA | I2C_FUNC_SMBUS_READ_I2C_BLOCK |
                                 I2C_FUNC_SMBUS_WRITE_I2C_BLOCK;

int Fail(int error) {
    errno = error;
    return -1;
}

// A failed open of the image: reported once, then -1 with errno set.
int Reported(const std::string& file, int error) {
    PlatformReportOpenFailure("i2c", file, error);
    return Fail(error);
}

bool PreadAll(int fd, uint8_t* p, size_t n, off_t at) {
    return PlatformPreadAll(fd, p, n, at) == ssize_t(n);
}

int Smbus(int fd, Handle& h, const i2c_smbus_ioctl_data& t) {
    // With count 2 and after 3, three transfers pass, the next two fail and the sixth passes. A
    // negative count is not counted down. This comes before the slave check, so transfers to an
    // absent device are counted too.
    if (g_failAfter > 0) {
        --g_failAfter;
    } else if (g_failCount != 0) {
        if (g_failCount > 0) --g_failCount;
        return Fail(EIO);
    }
    if (h.slave != PLATFORM_EEPROM_BUS_ADDRESS) return Fail(ENXIO);
    i2c_smbus_data* d = t.data;
    uint8_t hi = t.command;
    if (t.read_write == I2C_SMBUS_WRITE && t.size == I2C_SMBUS_BYTE_DATA && d != nullptr) {
        // Command 0x21 with byte 0x10 gives 0x2110, which wraps to 0x0110.
        h.address = (uint32_t(hi) << 8 | d->byte) % PLATFORM_EEPROM_SIZE;
        return 0;
    }
    if (t.read_write == I2C_SMBUS_READ && t.size == I2C_SMBUS_BYTE && d != nullptr) {
        if (!PreadAll(fd, &d->byte, 1, off_t(h.address))) return Fail(EIO);
        // The address moves only after a successful read, so a failed one can be repeated at the
        // same place.
        h.address = (h.address + 1) % PLATFORM_EEPROM_SIZE;
        return 0;
    }
    if (t.read_write == I2C_SMBUS_WRITE && t.size == I2C_SMBUS_WORD_DATA && d != nullptr) {
        // Command 0x01 with word 0xAB20 writes 0xAB at 0x0120 and leaves the current address at
        // 0x0121.
        uint32_t at = (uint32_t(hi) << 8 | (d->word & 0xFF)) % PLATFORM_EEPROM_SIZE;
        uint8_t value = uint8_t(d->word >> 8);
        if (!PlatformPwriteAllSync(fd, &value, 1, off_t(at))) return Fail(EIO);
        LogWrite(at, 1, false);
        h.address = (at + 1) % PLATFORM_EEPROM_SIZE;
        return 0;
    }
    bool block = t.size == I2C_SMBUS_I2C_BLOCK_BROKEN || t.size == I2C_SMBUS_I2C_BLOCK_DATA;
    if (block && t.read_write == I2C_SMBUS_WRITE && d != nullptr) {
        int count = d->block[0];
        // The count includes the low address byte, so 32 carries 31 data bytes and 1 carries none
        // and only sets the address.
        if (count < 1 || count > I2C_SMBUS_BLOCK_MAX) return Fail(EINVAL);
        uint32_t at = (uint32_t(hi) << 8 | d->block[1]) % PLATFORM_EEPROM_SIZE;
        uint32_t pageStart = at - at % PLATFORM_EEPROM_PAGE;
        uint8_t page[PLATFORM_EEPROM_PAGE];
        // The whole page is read, patched and written back, so bytes the transfer does not name
        // keep their values.
        if (!PreadAll(fd, page, sizeof page, off_t(pageStart))) return Fail(EIO);
        int dataBytes = count - 1;
        // Four bytes at 0x2E land at 0x2E, 0x2F, 0x20 and 0x21, and the current address becomes
        // 0x22. Beyond 16 bytes, later data replaces earlier data.
        for (int i = 0; i < dataBytes; ++i) page[(at + i) % PLATFORM_EEPROM_PAGE] = d->block[2 + i];
        if (!PlatformPwriteAllSync(fd, page, sizeof page, off_t(pageStart))) return Fail(EIO);
        LogWrite(at, dataBytes, true);
        h.address = pageStart + (at + dataBytes) % PLATFORM_EEPROM_PAGE;
        return 0;
    }
    if (block && t.read_write == I2C_SMBUS_READ && d != nullptr) {
        int count = d->block[0];
        // Unlike a write, a read with a count out of range is not refused but takes the full 32
        // bytes; the count used is handed back in block[0].
        if (count < 1 || count > I2C_SMBUS_BLOCK_MAX) count = I2C_SMBUS_BLOCK_MAX;
        for (int i = 0; i < count; ++i) {
            // Single-byte reads let the address wrap from 0x1FFF to 0 in the middle of a block.
            if (!PreadAll(fd, &d->block[1 + i], 1, off_t(h.address))) return Fail(EIO);
            h.address = (h.address + 1) % PLATFORM_EEPROM_SIZE;
        }
        d->block[0] = uint8_t(count);
        return 0;
    }
    return Fail(EOPNOTSUPP);
}

}  // namespace

int PlatformI2cOpen(const char* path) {
    if (path == nullptr || std::strcmp(path, "/dev/i2c/0") != 0) return Fail(ENOENT);
    std::string file = PlatformMapPath(path);
    struct stat st;
    // lstat sees a symbolic link as itself, even a dangling one, so it is not taken for a missing
    // file and replaced; the open below then refuses it through O_NOFOLLOW.
    const bool missing = lstat(file.c_str(), &st) != 0;
    if (missing && errno != ENOENT) return Reported(file, errno);
    if (missing || (S_ISREG(st.st_mode) && st.st_size == 0)) {
        std::string erased(PLATFORM_EEPROM_SIZE, char(0xFF));
        if (!PlatformWriteFileAtomic(file, erased.data(), erased.size()))
            return Reported(file, errno != 0 ? errno : EIO);
    }
    int fd = open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Reported(file, errno);
    // Checked again on the open descriptor, because the path may have changed since lstat.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != off_t(PLATFORM_EEPROM_SIZE)) {
        close(fd);
        PlatformReportFileProblem(file, "i2c: %s is not an %u-byte EEPROM image; left as it is.",
                                  file.c_str(), unsigned(PLATFORM_EEPROM_SIZE));
        return Fail(EINVAL);
    }
    PlatformClearOpenFailure(file);
    g_handles[fd] = Handle{};
    return fd;
}

int PlatformI2cClose(int fd) {
    auto it = g_handles.find(fd);
    if (it == g_handles.end()) return Fail(EBADF);
    // The entry goes before the close, since the system may hand the same descriptor number out
    // again.
    g_handles.erase(it);
    return close(fd);
}

int PlatformI2cIoctl(int fd, unsigned long request, uintptr_t arg) {
    auto it = g_handles.find(fd);
    if (it == g_handles.end()) return Fail(EBADF);
    Handle& h = it->second;
    switch (request) {
        case I2C_FUNCS:
            if (arg == 0) return Fail(EFAULT);
            *reinterpret_cast<unsigned long*>(arg) = kFuncs;
            return 0;
        case I2C_SLAVE:
            // Any 7-bit address is accepted here; a wrong one shows only at the transfer.
            if (arg > 0x7F) return Fail(EINVAL);
            h.slave = long(arg);
            return 0;
        case I2C_SMBUS:
            if (arg == 0) return Fail(EFAULT);
            return Smbus(fd, h, *reinterpret_cast<const i2c_smbus_ioctl_data*>(arg));
        case BLKFLSBUF:
            return 0;
        default:
            return Fail(ENOTTY);
    }
}

void PlatformI2cFailTransfers(int count, int after) {
    g_failCount = count;
    g_failAfter = after;
}

std::vector<PlatformI2cWrite> PlatformI2cTakeWrites() {
    std::vector<PlatformI2cWrite> out;
    // The swap also empties the log, which makes room under kWriteLogLimit again.
    out.swap(g_writes);
    return out;
}
