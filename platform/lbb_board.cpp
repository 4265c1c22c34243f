/*
 * Models the base board's memory and the commands run on it. SRAM and flash live in two image
 * files reached through descriptors, shared memory in the m_shm buffer. Read and Write pick the
 * region from a board address, while flash contents change only through WriteFlash. Execute passes
 * bulk data through shared memory and hands JVS requests to the bus. Until Open succeeds, nonempty
 * SRAM and flash accesses fail, while shared memory works.
 */
#include "platform/lbb_board.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/image_file.h"
#include "platform/open_report.h"

namespace {

// The error comes in as a value because close may change errno.
int CloseFailing(int fd, const std::string& path, int error) {
    close(fd);
    PlatformReportOpenFailure("lbb", path, error);
    return -1;
}

// A missing or empty image is made at its size, filled with zeros; an image
// of any other size is reported and left as it is.
int OpenImage(const std::string& path, uint32_t size, const char* what) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        PlatformReportOpenFailure("lbb", path, errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) return CloseFailing(fd, path, errno);
    // Sizes and offsets are meaningful only for a regular file, so a device or FIFO is refused.
    if (!S_ISREG(st.st_mode)) return CloseFailing(fd, path, EINVAL);
    // ftruncate extends the file with zeros, and the sync puts the new size on disk before use. st
    // still holds the old size 0, so the size test below lets the new image through.
    if (st.st_size == 0 && (ftruncate(fd, off_t(size)) != 0 || fdatasync(fd) != 0))
        return CloseFailing(fd, path, errno);
    if (st.st_size != 0 && st.st_size != off_t(size)) {
        close(fd);
        PlatformReportFileProblem(
            path, "lbb: %s is %lld bytes, not a %u-byte %s image; left as it is.", path.c_str(),
            static_cast<long long>(st.st_size), unsigned(size), what);
        return -1;
    }
    PlatformClearOpenFailure(path);
    return fd;
}

// Past the end of an image shortened while open the bytes read as erased.
bool LbbPreadAll(int fd, uint8_t* p, size_t n, off_t at) {
    ssize_t r = PlatformPreadAll(fd, p, n, at);
    if (r < 0) return false;
    memset(p + r, 0, n - size_t(r));
    return true;
}

bool Inside(uint32_t address, uint32_t length, uint32_t base, uint32_t size) {
    // Added in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and look like a low
    // address.
    uint64_t a = address, end = a + length;
    return a >= base && end <= uint64_t(base) + size;
}

// Writes byte by byte, so the order does not depend on the host: 0x01020304 is stored as 01 02 03
// 04, and by PutLe32 as 04 03 02 01.
void PutBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

void PutLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

}  // namespace

LbbBoard::~LbbBoard() { Close(); }

bool LbbBoard::Open(const std::string& sramPath, const std::string& flashPath) {
    // Releases the descriptors of an earlier Open, which would otherwise leak.
    Close();
    m_sramFd = OpenImage(sramPath, LBB_SRAM_SIZE, "SRAM");
    // The flash image is neither created nor touched when the SRAM image failed. The board ends up
    // with both images or with none.
    m_flashFd = m_sramFd >= 0 ? OpenImage(flashPath, LBB_FLASH_SIZE, "flash") : -1;
    if (m_sramFd < 0 || m_flashFd < 0) {
        Close();
        return false;
    }
    return true;
}

void LbbBoard::Close() {
    if (m_sramFd >= 0) close(m_sramFd);
    if (m_flashFd >= 0) close(m_flashFd);
    // Resetting to -1 makes a second Close harmless, such as the destructor's after an explicit
    // one.
    m_sramFd = m_flashFd = -1;
}

// Takes an offset from the start of shared memory, not a board address.
bool LbbBoard::ShmRange(uint32_t offset, uint32_t length) const {
    return Inside(offset, length, 0, LBB_SHM_SIZE);
}

bool LbbBoard::Read(uint32_t address, void* out, uint32_t length) {
    auto* p = static_cast<uint8_t*>(out);
    // An empty read succeeds at any address. Otherwise the range must lie wholly in one region;
    // one that crosses a region's edge fails.
    if (length == 0) return true;
    if (Inside(address, length, LBB_SRAM_BASE, LBB_SRAM_SIZE))
        return m_sramFd >= 0 && LbbPreadAll(m_sramFd, p, length, off_t(address - LBB_SRAM_BASE));
    if (Inside(address, length, LBB_SHM_BASE, LBB_SHM_SIZE)) {
        memcpy(p, m_shm.data() + (address - LBB_SHM_BASE), length);
        return true;
    }
    if (Inside(address, length, LBB_FLASH_BASE, LBB_FLASH_SIZE))
        return m_flashFd >= 0 && LbbPreadAll(m_flashFd, p, length, off_t(address - LBB_FLASH_BASE));
    return false;
}

bool LbbBoard::Write(uint32_t address, const void* in, uint32_t length) {
    auto* p = static_cast<const uint8_t*>(in);
    if (length == 0) return true;
    if (Inside(address, length, LBB_SRAM_BASE, LBB_SRAM_SIZE))
        return m_sramFd >= 0 &&
               PlatformPwriteAllSync(m_sramFd, p, length, off_t(address - LBB_SRAM_BASE));
    if (Inside(address, length, LBB_SHM_BASE, LBB_SHM_SIZE)) {
        memcpy(m_shm.data() + (address - LBB_SHM_BASE), p, length);
        return true;
    }
    // Flash addresses end up here too and are refused.
    return false;
}

bool LbbBoard::WriteFlash(uint32_t flashOffset, const void* in, uint32_t length) {
    // Unlike Write, this checks the range and the open image even when the length is zero.
    if (!Inside(flashOffset, length, 0, LBB_FLASH_SIZE) || m_flashFd < 0) return false;
    return length == 0 || PlatformPwriteAllSync(m_flashFd, static_cast<const uint8_t*>(in), length,
                                                off_t(flashOffset));
}

LbbCommandResult LbbBoard::Execute(const uint32_t command[8], const LbbConfig& config,
                                   LbbJvsBus* bus) {
    LbbCommandResult r;
    // Success is assumed; the cases below change the status only on failure.
    r.status = 1;
    // Only the low 24 bits select the command, so 0x01000110 runs as 0x110.
    const uint32_t code = command[0] & 0xFFFFFF;
    switch (code) {
        case 0x110:
            r.result[0] = 1;
            break;
        case 0x120: {  // information record into shared memory
            uint32_t offset = command[1];
            // The caller's stated room must hold the 240-byte record, and the record must fit in
            // shared memory, before anything is written.
            if (command[2] < 240 || !ShmRange(offset, 240)) {
                r.status = -1;
                break;
            }
            uint8_t* rec = m_shm.data() + offset;
            memset(rec, 0, 240);
            memcpy(rec + 4, config.infoText, sizeof config.infoText);
            PutLe32(rec + 12, config.infoVersionSelect);
            // The selector decides where the three version words go: byte 32 for 0, byte 64 for
            // any other value. The words are big-endian, while the selector itself is stored
            // little-endian.
            uint8_t* block = rec + (config.infoVersionSelect == 0 ? 32 : 64);
            for (int i = 0; i < 3; ++i) PutBe32(block + 4 * i, config.infoVersion[i]);
            break;
        }
        case 0x180: {  // shared memory to flash
            uint32_t flash = command[1], offset = command[2], length = command[3];
            // The shared-memory range is checked before the pointer is used; WriteFlash checks the
            // flash side.
            if (!ShmRange(offset, length) || !WriteFlash(flash, m_shm.data() + offset, length))
                r.status = -1;
            break;
        }
        case 0x210:
            r.result[0] = bus ? bus->Sense() : 2;
            break;
        case 0x220: {  // JVS request through shared memory
            uint32_t req = command[1], reqLen = command[2], ans = command[3], ansSize = command[4];
            // The bus gets raw pointers, so both ranges are proved first.
            if (!bus || !ShmRange(req, reqLen) || !ShmRange(ans, ansSize)) {
                r.status = -1;
                break;
            }
            int32_t n = bus->Transfer(m_shm.data() + req, reqLen, m_shm.data() + ans, ansSize);
            // A negative code from the bus becomes the status itself. Zero bytes is a success, as
            // after a broadcast reset.
            if (n < 0 || uint32_t(n) > ansSize) {
                r.status = n < 0 ? n : -1;
                break;
            }
            // The caller gets back the offset it gave for the answer, then the answer's length.
            r.result[0] = int32_t(ans);
            r.result[1] = n;
            break;
        }
        case 0xF60: {  // base-board memory into shared memory
            uint32_t target = command[1], address = command[2], length = command[3];
            // The target here is a full board address, where 0x180 and 0x220 take offsets. The
            // first test keeps the subtraction from wrapping below the base.
            if (target < LBB_SHM_BASE || !ShmRange(target - LBB_SHM_BASE, length) ||
                !Read(address, m_shm.data() + (target - LBB_SHM_BASE), length)) {
                r.status = -1;
                break;
            }
            r.result[0] = 1;
            break;
        }
        // Other codes are answered with status 1 and no result set.
        default:
            break;
    }
    return r;
}
