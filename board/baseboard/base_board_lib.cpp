// Base-board command library: start, end, driver-interface selection,
// version text and log output.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "board/baseboard/base_board.h"
#include "board/baseboard/base_board_state.h"
#include "board/device/am_log.h"
#include "platform/lbb_device.h"

// Opens and closes the driver node and decides who manages shared memory and commands. bcLibInit
// asks the driver for its version, and bcChangeDriverInterface turns that into driverShm and
// driverCmd, which the allocation, send and wait code test on each call. g_bc holds all of this
// state; a negative fd means closed and makes those calls fail. Start and end replace g_bc without
// taking the command or copy mutex, so no other thread may be using the library then.
BcState g_bc;
// Guards the slot table and is held across a whole send or wait.
std::mutex g_bcCommandMutex;
// Guards the block list and the driver node's seek position.
std::mutex g_bcShmMutex;
std::mutex g_bcCopyMutex;

namespace {

// A failed query gives 0, which selects the oldest interface.
uint32_t QueryVersion(uint8_t bytes[4]) {
    memset(bytes, 0, 4);
    if (LbbIoctl(g_bc.fd, LBB_IOC_GET_VERSION, reinterpret_cast<uintptr_t>(bytes)) != 0) {
        memset(bytes, 0, 4);
        return 0;
    }
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

}  // namespace

// The layout depends on the leading zero bytes: 1, 2, 'a', 0 gives "1.02a"; 0, 0x15, 0, 0 gives
// "0.15"; 0, 5, 1, 2 gives "0.05 (00050102)"; 0, 0, 3, 4 gives "0.0.3-4".
char* bcFormatVersion(char* out, size_t size, const uint8_t bytes[4]) {
    if (out == nullptr || size == 0) return out;
    const uint8_t b0 = bytes[0], b1 = bytes[1], b2 = bytes[2], b3 = bytes[3];
    if (b0 != 0 || b1 > 15) {
        if (b2 >= 'a' && b2 <= 'z')
            snprintf(out, size, "%x.%02x%c", b0, b1, b2);
        else
            snprintf(out, size, "%x.%02x", b0, b1);
    } else if (b1 != 0) {
        snprintf(out, size, "%x.%02x (%02x%02x%02x%02x)", 0, b1, 0, b1, b2, b3);
    } else if (b3 != 0) {
        snprintf(out, size, "%hhx.%hhx.%hhx-%hhx", uint8_t(0), uint8_t(0), b2, b3);
    } else {
        snprintf(out, size, "%hhx.%hhx.%hhx", uint8_t(0), uint8_t(0), b2);
    }
    return out;
}

void bcChangeDriverInterface(uint32_t version) {
    // Keeps the first two version bytes, compared as hex: 1.00 is 0x0100 and 0.15 is 0x0015.
    const uint32_t upper = version >> 16;
    if (upper >= 0x0100) {
        g_bc.driverShm = true;
        g_bc.driverCmd = true;
    } else if (upper >= 0x0015) {
        g_bc.driverShm = false;
        g_bc.driverCmd = true;
    } else {
        g_bc.driverShm = false;
        g_bc.driverCmd = false;
        // Must follow the assignment above, because the clean-up returns at once while driverCmd
        // is set.
        bcCleanUpTargetCommandArea();
    }
}

// Reads and drops acknowledges left from earlier commands, which could otherwise be matched to new
// tickets using the same slots.
void bcCleanUpTargetCommandArea() {
    if (g_bc.fd < 0 || g_bc.driverCmd) return;
    // Each record must arrive within 200 ms; the whole clean-up is bounded too.
    BcDeadline overall(BC_ACK_TIMEOUT_USEC);
    BcAck record;
    while (!overall.Expired() && LbbWaitReadable(g_bc.fd, BC_CLEANUP_WAIT_USEC) == 1) {
        if (LbbIoctl(g_bc.fd, LBB_IOC_READ_ACK, reinterpret_cast<uintptr_t>(&record)) != 0) break;
    }
}

int bcLibInit() {
    if (g_bc.fd >= 0) bcLibExit();
    // The log mask is the one setting that survives a restart, here and in bcLibExit.
    const uint32_t mask = g_bc.logMask;
    g_bc = BcState{};
    g_bc.logMask = mask;
    g_bc.fd = LbbOpen("/dev/lbb");
    if (g_bc.fd < 0) return 0;
    uint8_t bytes[4];
    g_bc.version = QueryVersion(bytes);
    bcFormatVersion(g_bc.versionText, sizeof g_bc.versionText, bytes);
    bcChangeDriverInterface(g_bc.version);
    if (!g_bc.driverShm) {
        if (!BcShmListCreate()) {
            LbbClose(g_bc.fd);
            g_bc.fd = -1;
            return 0;
        }
        if (LbbIoctl(g_bc.fd, LBB_IOC_RESET, 0) != 0) {
            BcShmListDestroy();
            LbbClose(g_bc.fd);
            g_bc.fd = -1;
            return 0;
        }
        // Drops acknowledges still queued after the reset; it does nothing when the driver manages
        // commands.
        bcCleanUpTargetCommandArea();
    }
    return 1;
}

int bcLibExit() {
    if (g_bc.fd >= 0) LbbClose(g_bc.fd);
    g_bc.fd = -1;
    {
        // BcShmListDestroy does not lock by itself.
        std::lock_guard<std::mutex> lock(g_bcShmMutex);
        BcShmListDestroy();
    }
    uint32_t mask = g_bc.logMask;
    g_bc = BcState{};
    g_bc.logMask = mask;
    return 1;
}

bool bcIsOpen() { return g_bc.fd >= 0; }
uint32_t bcGetDriverVersion() { return g_bc.version; }
const char* bcGetDriverVersionText() { return g_bc.versionText; }
bool bcIsDriverShm() { return g_bc.driverShm; }
bool bcIsDriverCmd() { return g_bc.driverCmd; }

uint32_t bcSetLogMask(uint32_t mask) {
    uint32_t old = g_bc.logMask;
    g_bc.logMask = mask;
    return old;
}

void bcLog(uint32_t level, const char* format, ...) {
    // One common bit is enough: level 1 is logged under mask 3 but not under mask 2.
    if ((level & g_bc.logMask) == 0) return;
    va_list args;
    va_start(args, format);
    AmLogV("(BC):", 256, format, args);
    va_end(args);
}
