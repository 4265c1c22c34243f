/*
 * Measures time against one shared stamp, so a new take restarts the timing.
 */
#include "engine/helpers/time_stamp.h"

#include "framework/core/clock.h"

namespace {

int64_t g_stamp = 0;

}  // namespace

void TimeStamp_Take() { g_stamp = PlSysClockGetCount(); }

int64_t TimeStamp_Elapsed() { return PlSysClockGetCount() - g_stamp; }
