// The framework instance of the heap core: messages through the levelled
// debug output, the framework's memory helpers, no fill noise.
#pragma once

#include "framework/core/debug.h"
#include "framework/memory/heap_core.h"
#include "framework/memory/mem_util.h"

struct PlFrameworkHeapPolicy {
    static void Debug(const char* format, uint32_t callerTag) { PlDebugPrintf(format, callerTag); }
    static void Warning(const char* format, uint32_t callerTag) {
        PlWarningPrintf(format, callerTag);
    }
    static void Error(const char* format, uint32_t callerTag) { PlErrorPrintf(format, callerTag); }
    static void MemMove(void* dst, const void* src, size_t n) { PlMemMove(dst, src, n); }
    static void MemSet(void* dst, int value, size_t n) { PlMemSet(dst, value, n); }
    static uint32_t FillNoise() { return 0; }
    static uint32_t MallocUsedTag() { return PL_HEAP_MALLOC_USED_TAG; }
    static constexpr const char* kAllocFail = "plheap alloc fail @ %x";
};

using PlFrameworkHeap = PlHeapCore<PlFrameworkHeapPolicy>;

// Global fill settings (PlHeapSetFillMode / PlHeapSetFillPattern).
PlHeapFill& PlHeapGlobalFill();
