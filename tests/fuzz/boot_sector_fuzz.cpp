// The flash boot sector's fields from arbitrary bytes, through the base-board
// library on the "/dev/lbb" stand-in: the input's first 512 bytes are the
// sector's head (boot line, Ethernet address, board name, network settings),
// the next two 256-byte pieces the version areas, the rest the sector from
// byte 512 on. The ROM information and the network settings read as the
// flash holds them (the name masked and terminated); writing the settings
// back changes only the boot line and those fields, and a board name written
// reads back as its first 31 characters.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "board/baseboard/base_board.h"
#include "framework/core/debug.h"
#include "framework/core/fake_clock.h"
#include "platform/lbb_device.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

constexpr uint32_t kSector = BC_BOOT_FLASH_OFFSET;
constexpr uint32_t kVersion1 = BC_VERSION_AREA_1 - LBB_FLASH_BASE;
constexpr uint32_t kVersion2 = BC_VERSION_AREA_2 - LBB_FLASH_BASE;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

std::string FlashPath() { return FuzzStateDir() + "/dev/lbb.flash"; }

void WriteAt(int fd, uint32_t offset, const std::vector<uint8_t>& bytes) {
    Require(pwrite(fd, bytes.data(), bytes.size(), off_t(offset)) == ssize_t(bytes.size()));
}

std::vector<uint8_t> ReadAt(uint32_t offset, size_t size) {
    std::vector<uint8_t> bytes(size);
    const int fd = open(FlashPath().c_str(), O_RDONLY | O_CLOEXEC);
    Require(fd >= 0 && pread(fd, bytes.data(), size, off_t(offset)) == ssize_t(size));
    close(fd);
    return bytes;
}

std::vector<uint8_t> Piece(const uint8_t* data, size_t size, size_t from, size_t length) {
    std::vector<uint8_t> piece(length, 0);
    if (from < size) std::memcpy(piece.data(), data + from, std::min(length, size - from));
    return piece;
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t w;
    std::memcpy(&w, bytes.data() + at, 4);
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    std::filesystem::create_directories(FuzzStateDir() + "/dev");
    unsetenv("GAME_BOOT_LOGIN");
    unsetenv("GAME_BOOT_PASSWORD");
    LbbResetConfig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > BC_BOOT_SECTOR_SIZE + 512) return 0;
    bcSetLogMask(0);
    PlFakeClock clock(1000000000, 50);
    std::vector<uint8_t> sector = Piece(data, size, 0, 512);
    const std::vector<uint8_t> tail = Piece(data, size, 1024, BC_BOOT_SECTOR_SIZE - 512);
    sector.insert(sector.end(), tail.begin(), tail.end());
    const std::vector<uint8_t> version1 = Piece(data, size, 512, 256);
    const std::vector<uint8_t> version2 = Piece(data, size, 768, 256);
    {
        const int fd = open(FlashPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        Require(fd >= 0 && ftruncate(fd, LBB_FLASH_SIZE) == 0);
        WriteAt(fd, kSector, sector);
        WriteAt(fd, kVersion1, version1);
        WriteAt(fd, kVersion2, version2);
        close(fd);
    }
    Require(bcLibInit() == 1);

    BcRomInfo info;
    Require(bcGetRomInfo(&info) == 1);
    Require(info.name[31] == 0);
    for (int i = 0; i < 31; ++i) {
        const uint8_t c = sector[272 + size_t(i)];
        Require(info.name[i] == char((c & 0x80) != 0 ? 0 : c));
    }
    Require(std::memcmp(info.ether, sector.data() + 256, 6) == 0);
    Require(std::memcmp(info.version1, version1.data() + 192, 8) == 0);
    Require(std::memcmp(info.version2, version2.data() + 192, 8) == 0);

    BcNetworkSettings settings;
    Require(bcGetNetworkSettings(&settings) == 1);
    Require(settings.word == Word(sector, 304));
    Require(std::memcmp(settings.address, sector.data() + 320, 20) == 0);

    // Written back: the boot line is made again, every other byte stays.
    char line[256];
    const int length = bcMakeBootLine(line, &settings);
    Require(length > 0 && length < 256 && line[length] == 0);
    Require(bcSetNetworkSettings(&settings) == 1);
    std::vector<uint8_t> flashed = ReadAt(kSector, BC_BOOT_SECTOR_SIZE);
    Require(std::memcmp(flashed.data(), line, 256) == 0);
    Require(std::equal(flashed.begin() + 256, flashed.end(), sector.begin() + 256));

    // A name of the input's own bytes (up to its first zero) reads back cut.
    const char* field = reinterpret_cast<const char*>(sector.data() + 272);
    const std::string name(field, strnlen(field, 40));
    Require(bcSetBoardName(name.c_str()) == 1);
    Require(bcGetRomInfo(&info) == 1);
    for (size_t i = 0; i < 31; ++i) {
        const uint8_t c = i < name.size() ? uint8_t(name[i]) : 0;
        Require(info.name[i] == char((c & 0x80) != 0 ? 0 : c));
    }
    flashed = ReadAt(kSector, BC_BOOT_SECTOR_SIZE);
    Require(std::memcmp(flashed.data(), line, 256) == 0);
    Require(std::equal(flashed.begin() + 304, flashed.end(), sector.begin() + 304));
    bcLibExit();
    return 0;
}
