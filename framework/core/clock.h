// The one time source of the program and the framework's two clock channels.
//
// Every time query of the program (clock channels, board library time,
// deadlines) goes through PlClockNowUsec. Its default source is the
// monotonic clock (CLOCK_MONOTONIC) in microseconds, so setting the system
// date never disturbs frame pacing; tests install a fake source instead
// (framework/core/fake_clock.h).
//
// Channels 0 (system clock) and 1 (frame clock) count microseconds since a
// base time set by Init/Reset. A channel argument is taken modulo 256; other
// channels get the "bad channel" answers documented below.
#pragma once

#include <cstdint>

// A time source: answers the current time in microseconds.
using PlClockSourceFn = int64_t (*)(void* user);

// A sleep of a time source: returns once the source's time has reached the
// deadline (microseconds on the source's scale), or earlier.
using PlClockSleepFn = void (*)(void* user, int64_t deadlineUsec);

// Installs a time source; a null function restores the monotonic default.
// An installed source has no sleep until PlClockSetSleep gives it one.
// Set it while no other thread reads the clocks.
void PlClockSetSource(PlClockSourceFn now, void* user);
// The sleep of the installed (non-default) source; null: sleeps return at once.
void PlClockSetSleep(PlClockSleepFn sleep);
PlClockSleepFn PlClockGetSleep();
// Restores the monotonic default source.
void PlClockResetSource();
// The installed source (null function while the default is in use).
void PlClockGetSource(PlClockSourceFn* now, void** user);

// The current time in microseconds from the installed source.
int64_t PlClockNowUsec();

// Sleeps until the time reaches the deadline. With the default source the
// thread sleeps on the monotonic clock (clock_nanosleep, absolute, resumed
// after signals); with an installed source its sleep runs, or nothing. A
// sleep may end early or late: callers that must end on the deadline read
// the clock afterwards and spin the rest.
void PlClockSleepUntil(int64_t deadlineUsec);

// Frequency 1,000,000, base = now; answers 1, or 0 for a bad channel.
int PlClockInit(int channel);
// Base = now; a bad channel prints "invalid ch" and changes nothing.
void PlClockReset(int channel);
// As PlClockReset, without the message.
void PlClockResetSilent(int channel);
// now - base (0 for a bad channel).
int64_t PlClockGetCount(int channel);
// Counts per second (1 for a bad channel).
uint64_t PlClockGetFrequency(int channel);

// Conversions with the channel's frequency; unsigned 64-bit, truncating.
uint64_t PlClockCountToUsec(int channel, uint64_t count);
uint64_t PlClockCountToMsec(int channel, uint64_t count);
uint64_t PlClockUsecToCount(int channel, uint64_t usec);
uint64_t PlClockMsecToCount(int channel, uint64_t msec);

// end - start.
int64_t PlClockDiff(int64_t start, int64_t end);
// Sleeps (PlClockSleepUntil) until the channel's count reaches `count`;
// nothing for a bad channel.
void PlClockSleepUntilCount(int channel, int64_t count);

// Channel 0: the system clock.
int PlSysClockInit();
// Answers the new base time.
int64_t PlSysClockReset();
int64_t PlSysClockGetCount();
uint64_t PlSysClockGetFrequency();
uint64_t PlSysClockCountToUsec(uint64_t count);
uint64_t PlSysClockCountToMsec(uint64_t count);
uint64_t PlSysClockUsecToCount(uint64_t usec);
uint64_t PlSysClockMsecToCount(uint64_t msec);

// Channel 1: the frame clock that paces the frame loop.
int PlFrameClockInit();
void PlFrameClockReset();
int64_t PlFrameClockGetCount();
uint64_t PlFrameClockGetFrequency();
uint64_t PlFrameClockCountToUsec(uint64_t count);
uint64_t PlFrameClockCountToMsec(uint64_t count);
uint64_t PlFrameClockUsecToCount(uint64_t usec);
uint64_t PlFrameClockMsecToCount(uint64_t msec);
