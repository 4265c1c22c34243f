// The boot id file of the boot directory: the first sector of an image's header.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "board/disk/am_disk_internal.h"
#include "board/disk/boot_dir.h"
#include "platform/atomic_file.h"

namespace {

constexpr char kBootIdPath[] = "/tmp/vexaboot/bootid";

}  // namespace

int amDiskBootIdFileWrite(const AmDiskBootId* header) {
    if (header == nullptr) return -1;
    std::string path = AmBootDirPath(kBootIdPath);
    if (!AmBootDirIsSafe(path, "amDiskBootIdFileWrite")) return -5;
    // Only an image header's sector is kept; anything else leaves the file empty.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(header);
    bool image = std::memcmp(bytes + 8, "BTID", 4) == 0 && bytes[12] == 0;
    // Written beside the file and renamed over it: no symbolic link is followed
    // and a reader sees the old or the new sector, never a part.
    if (!PlatformWriteFileAtomic(path, bytes, image ? AM_DISK_BOOTID_FILE_SIZE : 0)) return -5;
    return 0;
}

int amDiskBootIdFileRead(void* buffer) {
    if (buffer == nullptr) return -1;
    std::string path = AmBootDirPath(kBootIdPath);
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -5;
    uint8_t* p = static_cast<uint8_t*>(buffer);
    uint32_t left = AM_DISK_BOOTID_FILE_SIZE;
    while (left > 0) {
        ssize_t got = read(fd, p, left);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        p += got;
        left -= uint32_t(got);
    }
    close(fd);
    return 0;
}

int amDiskBootIdFileRemove() {
    std::string path = AmBootDirPath(kBootIdPath);
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) unlink(path.c_str());
    return 0;
}
