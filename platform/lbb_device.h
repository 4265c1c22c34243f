// Stand-in for the base-board driver node "/dev/lbb": an in-process simulation
// of the driver and of the base board behind it, answering the driver
// requests the base-board command library uses.
//
// Base-board address map of the simulation:
//   0x00000000-0x0003FFFF  backup SRAM (256 KiB), file <state>/dev/lbb.sram
//   0x00F00000-0x00F7FFFF  shared-memory window (512 KiB, not kept)
//   0xFFC00000-0xFFFFFFFF  flash (4 MiB, boot sector at 0xFFFF0000 = flash
//                          offset 0x3F0000), file <state>/dev/lbb.flash
// Writes to SRAM and flash reach their file (pwrite + fdatasync on a
// fixed-size image) before the request returns; a torn write can only touch
// the bytes being written. Flash is written only by command 0x180.
//
// Every request answers 0 on success and -1 on failure, as ioctl does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum : unsigned long {
    LBB_IOC_GET_VERSION = 0x8004BC02,  // 4 bytes out
    LBB_IOC_SEND = 0xC020BC06,         // command record in, word 0 out
    LBB_IOC_ACK = 0xC020BC07,          // acknowledge record in and out
    LBB_IOC_SHM_ALLOC = 0xBC0A,        // one word: size in, offset out
    LBB_IOC_SHM_FREE = 0xBC0B,         // one word: offset
    LBB_IOC_RESET = 0x300,             // reset the command area
    LBB_IOC_CMD = 0x100,               // command record into its slot
    LBB_IOC_STATUS = 0x101,            // one word out: bit 31 busy
    LBB_IOC_READ_ACK = 0x201,          // 32 bytes out
    LBB_IOC_SEEK = 0x400,              // the shared-memory offset as the value
    LBB_IOC_COPY_TO = 0x600,           // LbbCopyTo
    LBB_IOC_COPY_FROM = 0x601,         // LbbCopyFrom
};

constexpr uint32_t LBB_SRAM_BASE = 0x00000000;
constexpr uint32_t LBB_SRAM_SIZE = 0x40000;
constexpr uint32_t LBB_SHM_BASE = 0x00F00000;
constexpr uint32_t LBB_SHM_SIZE = 0x80000;
constexpr uint32_t LBB_FLASH_BASE = 0xFFC00000;
constexpr uint32_t LBB_FLASH_SIZE = 0x400000;

// Argument of LBB_IOC_COPY_TO: host memory to the base board.
struct LbbCopyTo {
    uint32_t destination;  // base-board address
    const void* source;    // host address
    uint32_t length;
};

// Argument of LBB_IOC_COPY_FROM: base-board memory to the host.
struct LbbCopyFrom {
    void* destination;  // host address
    uint32_t source;    // base-board address
    uint32_t length;
};

// The JVS bus behind the base board (commands 0x210 and 0x220).
class LbbJvsBus {
public:
    virtual ~LbbJvsBus() = default;
    // Sense line: 1 all nodes addressed, 2 no node connected, 3 a node waits for its address.
    virtual int32_t Sense() = 0;
    // Sends one request frame and answers the answer length (at most the
    // capacity) or a negative transfer code.
    virtual int32_t Transfer(const uint8_t* request, uint32_t length, uint8_t* answer,
                             uint32_t capacity) = 0;
};

// Behaviour of the simulated driver and board; read at every request.
struct LbbConfig {
    uint8_t version[4] = {1, 0, 0, 0};  // driver version bytes
    bool versionQueryFails = false;
    bool resetFails = false;     // request 0x300 fails
    bool busy = false;           // command area stays busy (request 0x101)
    bool holdAcks = false;       // no command is ever acknowledged
    int64_t ackLatencyUsec = 0;  // project-clock time from send to acknowledge
    // Base-board information record (command 0x120).
    char infoText[8] = {'L', 'B', 'B', '-', 'S', 'I', 'M', 0};
    uint32_t infoVersionSelect = 0;
    uint32_t infoVersion[3] = {0x01000000, 0, 0};
    bool trace = false;  // keep a trace of the requests (LbbTakeTrace)
};

// One traced request: commands (0xC020BC06, 0x100) with their record, copies
// (0x600, 0x601) with the base-board address in word 0 and the length in word 1.
struct LbbTraceEntry {
    unsigned long request;
    uint32_t word[8];
};

void LbbSetConfig(const LbbConfig& config);
LbbConfig LbbGetConfig();
void LbbResetConfig();
// The bus answering JVS commands, or null (sense 2, transfers fail with -1).
void LbbSetJvsBus(LbbJvsBus* bus);
// Hands out and clears the requests traced so far (at most 4096 are kept).
std::vector<LbbTraceEntry> LbbTakeTrace();

// Opens the device for a board path ("/dev/lbb", mapped into the state
// directory): a descriptor (>= 0) or -1.
int LbbOpen(const char* boardPath);
int LbbClose(int fd);
// Driver request; the argument is a pointer or, for 0x400, the value.
int LbbIoctl(int fd, unsigned long request, uintptr_t argument);
// Read or write of the shared-memory window at the position set by 0x400:
// the byte count, or -1.
int64_t LbbRead(int fd, void* buffer, size_t length);
int64_t LbbWrite(int fd, const void* buffer, size_t length);
// Waits up to the time (project clock) for an acknowledge record to read
// (library-managed commands): 1 readable, 0 not, -1 bad descriptor.
int LbbWaitReadable(int fd, int64_t timeoutUsec);
