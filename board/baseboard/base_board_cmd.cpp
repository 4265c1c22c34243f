// Base-board commands: sending and acknowledges, driver-managed and
// library-managed (drivers older than 0.15).
#include <cstring>

#include "board/baseboard/base_board.h"
#include "board/baseboard/base_board_state.h"
#include "framework/core/debug.h"
#include "platform/lbb_device.h"

// Sends eight-word commands to the base board and collects their acknowledges by ticket.
// bcSendBaseCommand and bcWaitAck choose the path by g_bc.driverCmd: when set, the driver issues
// tickets and matches acknowledges, otherwise the functions ending in Locked do so with the slot
// table in g_bc. Those expect the caller to hold g_bcCommandMutex, which is not recursive, so they
// must not call the public functions. A wait keeps the mutex until it ends, holding up other
// threads' sends. BcCopyResults takes the result count from the flags: 0 means 1, and anything
// above 6 is cut to 6.
void BcCopyResults(const int32_t* source, int32_t* results, uint32_t flags) {
    if (results == nullptr) return;
    uint32_t n = flags & BC_ACK_WORDS_MASK;
    if (n == 0) n = 1;
    if (n > 6) n = 6;
    memcpy(results, source, n * sizeof(int32_t));
}

// Claims a slot and returns its number as the ticket; the same number travels inside the command
// word so the acknowledge can be matched to it.
int32_t BcWriteHostCommandLocked(const BcCommand* command) {
    // Wait for the command area; a failed status request counts as busy.
    BcTime start = bcGetTime();
    BcDeadline bound(BC_HOST_COMMAND_WAIT_USEC);
    for (;;) {
        uint32_t status = 0x80000000u;
        if (LbbIoctl(g_bc.fd, LBB_IOC_STATUS, reinterpret_cast<uintptr_t>(&status)) != 0)
            status = 0x80000000u;
        if ((status & 0x80000000u) == 0) break;
        if (bcTimeDiff(start, bcGetTime()) >= BC_HOST_COMMAND_WAIT_USEC || bound.Expired())
            return BC_ERR_BUSY;
    }
    const uint32_t code = command->word[0];
    // Codes below 0x1000 search from slot 0, the others from slot 64.
    const int first = code < 0x1000 ? 0 : 64;
    int slot = -1;
    for (int s = first; s < first + 64; ++s) {
        // The mask bit is the slot modulo 32, so slots 0 and 64 share bit 0 and only one of them
        // can be outstanding at a time.
        if ((g_bc.busyMask & (1u << (s % 32))) == 0) {
            slot = s;
            break;
        }
    }
    if (slot < 0) return BC_ERR_BUSY;  // every slot awaits its acknowledge
    g_bc.busyMask |= 1u << (slot % 32);
    BcCommand record = *command;
    // The top bit marks the command and bits 24 to 30 carry the slot: code 0x120 in slot 3 becomes
    // 0x83000120.
    record.word[0] = (code & 0xFFFFFF) | 0x80000000u | uint32_t(slot) << 24;
    if (LbbIoctl(g_bc.fd, LBB_IOC_CMD, reinterpret_cast<uintptr_t>(&record)) != 0) {
        // No acknowledge will come for a command that was not accepted, so its slot is given back
        // here.
        g_bc.busyMask &= ~(1u << (slot % 32));
        return BC_ERR_ARGUMENT;
    }
    g_bc.sendTime[slot] = bcGetTime();
    return slot;
}

// Files at most one acknowledge in the table, whichever ticket it belongs to: 1 when stored, 0
// when none came in time, negative on a driver error.
int32_t BcFdReadLocked() {
    int ready = LbbWaitReadable(g_bc.fd, BC_FD_READ_WAIT_USEC);
    if (ready < 0) return BC_ERR_DRIVER;
    if (ready == 0) return 0;
    BcAck record;
    if (LbbIoctl(g_bc.fd, LBB_IOC_READ_ACK, reinterpret_cast<uintptr_t>(&record)) != 0)
        return BC_ERR_DRIVER;
    // Undoes the packing of the send side: an id of 0x83000120 yields slot 3.
    const int slot = (uint32_t(record.id) >> 24) & 0x7F;
    g_bc.acks[slot] = record;
    g_bc.doneMask |= 1u << (slot % 32);
    return 1;
}

// Reads acknowledges until this ticket's one is in the table. Those of other tickets that arrive
// meanwhile stay there for their own waiters.
int32_t BcWaitAckOldLocked(int32_t ticket, int32_t* results, uint32_t flags) {
    if (ticket < 0 || ticket >= BC_SLOT_COUNT) return BC_ERR_TICKET;
    const uint32_t bit = 1u << (ticket % 32);
    BcDeadline deadline(BC_ACK_TIMEOUT_USEC);
    for (;;) {
        int32_t got = BcFdReadLocked();
        if (got < 0) return got;
        // The done bit is shared by slots 32 apart: take the record only when
        // it is this ticket's.
        if ((g_bc.doneMask & bit) != 0 && g_bc.acks[ticket].status != 0) {
            const int32_t status = g_bc.acks[ticket].status;
            BcCopyResults(g_bc.acks[ticket].result, results, flags);
            g_bc.busyMask &= ~bit;
            g_bc.doneMask &= ~bit;
            // A zero status marks an empty entry; left in place, this record could be taken for
            // the answer to the slot's next command.
            g_bc.acks[ticket] = BcAck{};
            return status;
        }
        // One read has been tried by now, so a poll still collects an acknowledge that is ready.
        if ((flags & BC_ACK_POLL) != 0) return 0;
        if (deadline.Expired()) {
            PlErrorPrintf("bcWaitAckOld: no acknowledge. ID=%08X", uint32_t(ticket));
            return BC_ERR_BUSY;
        }
    }
}

int32_t bcWriteHostCommand(const BcCommand* command) {
    if (command == nullptr || g_bc.fd < 0) return BC_ERR_ARGUMENT;
    std::lock_guard<std::mutex> lock(g_bcCommandMutex);
    return BcWriteHostCommandLocked(command);
}

int32_t bcWaitAckOld(int32_t ticket, int32_t* results, uint32_t flags) {
    if (g_bc.fd < 0) return BC_ERR_DRIVER;
    std::lock_guard<std::mutex> lock(g_bcCommandMutex);
    return BcWaitAckOldLocked(ticket, results, flags);
}

int32_t bcFdRead() {
    if (g_bc.fd < 0) return BC_ERR_DRIVER;
    std::lock_guard<std::mutex> lock(g_bcCommandMutex);
    return BcFdReadLocked();
}

int32_t bcSendBaseCommand(const BcCommand* command) {
    if (command == nullptr || g_bc.fd < 0) return BC_ERR_ARGUMENT;
    std::lock_guard<std::mutex> lock(g_bcCommandMutex);
    if (!g_bc.driverCmd) return BcWriteHostCommandLocked(command);
    // The driver writes the ticket into word 0, so it gets a copy and the caller's command stays
    // unchanged.
    BcCommand record = *command;
    if (LbbIoctl(g_bc.fd, LBB_IOC_SEND, reinterpret_cast<uintptr_t>(&record)) != 0)
        return BC_ERR_DRIVER;
    if ((record.word[0] & 0x80000000u) == 0) return BC_ERR_ARGUMENT;
    // The top bit only reports acceptance. Dropping it keeps tickets non-negative and apart from
    // error codes: 0x80000005 gives ticket 5.
    return int32_t(record.word[0] & 0x7FFFFFFF);
}

int32_t bcWaitAck(int32_t ticket, int32_t* results, uint32_t flags) {
    if (g_bc.fd < 0) return BC_ERR_DRIVER;
    std::lock_guard<std::mutex> lock(g_bcCommandMutex);
    if (!g_bc.driverCmd) return BcWaitAckOldLocked(ticket, results, flags);
    if (ticket == -1) {
        bcLog(1, "[%s] ID=%08X\n", "bcWaitAck", uint32_t(ticket));
        return BC_ERR_DRIVER;
    }
    BcDeadline deadline(BC_ACK_TIMEOUT_USEC);
    for (;;) {
        // Rebuilt on each pass because the driver answers in the same record.
        BcAck record{};
        record.id = ticket;
        if (LbbIoctl(g_bc.fd, LBB_IOC_ACK, reinterpret_cast<uintptr_t>(&record)) != 0)
            return BC_ERR_DRIVER;
        // The ticket goes in with its top bit clear; the driver sets that bit, making the id
        // negative, once the acknowledge is there.
        if (record.id < 0 && record.status != 0) {
            BcCopyResults(record.result, results, flags);
            return record.status;
        }
        // A return of 0 means still pending, which is why a record with status 0 is not accepted
        // above.
        if ((flags & BC_ACK_POLL) != 0) return 0;
        if (deadline.Expired()) {
            PlErrorPrintf("bcWaitAck: no acknowledge. ID=%08X", uint32_t(ticket));
            return BC_ERR_BUSY;
        }
    }
}

int32_t BcSend(uint32_t code, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
               uint32_t a6, uint32_t a7) {
    BcCommand command{{code, a1, a2, a3, a4, a5, a6, a7}};
    return bcSendBaseCommand(&command);
}
