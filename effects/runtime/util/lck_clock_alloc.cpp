/*
 * Reads the microseconds field of the wall clock, subtracts such readings, and hands memory
 * requests to malloc and free.
 */
#include "effects/runtime/util/lck_clock_alloc.h"

#include <sys/time.h>

#include <cstdlib>

int32_t LckTimeMicroseconds() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return int32_t(now.tv_usec);
}

// Subtracting as unsigned makes the result wrap where a signed subtraction could overflow.
int32_t LckTimeDiff(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

void* LckAlloc(size_t size) { return std::malloc(size); }

void LckFree(void* block) { std::free(block); }
