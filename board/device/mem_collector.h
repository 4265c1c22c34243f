// The memory collector around the board's kernel support library: asks the
// kernel to reclaim pages at the game's loading points.
#pragma once

#include <cstdint>

// Result of one reclaim: elapsed microseconds, megabytes reclaimed.
struct ReclaimResult {
    uint32_t elapsedUsec;
    uint32_t megabytes;
};

// The reclaim handle (the library needs none; kept as an empty object).
struct ReclaimHandle {};

// Calls kswap_collect with pages / 4 until total pages x 4 reaches
// target x 1024 (KB) or 64 calls in a row reclaimed nothing; stores the
// elapsed time and the megabytes in the result when one is given. -1 when
// the target or the page argument is below 1, else 0. The handle is not used.
int ReclaimMemory(ReclaimHandle* handle, int32_t targetMegabytes, int32_t pages,
                  ReclaimResult* result);

class CMemCollector {
public:
    // Creates the one collector when none exists: 1 when it now exists, 0
    // when one already existed or creation failed.
    static int Create();
    // 0 without a collector, else frees it and answers 1.
    static int Destroy();
    // Nothing and 0 without a collector; without reclaiming (0) while the
    // collector is disabled; else ReclaimMemory(handle, 256, 256, result),
    // the call counted, and its answer.
    static int Collect();

    // The process-wide enabled flag (starts at 1).
    static void SetEnabled(int32_t enabled);
    static int32_t IsEnabled();
    // The collector, or null.
    static CMemCollector* Get();

    const ReclaimResult& GetLastResult() const { return m_result; }
    uint32_t GetCallCount() const { return m_calls; }

private:
    CMemCollector() = default;

    ReclaimHandle* m_handle = nullptr;
    ReclaimResult m_result = {0, 0};
    uint32_t m_calls = 0;
};
