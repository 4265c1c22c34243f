// The object layer's numbered errors: the error table with its hash buckets,
// the error level word and the error hook that every failure site calls.
//
// The hook has no effect on the program: callers learn of failures from
// return values and from a resource's failed bit. It remembers the last
// report so that a failure can be looked at afterwards (tests, a debugger).
#pragma once

#include <cstdint>

// One entry of the error table; the table ends at the entry with code 120
// and no message. next chains the entries of one bucket.
struct HyErrorEntry {
    int32_t code;
    const char* message;
    const HyErrorEntry* next;
};

constexpr int HY_ERROR_TABLE_ENTRIES = 120;
constexpr int HY_ERROR_BUCKETS = 32;
extern HyErrorEntry HyErrorTable[HY_ERROR_TABLE_ENTRIES];

// Codes reported by more than one unit of the layer.
enum : int32_t {
    HY_ERR_SYS_HEAP_NOT_READY = 1,
    HY_ERR_OBJECT_MANAGER_NOT_READY = 2,
    HY_ERR_TEXTURE_SYSTEM_NOT_READY = 3,
    HY_ERR_ENV_NOT_READY = 5,
    HY_ERR_LIGHT_NOT_READY = 6,
    HY_ERR_DEBUG_PRINT_NOT_READY = 7,
    HY_ERR_BUFFER_OVERRUN = 9,
    HY_ERR_ENTRY_WORK_FAILED = 11,
    HY_ERR_OBJECT_MANAGER_INIT_FAILED = 16,
    HY_ERR_OBJECT_MANAGER_REMAINING = 17,
    HY_ERR_OBJECT_MANAGER_EXISTS = 18,
    HY_ERR_NO_OBJECT_MANAGER = 19,
    HY_ERR_CONTAINERS_REMAINING = 20,
    HY_ERR_CONTAINER_ALLOC_FAILED = 21,
    HY_ERR_DEBUG_PRINT_STACK_FAILED = 84,
    HY_ERR_DEBUG_PRINT_UNDERFLOW = 85,
    HY_ERR_DEBUG_PRINT_STACK_LEFT = 86,
    HY_ERR_UNEXPECTED = 108,
    HY_ERR_NOT_IMPLEMENTED = 119,
};

// Chains the table's entries into the 32 buckets by the low five bits of
// their codes (each entry to the front of its bucket); start-up.
void HyErrorTableInit();
// Empties the buckets; shut-down.
void HyErrorTableClear();
// The message of a code through the buckets; null for an unknown code or
// while the buckets are empty.
const char* HyErrorMessage(int32_t code);

// Called at every failure site with a level (4 start-up, 3 ordinary, 2 and
// 1 lesser faults) and a code of the table.
void HyErrorHook(int32_t level = 0, int32_t code = 0);

int32_t HyGetErrorLevel();
void HySetErrorLevel(int32_t level);

// The last report the hook received and the number of reports so far.
struct HyErrorReport {
    int32_t level;
    int32_t code;
    uint32_t count;
};
HyErrorReport HyErrorLastReport();
