// Operations on the base board's boot sector: ROM information, board name,
// Ethernet address, network settings and the VxWorks boot line.
#include <cstdio>
#include <cstring>

#include "board/baseboard/base_board.h"
#include "board/baseboard/base_board_state.h"

namespace {

// Reads the base board's boot sector through shared memory and changes it by rewriting it whole.
// Every access goes through Load, which has the base board copy its memory into a shared-memory
// buffer; the setters then patch that buffer in RewriteBootSector and flash all of it, so bytes
// they do not touch keep their values. The boot line fills bytes 0 to 255 of the sector, and the
// fields at the offsets below follow it. Each function frees the buffer it allocated, on failure
// too.
constexpr uint32_t kNameOffset = 272;
constexpr uint32_t kEtherOffset = 256;
constexpr uint32_t kNetWordOffset = 304;
constexpr uint32_t kNetOffset = 320;
// Counted from the start of a version area, not of the boot sector; the 8 bytes read there end at
// 200, within the 256 loaded.
constexpr uint32_t kVersionOffset = 192;
constexpr const char* kBootHostAddress = "192.168.0.1";

// Loads base-board memory into shared memory with command 0xF60.
bool Load(uint32_t shmOffset, uint32_t address, uint32_t length) {
    int32_t ticket = bcLoadToShmSend(shmOffset, address, length);
    if (ticket < 0) return false;
    int32_t result = 0;
    int32_t status = bcWaitAck(ticket, &result, 1);
    bcUsleep(BC_PAUSE_USEC);
    // Without the poll flag a missing acknowledge comes back as a negative error, so a positive
    // status alone means the data has arrived.
    return status > 0;
}

// Allocates 64 KiB of shared memory holding the boot sector; 0 on failure.
uint32_t FetchBootSector() {
    uint32_t buffer = bcShmAlloc(BC_BOOT_SECTOR_SIZE);
    if (buffer == 0) return 0;
    if (!Load(buffer, BC_BOOT_SECTOR, BC_BOOT_SECTOR_SIZE)) {
        bcShmFree(buffer);
        return 0;
    }
    return buffer;
}

// Fetches the boot sector, lets the editor change it in shared memory and
// writes it back to flash; 1 or 0.
template <typename Edit>
int RewriteBootSector(Edit edit) {
    uint32_t buffer = FetchBootSector();
    if (buffer == 0) return 0;
    // A failed edit skips the flash write, so the board keeps its old sector rather than a
    // half-edited one.
    int ok = edit(buffer) && bcWriteFlash(BC_BOOT_FLASH_OFFSET, buffer, BC_BOOT_SECTOR_SIZE) >= 1;
    bcShmFree(buffer);
    return ok;
}

bool Put(uint32_t offset, const void* data, uint32_t length) {
    return bcShmWrite(offset, data, length) == int32_t(length);
}

void Wipe(char* p, size_t n) {
    // The volatile stores keep the compiler from dropping the clearing of a buffer that is about
    // to go out of scope.
    volatile char* v = p;
    for (size_t i = 0; i < n; ++i) v[i] = 0;
}

}  // namespace

// All or nothing: info is zeroed first and again if a later load fails, so a caller never sees a
// name without its versions.
int bcGetRomInfo(BcRomInfo* info) {
    if (info == nullptr) return 0;
    memset(info, 0, sizeof *info);
    uint32_t buffer = bcShmAlloc(512);
    if (buffer == 0) return 0;
    uint8_t sector[512];
    bool ok = Load(buffer, BC_BOOT_SECTOR, 512) && bcShmRead(buffer, sector, 512) == 512;
    if (ok) {
        for (int i = 0; i < 32; ++i) {
            uint8_t c = sector[kNameOffset + i];
            // Bytes with the top bit set become terminators, so a name field holding only 0xFF
            // reads as an empty string.
            info->name[i] = char((c & 0x80) != 0 ? 0 : c);
        }
        info->name[31] = 0;
        memcpy(info->ether, sector + kEtherOffset, 6);
    }
    const uint32_t areas[2] = {BC_VERSION_AREA_1, BC_VERSION_AREA_2};
    uint32_t* targets[2] = {info->version1, info->version2};
    for (int a = 0; a < 2 && ok; ++a) {
        // Reuses the 512-byte buffer and the local array; the name and Ethernet address have
        // already been copied out.
        ok = Load(buffer, areas[a], 256) && bcShmRead(buffer, sector, 256) == 256;
        if (ok) memcpy(targets[a], sector + kVersionOffset, 8);
    }
    bcShmFree(buffer);
    if (!ok) memset(info, 0, sizeof *info);
    return ok ? 1 : 0;
}

int bcSetBoardName(const char* name) {
    if (name == nullptr) return 0;
    char field[32] = {};
    // strncpy cuts the name at 31 characters and pads the rest with zeros, so writing all 32 bytes
    // also removes the tail of a longer old name.
    strncpy(field, name, 31);
    return RewriteBootSector([&](uint32_t buffer) { return Put(buffer + kNameOffset, field, 32); });
}

int bcSetEtherAddress(const uint8_t address[6]) {
    if (address == nullptr) return 0;
    return RewriteBootSector(
        [&](uint32_t buffer) { return Put(buffer + kEtherOffset, address, 6); });
}

int bcGetNetworkSettings(BcNetworkSettings* settings) {
    if (settings == nullptr) return 0;
    memset(settings, 0, sizeof *settings);
    uint32_t buffer = FetchBootSector();
    if (buffer == 0) return 0;
    bool ok = bcShmRead(buffer + kNetWordOffset, &settings->word, 4) == 4 &&
              bcShmRead(buffer + kNetOffset, settings->address, 20) == 20;
    bcShmFree(buffer);
    if (!ok) memset(settings, 0, sizeof *settings);
    return ok ? 1 : 0;
}

int bcSetNetworkSettings(const BcNetworkSettings* settings) {
    if (settings == nullptr) return 0;
    char line[256];
    // Built before the sector is fetched, so an unusable login or password fails without any flash
    // access.
    if (bcMakeBootLine(line, settings) < 0) return 0;
    int ok = RewriteBootSector([&](uint32_t buffer) {
        // The binary settings and the boot line derived from them go out in one flash write, so
        // they cannot end up disagreeing.
        return Put(buffer + kNetWordOffset, &settings->word, 4) &&
               Put(buffer + kNetOffset, settings->address, 20) && Put(buffer, line, 256);
    });
    // The line contains the password in clear text.
    Wipe(line, sizeof line);
    return ok;
}

// Returns the line's length, or -1. The zero fill matters because bcSetNetworkSettings writes all
// 256 bytes, not just the text.
int bcMakeBootLine(char out[256], const BcNetworkSettings* settings) {
    if (out == nullptr || settings == nullptr) return -1;
    memset(out, 0, 256);
    char login[32], password[32];
    if (!BcBootLogin(login, sizeof login) || !BcBootPassword(password, sizeof password)) {
        Wipe(password, sizeof password);
        return -1;
    }
    const uint8_t* a = settings->address;
    const uint8_t* m = settings->mask;
    // The mask is printed as eight hex digits after the address: 255, 255, 255, 0 gives ffffff00.
    int n =
        snprintf(out, 256,
                 "motfcc(0,0)host:target/config/ads827x/vxWorks h=%s e=%d.%d.%d.%d:"
                 "%02x%02x%02x%02x u=%s pw=%s tn=ads827x",
                 kBootHostAddress, a[0], a[1], a[2], a[3], m[0], m[1], m[2], m[3], login, password);
    Wipe(password, sizeof password);
    // snprintf returns the length it needed, so more than 255 means a cut line, which is cleared
    // rather than returned.
    if (n < 0 || n > 255) {
        memset(out, 0, 256);
        return -1;
    }
    return n;
}
