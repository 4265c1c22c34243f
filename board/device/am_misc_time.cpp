/*
 * Measures time spans from pairs of seconds and microseconds, sounds the console tone and steps a
 * six-byte network address to its successor. The time functions answer a null argument with null
 * or -1. The tone function blocks its caller for the tone's duration.
 */
#include <time.h>

#include <cerrno>

#include "board/device/am_misc.h"
#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "platform/console_tone.h"

int32_t amMiscDebugLevel = 0;

const uint8_t AM_MISC_VENDOR_PREFIX[3] = {0x02, 0x4C, 0x47};

AmMiscTime* amMiscGetTime(AmMiscTime* time) {
    if (time == nullptr) return nullptr;
    int64_t now = PlClockNowUsec();
    time->sec = now / 1000000;
    time->usec = now % 1000000;
    return time;
}

int64_t amMiscElapsedUsec(const AmMiscTime* from, const AmMiscTime* to) {
    if (from == nullptr || to == nullptr) return -1;
    // The microsecond part may be negative and then borrows from the seconds: 1.9 s to 3.1 s gives
    // 2000000 - 800000 = 1200000.
    return (to->sec - from->sec) * 1000000 + (to->usec - from->usec);
}

int64_t amMiscElapsedSec(const AmMiscTime* from, const AmMiscTime* to) {
    if (from == nullptr || to == nullptr) return -1;
    return amMiscElapsedUsec(from, to) / 1000000;
}

int amMiscBeep(uint32_t durationMs, uint32_t pitch) {
    if (durationMs == 0) durationMs = 125;
    if (pitch == 0) pitch = 0x637;
    int r = PlatformConsoleTone((durationMs << 16) + pitch);
    if (r == -1) {
        if (amMiscDebugLevel >= 1) PlPrintf("oepn error\n");
        return -1;
    }
    if (r != 0) {
        if (amMiscDebugLevel >= 1) PlPrintf("ioctl error\n");
        return -1;
    }
    struct timespec ts = {time_t(durationMs / 1000), long(durationMs % 1000) * 1000000L};
    // An interrupted nanosleep leaves the remaining time in ts, so the loop sleeps just the rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
    return 0;
}

int32_t amMiscNextMacAddress(const uint8_t* address, uint8_t* next) {
    if (address == nullptr || next == nullptr) return -1;
    for (int i = 0; i < 3; ++i) {
        if (address[i] != AM_MISC_VENDOR_PREFIX[i]) return -1;
    }
    uint32_t serial = uint32_t(address[3]) << 16 | uint32_t(address[4]) << 8 | address[5];
    // One more would carry out of the 24 bits and wrap to 0, so the last serial has no successor.
    if (serial == 0xFFFFFF) return -1;
    ++serial;
    for (int i = 0; i < 3; ++i) next[i] = address[i];
    next[3] = uint8_t(serial >> 16);
    next[4] = uint8_t(serial >> 8);
    next[5] = uint8_t(serial);
    return int32_t(serial);
}
