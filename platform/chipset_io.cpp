#include "platform/chipset_io.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "framework/core/debug.h"
#include "platform/atomic_file.h"
#include "platform/state_paths.h"

namespace {

std::map<uint16_t, uint32_t> g_registers;

constexpr int kDipLines[8] = {2, 3, 4, 7, 8, 9, 10, 11};

// The DIP switch byte from the file; 0 when missing, empty or refused.
uint8_t ReadDipFile() {
    std::vector<uint8_t> bytes;
    if (!PlatformReadFile(PlatformDipswPath(), bytes)) return 0;
    std::string text(bytes.begin(), bytes.end());
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    const char* start = text.c_str() + first;
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(start, &end, 0);
    bool ok = end != start && errno == 0 && value <= 255 && *start != '-';
    if (ok) {
        for (const char* p = end; *p != '\0'; ++p) {
            if (std::strchr(" \t\r\n", *p) == nullptr) ok = false;
        }
    }
    static bool warned = false;
    if (!ok) {
        if (!warned)
            PlWarningPrintf("dipsw: %s is not a DIP switch byte (0 to 255).",
                            PlatformDipswPath().c_str());
        warned = true;
        return 0;
    }
    warned = false;
    return uint8_t(value);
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

void PlatformChipsetReset() { g_registers.clear(); }
