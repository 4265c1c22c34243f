#include "platform/chipset_io.h"

#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "framework/core/debug.h"
#include "platform/atomic_file.h"
#include "platform/open_report.h"
#include "platform/state_paths.h"

namespace {

std::map<uint16_t, uint32_t> g_registers;

constexpr int kDipLines[8] = {2, 3, 4, 7, 8, 9, 10, 11};

// The DIP switch byte from its text; false when it is not one.
bool ParseDip(const std::vector<uint8_t>& bytes, uint8_t* dip) {
    std::string text(bytes.begin(), bytes.end());
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        *dip = 0;
        return true;
    }
    const char* start = text.c_str() + first;
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(start, &end, 0);
    bool ok = end != start && errno == 0 && value <= 255 && *start != '-';
    for (const char* p = end; ok && *p != '\0'; ++p) {
        if (std::strchr(" \t\r\n", *p) == nullptr) ok = false;
    }
    if (ok) *dip = uint8_t(value);
    return ok;
}

// The file as last read: it is read again only when its status changed, or
// while its last change is too recent for the file system's time stamps to
// tell a later change of the same size apart.
struct DipCache {
    bool valid = false;
    bool settled = false;
    std::string path;
    struct stat seen = {};
    uint8_t value = 0;
    bool warned = false;
} g_dipCache;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// True when the file's last change lies more than a second in the past.
bool Settled(const struct stat& st) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const timespec& changed = st.st_ctim.tv_sec > st.st_mtim.tv_sec ? st.st_ctim : st.st_mtim;
    return now.tv_sec - changed.tv_sec > 1;
}

// The DIP switch byte from the file; 0 when missing, empty, unreadable or
// refused.
uint8_t ReadDipFile() {
    const std::string path = PlatformDipswPath();
    DipCache& c = g_dipCache;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) PlatformReportOpenFailure("dipsw", path, errno);
        c.valid = false;
        return 0;
    }
    if (c.valid && c.settled && c.path == path && SameFile(c.seen, st)) return c.value;
    c.valid = false;
    std::vector<uint8_t> bytes;
    if (!PlatformReadFile(path, bytes)) {
        PlatformReportOpenFailure("dipsw", path, errno);
        return 0;
    }
    PlatformClearOpenFailure(path);
    uint8_t value = 0;
    if (!ParseDip(bytes, &value)) {
        if (!c.warned)
            PlWarningPrintf("dipsw: %s is not a DIP switch byte (0 to 255).", path.c_str());
        c.warned = true;
        value = 0;
    } else {
        c.warned = false;
    }
    c.valid = true;
    c.settled = Settled(st);
    c.path = path;
    c.seen = st;
    c.value = value;
    return value;
}

}  // namespace

int PlatformIopl(int level) {
    (void)level;
    return 0;
}

int PlatformReadPciConfig(const char* path, uint8_t* out, size_t size) {
    if (path == nullptr || out == nullptr || std::strcmp(path, "/proc/bus/pci/00/1f.0") != 0)
        return -1;
    uint8_t config[256] = {};
    config[0x40] = uint8_t(PLATFORM_CHIPSET_SECOND_BASE | 1);
    config[0x41] = uint8_t(PLATFORM_CHIPSET_SECOND_BASE >> 8);
    config[0x58] = uint8_t(PLATFORM_CHIPSET_GPIO_BASE | 1);
    config[0x59] = uint8_t(PLATFORM_CHIPSET_GPIO_BASE >> 8);
    if (size > sizeof config) size = sizeof config;
    std::memcpy(out, config, size);
    return int(size);
}

uint32_t PlatformInl(uint16_t port) {
    if (port == PLATFORM_CHIPSET_GPIO_BASE + 0x38) {
        uint8_t dip = ReadDipFile();
        uint32_t level = 0xFFFFFFFFu;
        for (int i = 0; i < 8; ++i) {
            if (dip & (1u << i)) level &= ~(1u << kDipLines[i]);
        }
        return level;
    }
    auto it = g_registers.find(port);
    return it == g_registers.end() ? 0 : it->second;
}

void PlatformOutl(uint32_t value, uint16_t port) { g_registers[port] = value; }

void PlatformOutb(uint8_t value, uint16_t port) {
    (void)value;
    (void)port;
}

std::string PlatformDipswPath() { return PlatformStateDir() + "/dipsw"; }

bool PlatformDipswWriteDefault() {
    const std::string path = PlatformDipswPath();
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) return true;
    int error = errno;
    if (error == ENOENT) {
        char text[8];
        const int n = std::snprintf(text, sizeof text, "0x%02X\n", PLATFORM_DIPSW_DEFAULT);
        if (PlatformWriteFileAtomic(path, text, size_t(n))) return true;
        error = errno;
    }
    PlErrorPrintf("dipsw: cannot write %s: %s", path.c_str(), std::strerror(error));
    return false;
}

void PlatformChipsetReset() {
    g_registers.clear();
    g_dipCache = DipCache{};
}
