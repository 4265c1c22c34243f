// A time stamp on the framework's system clock (microseconds).
#pragma once

#include <cstdint>

// Stores the current count.
void TimeStamp_Take();
// Microseconds since the stamp.
int64_t TimeStamp_Elapsed();
