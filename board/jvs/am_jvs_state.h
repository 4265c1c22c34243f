// State shared by the JVS master's source files.
#pragma once

#include <cstdint>
#include <mutex>

#include "board/jvs/am_jvs.h"

constexpr uint32_t AM_JVS_BUFFER_SIZE = 256;
// Longest wait for one answer during the bus start (reset, address setting).
constexpr int64_t AM_JVS_START_WAIT_USEC = 1000000;
constexpr uint32_t AM_JVS_RESET_PAUSE_USEC = 1000000;

struct AmJvsSlot {
    uint32_t sendBuffer;  // shared-memory offsets, 0 when not allocated
    uint32_t recvBuffer;
    int32_t busy;
    int32_t handle;  // base-board transfer ticket, -1 when idle
    uint32_t node;   // node address of the pending transfer
};

struct AmJvsState {
    int32_t started;  // the mutex "exists": between a start and its stop or failure
    int32_t ready;    // the bus was started
    int32_t nodeCount;
    AmJvsUserParser parser;
    AmJvsSlot slots[AM_JVS_SLOT_COUNT];
};

extern AmJvsState g_jvs;
extern std::mutex g_jvsLock;

// Prints through the debug output when the module's verbosity is 1 or more.
void AmJvsLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Maps a base-board transfer code (negative) to the library's code.
int AmJvsMapBaseCode(int32_t code);
// Frees the oldest pending transfer of the node (its answer is no longer wanted).
void AmJvsAbandon(uint32_t node);
// The report size a command expects, from its bytes; may exceed 255.
int32_t AmJvsReportSize(const uint8_t* bytes, int32_t length);
