// The one source of local calendar time: the host's clock and time zone,
// unless a test installs its own source.
#pragma once

#include <ctime>

// Fills the broken-down local time; false when no time could be had.
using PlatformCalendarSource = bool (*)(std::tm* out);

bool PlatformLocalTime(std::tm* out);
// Null restores the host's local time.
void PlatformSetCalendarSource(PlatformCalendarSource source);
