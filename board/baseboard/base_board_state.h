// State shared by the base-board command library's source files.
#pragma once

#include <cstdint>
#include <mutex>

#include "board/baseboard/base_board.h"

constexpr int BC_SLOT_COUNT = 128;
// Waits for the base board end with an error after this long.
constexpr int64_t BC_ACK_TIMEOUT_USEC = 10000000;
constexpr int64_t BC_HOST_COMMAND_WAIT_USEC = 5000;
constexpr int64_t BC_CLEANUP_WAIT_USEC = 200000;
constexpr int64_t BC_FD_READ_WAIT_USEC = 10;
constexpr uint32_t BC_PAUSE_USEC = 300000;
constexpr uint32_t BC_PIECE_PAUSE_USEC = 50;

// Library-managed shared-memory block (circular list with a sentinel).
struct BcShmBlock {
    BcShmBlock* next;
    BcShmBlock* previous;
    bool used;
    uint32_t offset;
    uint32_t size;
};

struct BcState {
    int fd = -1;
    uint32_t version = 0;
    char versionText[40] = {};
    bool driverShm = false;
    bool driverCmd = false;
    uint32_t logMask = 0;
    BcShmBlock* sentinel = nullptr;  // library-managed memory
    uint32_t busyMask = 0;           // library-managed commands
    uint32_t doneMask = 0;
    BcAck acks[BC_SLOT_COUNT] = {};
    BcTime sendTime[BC_SLOT_COUNT] = {};
};

extern BcState g_bc;
extern std::mutex g_bcCommandMutex;
extern std::mutex g_bcShmMutex;
extern std::mutex g_bcCopyMutex;

// A deadline on the project clock that also bounds the number of polls, so a
// clock that does not move cannot hold a caller for ever.
class BcDeadline {
public:
    explicit BcDeadline(int64_t timeoutUsec);
    // Reads the clock (counting one poll); true once the time is over.
    bool Expired();
    // The time (PlClockNowUsec's scale) at which the deadline is over.
    int64_t EndUsec() const;

private:
    BcTime m_start;
    int64_t m_timeout;
    int64_t m_polls = 0;
    int64_t m_maxPolls;
};

// Helpers that expect the command mutex held.
int32_t BcWriteHostCommandLocked(const BcCommand* command);
int32_t BcWaitAckOldLocked(int32_t ticket, int32_t* results, uint32_t flags);
int32_t BcFdReadLocked();
void BcCopyResults(const int32_t* source, int32_t* results, uint32_t flags);

// Library-managed memory list.
bool BcShmListCreate();
void BcShmListDestroy();

// Sends a command of up to seven argument words.
int32_t BcSend(uint32_t code, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0, uint32_t a4 = 0,
               uint32_t a5 = 0, uint32_t a6 = 0, uint32_t a7 = 0);

// Boot-host login and password for the boot line (settings).
bool BcBootLogin(char* out, size_t size);
bool BcBootPassword(char* out, size_t size);
