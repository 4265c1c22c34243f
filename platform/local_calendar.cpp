/*
 * Answers local calendar time through one replaceable source, the host's clock by default; a null
 * output is refused before the source runs.
 */
#include "platform/local_calendar.h"

namespace {

bool HostLocalTime(std::tm* out) {
    const std::time_t now = std::time(nullptr);
    return localtime_r(&now, out) != nullptr;
}

PlatformCalendarSource g_source = HostLocalTime;

}  // namespace

bool PlatformLocalTime(std::tm* out) { return out != nullptr && g_source(out); }

void PlatformSetCalendarSource(PlatformCalendarSource source) {
    g_source = source != nullptr ? source : HostLocalTime;
}
