// Segments of an image: digest checks and copies between volumes.
#include <cerrno>
#include <cstring>

#include "board/device/am_misc.h"
#include "board/disk/am_disk_internal.h"
#include "framework/core/debug.h"

namespace {

// Reads, digests and copies a single segment in pieces of this many bytes. The functions work from
// wherever the descriptors stand and do not seek, so the caller must position them first and may
// then go through adjoining segments in order. Both copy functions share one loop, which feeds a
// digest only when given a context.
constexpr uint32_t kPiece = 2048;

bool ValidSegment(const AmDiskBootId* header, uint32_t segment) {
    // The second limit holds even when a header claims more segments than that.
    return header != nullptr && segment < header->segmentCount && segment < AM_DISK_MAX_SEGMENTS;
}

}  // namespace

// Returns 1 only for a full read with a matching digest; a bad segment number or a failed read
// gives 0 like a mismatch.
int amDiskSegmentIsValid(int fd, const AmDiskBootId* header, uint32_t segment) {
    if (!ValidSegment(header, segment)) return 0;
    AmMiscMd5Context md5;
    amMiscMd5Init(&md5);
    uint8_t piece[kPiece];
    for (uint64_t left = AmDiskSegmentBytes(*header, segment); left > 0;) {
        // A segment of 5,000 bytes is read as 2,048, 2,048 and 904.
        uint32_t n = left < kPiece ? uint32_t(left) : kPiece;
        if (AmDiskReadExact(fd, piece, n) != 0) {
            AmDiskSay(1, "amDiskSegmentIsValid(fd=%d): read failed.(err=%d)\n", fd, errno);
            return 0;
        }
        amMiscMd5Update(&md5, n, piece);
        left -= n;
    }
    amMiscMd5Final(&md5);
    if (amDiskDebugLevel > 3) {
        AmDiskSay(4, "amDiskSegmentIsValid(fd=%d, rel=%X.%02X, seg=%d):\n", fd, header->major,
                  header->minor, int(segment));
        amMiscDump("md5sum:\n", md5.digest, 16);
    }
    return std::memcmp(md5.digest, header->md5[segment], 16) == 0 ? 1 : 0;
}

namespace {

// Copies the segment's data and clears the rest of its slot; with a digest
// context, the data also goes into it.
int CopySegment(int sourceFd, int destinationFd, const AmDiskBootId* header, uint32_t segment,
                AmMiscMd5Context* md5) {
    if (!ValidSegment(header, segment)) return -1;
    uint8_t piece[kPiece];
    uint64_t data = AmDiskSegmentBytes(*header, segment);
    for (uint64_t left = data; left > 0;) {
        uint32_t n = left < kPiece ? uint32_t(left) : kPiece;
        if (AmDiskReadExact(sourceFd, piece, n) != 0) {
            AmDiskSay(1, "amDiskSegmentCopy(fd=%d): read failed.(err=%d)\n", sourceFd, errno);
            return -2;
        }
        if (md5 != nullptr) amMiscMd5Update(md5, n, piece);
        if (AmDiskWriteExact(destinationFd, piece, n) != 0) {
            AmDiskSay(1, "amDiskSegmentCopy(fd=%d): write failed.(err=%d)\n", destinationFd, errno);
            return -2;
        }
        left -= n;
    }
    // Filling the slot also leaves the destination at the next segment: 100 KB of data in a 256 KB
    // slot is followed by 156 KB of zeros. The source is not moved past its data.
    uint64_t slot = uint64_t(header->segmentKb) * 1024;
    if (slot > data && AmDiskFill(destinationFd, 0, slot - data) != 0) {
        AmDiskSay(1, "amDiskSegmentCopy(fd=%d): clear failed.(err=%d)\n", destinationFd, errno);
        return -2;
    }
    return 0;
}

}  // namespace

int amDiskSegmentCopy(int sourceFd, int destinationFd, const AmDiskBootId* header,
                      uint32_t segment) {
    return CopySegment(sourceFd, destinationFd, header, segment, nullptr);
}

int amDiskSegmentCopyVerify(int sourceFd, int destinationFd, const AmDiskBootId* header,
                            uint32_t segment) {
    AmMiscMd5Context md5;
    amMiscMd5Init(&md5);
    int result = CopySegment(sourceFd, destinationFd, header, segment, &md5);
    if (result != 0) return result;
    amMiscMd5Final(&md5);
    // The digest covers the bytes read from the source, not what the destination now holds, and on
    // -3 the data is already written. The index is known to be in range because CopySegment
    // succeeded.
    return std::memcmp(md5.digest, header->md5[segment], 16) == 0 ? 0 : -3;
}
