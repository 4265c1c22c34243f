/*
 * Repeats pread and pwrite until the whole range is moved, so signals and short transfers do not
 * reach the caller. Offsets are explicit, which leaves the descriptor's file position alone.
 */
#include "platform/image_file.h"

#include <unistd.h>

#include <cerrno>

ssize_t PlatformPreadAll(int fd, uint8_t* p, size_t n, off_t at) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = pread(fd, p + done, n - done, at + off_t(done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        done += size_t(r);
    }
    return ssize_t(done);
}

bool PlatformPwriteAllSync(int fd, const uint8_t* p, size_t n, off_t at) {
    while (n > 0) {
        ssize_t w = pwrite(fd, p, n, at);
        if (w < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, since repeating it might never end.
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
        at += w;
    }
    return fdatasync(fd) == 0;
}
