// amDisk module state, boot identity headers and the low-level sector steps.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "board/device/am_log.h"
#include "board/device/am_misc.h"
#include "board/disk/am_disk_internal.h"

int32_t amDiskDebugLevel = 0;

namespace {

struct AmDiskState {
    int32_t started;
    uint32_t crcTable[256];
};
// The table is all zero until amDiskInit fills it, and again after amDiskExit, so headers can be
// checked or sealed only between the two.
AmDiskState g_state = {};

constexpr uint32_t kFillPiece = 2048;

}  // namespace

void AmDiskSay(int32_t level, const char* format, ...) {
    if (amDiskDebugLevel < level) return;
    va_list args;
    va_start(args, format);
    AmLogV("", 512, format, args);
    va_end(args);
}

int amDiskInit() {
    std::memset(&g_state, 0, sizeof g_state);
    amMiscCrc32Table(g_state.crcTable);
    g_state.started = 1;
    return 0;
}

int amDiskExit() {
    std::memset(&g_state, 0, sizeof g_state);
    return 0;
}

// ---- Low-level steps ----

int AmDiskSeekSector(int fd, uint64_t sector) {
    // Keeps the byte offset, sector times 512, within a signed 64-bit value.
    if (sector > uint64_t(INT64_MAX) / AM_DISK_SECTOR) {
        errno = EINVAL;
        return -2;
    }
    if (lseek(fd, off_t(sector * AM_DISK_SECTOR), SEEK_SET) < 0) return -2;
    return 0;
}

int AmDiskReadExact(int fd, void* data, uint64_t count) {
    uint8_t* p = static_cast<uint8_t*>(data);
    while (count > 0) {
        ssize_t got = read(fd, p, count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // read sets no errno at the end of the file, so EIO stands in for callers that print
            // it.
            if (got == 0) errno = EIO;
            return -2;
        }
        p += got;
        count -= uint64_t(got);
    }
    return 0;
}

namespace {

// An image file stands for a partition of fixed size: nothing is written past its end.
bool FitsVolume(int fd, uint64_t count) {
    struct stat st;
    // Anything but a regular file, such as a device, passes here and leaves the limit to write
    // itself.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return true;
    off_t at = lseek(fd, 0, SEEK_CUR);
    // In a 4096-byte file at offset 3584, 512 bytes fit and 513 do not.
    if (at >= 0 && uint64_t(at) + count <= uint64_t(st.st_size)) return true;
    errno = ENOSPC;
    return false;
}

}  // namespace

int AmDiskWriteExact(int fd, const void* data, uint64_t count) {
    // The whole count is checked before the first byte, so a write that is too long changes
    // nothing.
    if (!FitsVolume(fd, count)) return -2;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        ssize_t put = write(fd, p, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return -2;
        }
        p += put;
        count -= uint64_t(put);
    }
    return 0;
}

int AmDiskFill(int fd, uint8_t value, uint64_t count) {
    uint8_t piece[kFillPiece];
    std::memset(piece, value, sizeof piece);
    while (count > 0) {
        // 5000 bytes go out as 2048, 2048 and 904. The volume's end is checked for each piece, so
        // a failed fill may have written the earlier ones.
        uint64_t n = count < kFillPiece ? count : kFillPiece;
        if (AmDiskWriteExact(fd, piece, n) != 0) return -2;
        count -= n;
    }
    return 0;
}

// ---- Geometry ----

uint64_t AmDiskSegmentBytes(const AmDiskBootId& h, uint32_t segment) {
    return uint64_t(AmDiskSegmentKb(h, segment)) * 1024;
}

uint32_t AmDiskSegmentKb(const AmDiskBootId& h, uint32_t segment) {
    uint64_t full = uint64_t(h.segmentCount) * h.segmentKb;
    // The last segment may be shorter than its slot: 3 slots of 100 KB with 250 KB of data leave
    // 250 - 200 = 50 KB. The subtraction relies on the data size rule in amDiskBootIdIsValid.
    if (h.segmentCount > 0 && segment == h.segmentCount - 1 && h.dataKb != full) {
        return uint32_t(h.dataKb - uint64_t(h.segmentCount - 1) * h.segmentKb);
    }
    return h.segmentKb;
}

uint32_t AmDiskHeaderBytes(const AmDiskBootId& h) {
    bool inRange = h.headerSize >= AM_DISK_HEADER_MIN && h.headerSize <= AM_DISK_HEADER_MAX &&
                   h.headerSize % AM_DISK_HEADER_MIN == 0;
    // An unusable size such as 3000 becomes 2048, which keeps a checksum over the result inside
    // the structure.
    return inRange ? h.headerSize : AM_DISK_HEADER_MIN;
}

bool AmDiskIsMagic(const AmDiskBootId& h, const char* magic) {
    return std::memcmp(h.magic, magic, 4) == 0;
}

bool AmDiskMatchesRelease(const AmDiskBootId& h, const char* gameId, uint8_t major) {
    return AmDiskIsMagic(h, "BTID") && gameId != nullptr && std::memcmp(h.gameId, gameId, 4) == 0 &&
           h.major == major;
}

// ---- Headers ----

int amDiskBootIdIsValid(const AmDiskBootId* header) {
    if (header == nullptr) return 0;
    const AmDiskBootId& h = *header;
    // Must come before the checksum, because headerSize decides how many bytes that reads; the
    // limits keep it inside the structure.
    if (h.headerSize < AM_DISK_HEADER_MIN || h.headerSize > AM_DISK_HEADER_MAX ||
        h.headerSize % AM_DISK_HEADER_MIN != 0) {
        AmDiskSay(1, "amDiskBootIdIsValid: Invalid header size.\n");
        return 0;
    }
    // Starts behind the crc field, which cannot cover itself.
    uint32_t crc = amMiscCrc32(g_state.crcTable, h.headerSize - 4,
                               reinterpret_cast<const uint8_t*>(header) + 4, 0xFFFFFFFFu);
    if (crc != h.crc) {
        AmDiskSay(1, "amDiskBootIdIsValid: Crc broken.\n");
        return 0;
    }
    if (!AmDiskIsMagic(h, "BTID") && !AmDiskIsMagic(h, "SKIP")) {
        AmDiskSay(1, "amDiskBootIdIsValid: Unknown magic header.\n");
        return 0;
    }
    if (h.format != 0) {
        AmDiskSay(1, "amDiskBootIdIsValid: Unknown header format.\n");
        return 0;
    }
    // A SKIP header passes without these checks, so a valid answer says nothing about its segment
    // fields.
    if (AmDiskIsMagic(h, "BTID")) {
        // The digests must lie inside the header and the status table.
        if (h.segmentCount > AM_DISK_MAX_SEGMENTS || 512 + 16 * h.segmentCount > h.headerSize) {
            AmDiskSay(1, "amDiskBootIdIsValid: Invalid segment count.\n");
            return 0;
        }
        // Every segment holds data, the last no more than its slot.
        uint64_t full = uint64_t(h.segmentCount) * h.segmentKb;
        // With 3 slots of 100 KB, 201 to 300 KB are accepted; 200 KB would fill just two. The
        // subtraction cannot go below zero, as there is at least one segment here.
        bool dataFits = h.segmentCount == 0 ? h.dataKb == 0
                                            : (h.dataKb > full - h.segmentKb && h.dataKb <= full);
        if (!dataFits) {
            AmDiskSay(1, "amDiskBootIdIsValid: Invalid data size.\n");
            return 0;
        }
        if (full > h.areaKb) {
            AmDiskSay(1, "amDiskBootIdIsValid: Segments beyond the image area.\n");
            return 0;
        }
    }
    return 1;
}

uint32_t amDiskBootIdSeal(AmDiskBootId* header) {
    if (header == nullptr) return 0;
    uint32_t size = AmDiskHeaderBytes(*header);
    // Same range and start value as in amDiskBootIdIsValid. Sealing has to be the last change to a
    // header, since a later edit to the covered bytes breaks the match.
    header->crc = amMiscCrc32(g_state.crcTable, size - 4,
                              reinterpret_cast<const uint8_t*>(header) + 4, 0xFFFFFFFFu);
    return header->crc;
}

int amDiskBootIdRead(int fd, AmDiskBootId* header) {
    if (header == nullptr) return -1;
    // Reads the full 32768 bytes whatever headerSize says, so the position ends that far on, and a
    // header with less than that behind it on the volume answers -2.
    if (AmDiskReadExact(fd, header, sizeof *header) != 0) return -2;
    return amDiskBootIdIsValid(header) ? 0 : -3;
}

int amDiskBootIdWrite(int fd, const AmDiskBootId* header) {
    if (!amDiskBootIdIsValid(header)) return -3;
    // Only headerSize bytes are written: a 2048-byte header leaves whatever follows it on the
    // volume untouched.
    if (AmDiskWriteExact(fd, header, header->headerSize) != 0) {
        AmDiskSay(1, "amDiskBootIdWrite(fd=%d): write failed.(err=%d)\n", fd, errno);
        return -2;
    }
    return 0;
}

// Answers 1 when b is newer than a, not the reverse. Headers of different games or versions are
// not comparable and answer 0.
int amDiskBootIdIsNewer(const AmDiskBootId* a, const AmDiskBootId* b) {
    if (a == nullptr || b == nullptr) return 0;
    if (!AmDiskIsMagic(*a, "BTID") || !AmDiskMatchesRelease(*b, a->gameId, a->major) ||
        b->minor != a->minor) {
        return 0;
    }
    const uint32_t ta[6] = {a->year, a->month, a->day, a->hour, a->minute, a->second};
    const uint32_t tb[6] = {b->year, b->month, b->day, b->hour, b->minute, b->second};
    // Fields run from year to second, so the first difference decides: 2010-01-01 beats 2009-12-31
    // on the year alone. Equal times answer 0.
    for (int i = 0; i < 6; ++i) {
        if (tb[i] != ta[i]) return tb[i] > ta[i] ? 1 : 0;
    }
    return 0;
}
