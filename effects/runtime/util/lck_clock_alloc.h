// The runtime's time-of-day and C-heap helpers.
#pragma once

#include <cstddef>
#include <cstdint>

// The microseconds part of the current time of day (0 to 999999).
int32_t LckTimeMicroseconds();
// a - b.
int32_t LckTimeDiff(int32_t a, int32_t b);

// malloc and free.
void* LckAlloc(size_t size);
void LckFree(void* block);
