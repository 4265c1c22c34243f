/*
 * Keeps two base times over one replaceable microsecond time source. Init and Reset read
 * PlClockNowUsec into a channel's base, GetCount subtracts that base from a later reading, and
 * SleepUntilCount adds it back to get a deadline on the source's scale. The SysClock and
 * FrameClock functions forward to channels 0 and 1. All state is in plain globals without locking.
 * Replacing the source leaves the bases alone, so a count taken across a switch mixes two time
 * scales until the channel is reset.
 */
#include "framework/core/clock.h"

#include <time.h>

#include <cerrno>

#include "framework/core/debug.h"

namespace {

constexpr uint64_t kCountsPerSecond = 1000000;
constexpr int kChannelCount = 2;

struct Channel {
    uint64_t frequency;
    int64_t base;
};

// Channels count microseconds from the start, so conversions never divide by
// zero even before Init.
Channel g_channels[kChannelCount] = {{kCountsPerSecond, 0}, {kCountsPerSecond, 0}};

PlClockSourceFn g_source = nullptr;
void* g_sourceUser = nullptr;
PlClockSleepFn g_sleep = nullptr;

int64_t MonotonicUsec() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// The channel for an argument taken modulo 256, or null for a bad one.
Channel* Find(int channel) {
    // -1 becomes 255 and is refused, while 256 becomes 0 and picks the first channel.
    unsigned index = unsigned(channel) & 0xFFu;
    return index < kChannelCount ? &g_channels[index] : nullptr;
}

void MonotonicSleepUntil(int64_t deadlineUsec) {
    // A negative deadline would give a negative tv_sec or tv_nsec, and a deadline of zero has
    // already passed on this clock.
    if (deadlineUsec <= 0) return;
    timespec ts;
    ts.tv_sec = time_t(deadlineUsec / 1000000);
    ts.tv_nsec = long(deadlineUsec % 1000000) * 1000;
    // The deadline is absolute, so restarting after a signal does not lengthen the sleep; any
    // other result ends the loop.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace

void PlClockSetSource(PlClockSourceFn now, void* user) {
    g_source = now;
    g_sourceUser = now != nullptr ? user : nullptr;
    // The old sleep must not run with the new user pointer, so a sleep has to be installed after
    // its source.
    g_sleep = nullptr;
}

void PlClockSetSleep(PlClockSleepFn sleep) { g_sleep = g_source != nullptr ? sleep : nullptr; }

PlClockSleepFn PlClockGetSleep() { return g_sleep; }

void PlClockResetSource() { PlClockSetSource(nullptr, nullptr); }

void PlClockGetSource(PlClockSourceFn* now, void** user) {
    if (now != nullptr) *now = g_source;
    if (user != nullptr) *user = g_sourceUser;
}

int64_t PlClockNowUsec() { return g_source != nullptr ? g_source(g_sourceUser) : MonotonicUsec(); }

void PlClockSleepUntil(int64_t deadlineUsec) {
    if (g_source == nullptr) {
        MonotonicSleepUntil(deadlineUsec);
    } else if (g_sleep != nullptr) {
        g_sleep(g_sourceUser, deadlineUsec);
    }
}

int PlClockInit(int channel) {
    Channel* ch = Find(channel);
    if (ch == nullptr) return 0;
    ch->frequency = kCountsPerSecond;
    ch->base = PlClockNowUsec();
    return 1;
}

void PlClockReset(int channel) {
    if (Find(channel) == nullptr) {
        PlWarningPrintf("invalid ch");
        return;
    }
    PlClockResetSilent(channel);
}

void PlClockResetSilent(int channel) {
    Channel* ch = Find(channel);
    if (ch != nullptr) ch->base = PlClockNowUsec();
}

int64_t PlClockGetCount(int channel) {
    Channel* ch = Find(channel);
    return ch != nullptr ? PlClockDiff(ch->base, PlClockNowUsec()) : 0;
}

uint64_t PlClockGetFrequency(int channel) {
    Channel* ch = Find(channel);
    // The 1 keeps conversions for a bad channel from dividing by zero.
    return ch != nullptr ? ch->frequency : 1;
}

uint64_t PlClockCountToUsec(int channel, uint64_t count) {
    // Multiplying first keeps precision until the division; the product must fit in 64 bits, so
    // counts have to stay below about 1.8e13.
    return count * 1000000 / PlClockGetFrequency(channel);
}

uint64_t PlClockCountToMsec(int channel, uint64_t count) {
    // At 1,000,000 counts per second, 2,500 counts give 2,500,000 / 1,000,000 = 2 ms.
    return count * 1000 / PlClockGetFrequency(channel);
}

uint64_t PlClockUsecToCount(int channel, uint64_t usec) {
    return usec * PlClockGetFrequency(channel) / 1000000;
}

uint64_t PlClockMsecToCount(int channel, uint64_t msec) {
    return msec * PlClockGetFrequency(channel) / 1000;
}

// Unsigned subtraction wraps where signed overflow would be undefined.
int64_t PlClockDiff(int64_t start, int64_t end) { return int64_t(uint64_t(end) - uint64_t(start)); }

void PlClockSleepUntilCount(int channel, int64_t count) {
    Channel* ch = Find(channel);
    if (ch == nullptr) return;
    // The conversion is unsigned, so a negative count is converted by magnitude and negated
    // afterwards. With a base of 5,000,000, count -1,500 gives the deadline 4,998,500.
    const int64_t usec = count < 0 ? -int64_t(PlClockCountToUsec(channel, uint64_t(-count)))
                                   : int64_t(PlClockCountToUsec(channel, uint64_t(count)));
    PlClockSleepUntil(ch->base + usec);
}

int PlSysClockInit() { return PlClockInit(0); }
int64_t PlSysClockReset() {
    PlClockReset(0);
    // Reads the base back because PlClockReset answers nothing.
    return g_channels[0].base;
}
int64_t PlSysClockGetCount() { return PlClockGetCount(0); }
uint64_t PlSysClockGetFrequency() { return PlClockGetFrequency(0); }
uint64_t PlSysClockCountToUsec(uint64_t count) { return PlClockCountToUsec(0, count); }
uint64_t PlSysClockCountToMsec(uint64_t count) { return PlClockCountToMsec(0, count); }
uint64_t PlSysClockUsecToCount(uint64_t usec) { return PlClockUsecToCount(0, usec); }
uint64_t PlSysClockMsecToCount(uint64_t msec) { return PlClockMsecToCount(0, msec); }

int PlFrameClockInit() { return PlClockInit(1); }
void PlFrameClockReset() { PlClockReset(1); }
int64_t PlFrameClockGetCount() { return PlClockGetCount(1); }
uint64_t PlFrameClockGetFrequency() { return PlClockGetFrequency(1); }
uint64_t PlFrameClockCountToUsec(uint64_t count) { return PlClockCountToUsec(1, count); }
uint64_t PlFrameClockCountToMsec(uint64_t count) { return PlClockCountToMsec(1, count); }
uint64_t PlFrameClockUsecToCount(uint64_t usec) { return PlClockUsecToCount(1, usec); }
uint64_t PlFrameClockMsecToCount(uint64_t msec) { return PlClockMsecToCount(1, msec); }
