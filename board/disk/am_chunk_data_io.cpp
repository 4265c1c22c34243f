/*
 * Resolves a data file's path, locks it, walks its chunks and rewrites it through a temporary
 * file. A caller splits the path first, then constructs AmChunkLock and checks Held before it
 * opens and scans the file. The offsets found by the scan become the cut points of the rewrite, so
 * both have to run under the same lock hold. The read and write helpers resume after signals and
 * partial transfers.
 */
#include "board/disk/am_chunk_data_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "board/device/am_log.h"
#include "board/disk/boot_dir.h"

namespace {

constexpr uint32_t kCopyPiece = 256;

// Reads at an explicit offset and leaves the descriptor's own position alone. The end of the file
// is no error: the answer is still true with a smaller got, so callers must compare it with count.
bool ReadAt(int fd, void* data, uint32_t count, uint64_t offset, uint32_t* got) {
    uint8_t* p = static_cast<uint8_t*>(data);
    *got = 0;
    while (*got < count) {
        ssize_t n = pread(fd, p + *got, count - *got, off_t(offset + *got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;  // end of the file
        *got += uint32_t(n);
    }
    return true;
}

bool WriteAll(int fd, const void* data, uint64_t count) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        ssize_t n = write(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= uint64_t(n);
    }
    return true;
}

bool CopyRange(int from, int to, uint64_t begin, uint64_t end) {
    uint8_t piece[kCopyPiece];
    for (uint64_t at = begin; at < end;) {
        uint32_t want = end - at < kCopyPiece ? uint32_t(end - at) : kCopyPiece;
        uint32_t got = 0;
        if (!ReadAt(from, piece, want, at, &got) || got != want) {
            // A short read sets no errno. AmChunkRewrite clears errno before copying, so 0 here
            // means the source ended early.
            if (errno == 0) errno = EIO;
            return false;
        }
        if (!WriteAll(to, piece, got)) return false;
        at += got;
    }
    return true;
}

}  // namespace

void AmChunkSay(const char* format, ...) {
    if (amChunkDataDebugLevel < 1) return;
    va_list args;
    va_start(args, format);
    AmLogV("", 512, format, args);
    va_end(args);
}

bool AmChunkSplitPath(const char* path, AmChunkPaths* out) {
    if (path == nullptr || std::strchr(path, '/') == nullptr) return false;
    out->file = AmBootDirPath(path);
    size_t slash = out->file.find_last_of('/');
    if (slash == std::string::npos) return false;
    // For a file directly under the root, the part before the slash would be empty.
    out->dir = slash == 0 ? std::string("/") : out->file.substr(0, slash);
    return true;
}

// The lock sits on a separate file because a rewrite renames a new file over the data file; a lock
// on the data file would stay with the replaced one.
AmChunkLock::AmChunkLock(const AmChunkPaths& paths) {
    std::string lockPath = paths.file + ".lock";
    m_fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0) return;
    int result;
    do {
        result = flock(m_fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        close(m_fd);
        m_fd = -1;
    }
}

AmChunkLock::~AmChunkLock() {
    if (m_fd >= 0) close(m_fd);  // closing releases the lock
}

int AmChunkOpen(const std::string& file, int* fd, uint64_t* size) {
    // Non-blocking so that a FIFO put in the file's place cannot hold us.
    *fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (*fd < 0) return -2;
    struct stat st;
    // The type is checked on the open descriptor, so the answer holds for the very file that will
    // be read.
    if (fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(*fd);
        *fd = -1;
        return -2;
    }
    *size = uint64_t(st.st_size);
    return 0;
}

int AmChunkScan(int fd, uint64_t size, const char* tag, AmChunkDataBuffer* buffer,
                AmChunkDataPosition* position, uint64_t* scanEnd) {
    uint64_t offset = 0;
    for (;;) {
        uint8_t head[8];
        uint32_t got = 0;
        // Noted before each header. If a 20-byte file holds one chunk claiming 100 bytes, the next
        // offset is 108, which differs from the size, and amChunkDataSet then refuses to append.
        if (scanEnd != nullptr) *scanEnd = offset;
        // AmChunkDataPosition holds 32-bit offsets, so a chunk starting beyond them could not be
        // reported.
        if (offset > UINT32_MAX) return -3;
        if (!ReadAt(fd, head, sizeof head, offset, &got)) return -2;
        if (got < sizeof head) return -3;  // the file ends, possibly inside a header
        uint32_t length =
            uint32_t(head[4]) << 24 | uint32_t(head[5]) << 16 | uint32_t(head[6]) << 8 | head[7];
        if (std::memcmp(head, tag, 4) != 0) {
            // The 64-bit sum cannot wrap for a length near the 32-bit limit, so each pass moves
            // forward by at least 8.
            offset += 8 + uint64_t(length);
            continue;
        }
        int result = 0;
        uint64_t end = offset + 8 + uint64_t(length);
        if (end > size) {
            end = size;
            result = -5;
        }
        if (position != nullptr) {
            position->start = uint32_t(offset);
            position->end = uint32_t(end > UINT32_MAX ? UINT32_MAX : end);
        }
        if (buffer != nullptr) {
            if (buffer->data != nullptr) {
                // A chunk of 10 bytes and a buffer of 4 deliver 4 bytes, set the size to 4 and
                // answer -5.
                uint32_t want = length < buffer->size ? length : buffer->size;
                uint32_t delivered = 0;
                if (!ReadAt(fd, buffer->data, want, offset + 8, &delivered)) return -2;
                if (length > buffer->size || delivered < want) result = -5;
                buffer->size = delivered;
            } else {
                buffer->size = length;
            }
        }
        return result;
    }
}

// The two cut points select the operation: a chunk's start and end replace it, or erase it with a
// null tag; the file size for both appends; sourceFd -1 writes a file without old bytes.
int AmChunkRewrite(const AmChunkPaths& paths, int sourceFd, uint64_t sourceSize, uint64_t keepUntil,
                   uint64_t resumeAt, const char* tag, const void* data, uint32_t length) {
    // Made in the target's directory because rename cannot cross file systems.
    std::string temp = paths.dir + "/vexatemp.XXXXXX";
    int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) return -1;
    errno = 0;
    // mkostemp creates the file for its owner alone; other programs must be able to read it.
    bool ok = fchmod(out, 0644) == 0;
    if (ok && sourceFd >= 0) ok = CopyRange(sourceFd, out, 0, keepUntil);
    if (ok && tag != nullptr) {
        uint8_t head[8];
        std::memcpy(head, tag, 4);
        head[4] = uint8_t(length >> 24);
        head[5] = uint8_t(length >> 16);
        head[6] = uint8_t(length >> 8);
        head[7] = uint8_t(length);
        ok = WriteAll(out, head, sizeof head) && (length == 0 || WriteAll(out, data, length));
    }
    if (ok && sourceFd >= 0) ok = CopyRange(sourceFd, out, resumeAt, sourceSize);
    // Flushed before the rename, so that after a crash the name does not lead to data that never
    // reached the disk.
    ok = ok && fsync(out) == 0;
    int saved = errno;
    ok = close(out) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), paths.file.c_str()) == 0;
    if (!ok) {
        if (errno == 0) errno = saved;
        saved = errno;
        unlink(temp.c_str());
        errno = saved;
        return -2;
    }
    int dirFd = open(paths.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // Makes the rename itself durable. A failure is not reported, as the new file is already
        // in place.
        fsync(dirFd);
        close(dirFd);
    }
    return 0;
}
