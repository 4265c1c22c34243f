// The JVS master's transfer table: sending through the base board, receiving
// with the answer check, the sense line and the deadline-bounded wait.
#include <cstdarg>
#include <cstring>

#include "board/baseboard/base_board.h"
#include "board/device/am_log.h"
#include "board/jvs/am_jvs.h"
#include "board/jvs/am_jvs_state.h"

// Carries requests to the nodes and brings their answers back through a table of transfer slots in
// g_jvs, guarded by g_jvsLock. Sending escapes the frame, claims a free slot, copies the bytes to
// the slot's shared memory and keeps the ticket of the started transfer. Receiving finds the slot
// by node address, polls that ticket, copies the answer out, frees the slot and checks the answer
// against the request. A slot stays claimed until its answer or an error arrives or AmJvsAbandon
// drops it.
int32_t amJvsDebugLevel = 0;
AmJvsState g_jvs;
std::mutex g_jvsLock;

namespace {

// Polls allowed per microsecond of a wait, so a clock that does not move
// cannot hold the caller for ever.
constexpr int64_t kPollsPerUsec = 100;

// The caller holds g_jvsLock. The buffer offsets stay with the slot for its next use.
void FreeSlot(AmJvsSlot& slot) {
    slot.busy = 0;
    slot.handle = -1;
    slot.node = 0;
}

}  // namespace

void AmJvsLog(const char* format, ...) {
    if (amJvsDebugLevel < 1) return;
    va_list args;
    va_start(args, format);
    AmLogV("", 256, format, args);
    va_end(args);
}

// Tests run from the highest code down, so each needs only a lower bound: -15 fails the first and
// passes the second. Pass errors only, since 0 or more would land in the first range.
int AmJvsMapBaseCode(int32_t code) {
    if (code >= -9) return AM_JVS_ERR_BASE_LOW;
    if (code >= -19) return AM_JVS_ERR_BASE_MID;
    if (code >= -29) return AM_JVS_ERR_ARGUMENT;
    return AM_JVS_ERR_NO_ROOM;
}

// Needed after a wait that timed out: the slot would otherwise stay claimed and be matched by the
// next receive for this node.
void AmJvsAbandon(uint32_t node) {
    std::lock_guard<std::mutex> lock(g_jvsLock);
    for (AmJvsSlot& slot : g_jvs.slots) {
        if (slot.busy && slot.node == node) {
            FreeSlot(slot);
            return;
        }
    }
}

int amJvsIsReady() {
    std::lock_guard<std::mutex> lock(g_jvsLock);
    return g_jvs.ready;
}

int amJvsGetNodeCount() {
    std::lock_guard<std::mutex> lock(g_jvsLock);
    return g_jvs.ready ? g_jvs.nodeCount : AM_JVS_ERR_NOT_READY;
}

int amJvsSetUserParser(AmJvsUserParser parser) {
    // Null is refused, so a hook once set can be replaced but not removed here.
    if (parser == nullptr) return AM_JVS_ERR_ARGUMENT;
    std::lock_guard<std::mutex> lock(g_jvsLock);
    g_jvs.parser = parser;
    return AM_JVS_OK;
}

int amJvsGetSense(int32_t* state) {
    if (state == nullptr) return AM_JVS_ERR_ARGUMENT;
    const int32_t ticket = bcJvsSenseSend();
    if (ticket < 0) return AM_JVS_ERR_FAILED;
    int32_t value = 0;
    // Zero counts as failure too, and *state is written only on success.
    if (bcJvsSenseWait(ticket, &value) <= 0) return AM_JVS_ERR_FAILED;
    *state = value;
    return AM_JVS_OK;
}

int amJvsSendRequest(const JvsRequest* request) {
    if (request == nullptr || request->length < 4) return AM_JVS_ERR_ARGUMENT;
    bool needsReady = false;
    for (uint32_t i = 0; i < AM_JVS_BUFFER_SIZE && request->commandIndex[i] != 0; ++i) {
        const uint32_t start = request->commandIndex[i];
        const uint8_t code = start < request->length ? request->frame[start] : 0;
        // Reset and address assignment run while the bus is being started, before ready is set;
        // other commands must wait for it.
        if (code != 0xF0 && code != 0xF1) needsReady = true;
    }
    uint8_t wire[AM_JVS_BUFFER_SIZE];
    // Done before the lock and the slot search, so a frame that is too long leaves the table
    // untouched.
    const int n = amJvsEscape(request->frame, request->length, wire, 255);
    if (n < 0) return AM_JVS_ERR_TOO_LONG;

    std::lock_guard<std::mutex> lock(g_jvsLock);
    if (!g_jvs.started || (needsReady && !g_jvs.ready)) return AM_JVS_ERR_NOT_READY;
    AmJvsSlot* slot = nullptr;
    for (AmJvsSlot& s : g_jvs.slots) {
        if (!s.busy) {
            slot = &s;
            break;
        }
    }
    if (slot == nullptr) return AM_JVS_ERR_NO_ROOM;
    slot->busy = 1;
    slot->node = request->address;
    if (bcShmWrite(slot->sendBuffer, wire, uint32_t(n)) != n) {
        FreeSlot(*slot);
        return AmJvsMapBaseCode(BC_ERR_DRIVER);
    }
    const int32_t ticket =
        bcJvsTransferSend(slot->sendBuffer, uint32_t(n), slot->recvBuffer, AM_JVS_BUFFER_SIZE);
    if (ticket < 0) {
        FreeSlot(*slot);
        return AmJvsMapBaseCode(ticket);
    }
    slot->handle = ticket;
    return AM_JVS_OK;
}

int amJvsRecvAcknowledge(const JvsRequest* request, JvsAnswer* answer) {
    if (request == nullptr || answer == nullptr) return AM_JVS_ERR_ARGUMENT;
    uint8_t raw[AM_JVS_BUFFER_SIZE];
    int32_t length = 0;
    {
        std::lock_guard<std::mutex> lock(g_jvsLock);
        if (!g_jvs.started) return AM_JVS_ERR_NOT_READY;
        AmJvsSlot* slot = nullptr;
        for (AmJvsSlot& s : g_jvs.slots) {
            if (s.busy && s.node == request->address) {
                slot = &s;
                break;
            }
        }
        if (slot == nullptr) return AM_JVS_ERR_NO_TRANSFER;
        int32_t offset = 0;
        const int32_t status = bcJvsTransferPoll(slot->handle, &offset, &length);
        // The slot stays claimed, so the caller can simply poll again.
        if (status == 0) return AM_JVS_NOT_YET;
        if (status < 0) {
            FreeSlot(*slot);
            return AmJvsMapBaseCode(status);
        }
        // The answer must lie inside this slot's receive buffer.
        const int64_t first = int64_t(offset) - int64_t(slot->recvBuffer);
        // The 64-bit sum cannot wrap, and the bound also keeps the read below within raw.
        if (length < 0 || first < 0 || first + length > int64_t(AM_JVS_BUFFER_SIZE)) {
            FreeSlot(*slot);
            answer->length = 0;
            return AM_JVS_ERR_ANSWER;
        }
        const int32_t read = length == 0 ? 0 : bcShmRead(uint32_t(offset), raw, uint32_t(length));
        FreeSlot(*slot);
        if (read != length) return AmJvsMapBaseCode(read < 0 ? read : BC_ERR_DRIVER);
    }
    // Runs after the lock is released, because amJvsCheckAnswer takes g_jvsLock itself to read the
    // parser hook.
    return amJvsCheckAnswer(request, answer, raw, length);
}

int amJvsWaitAcknowledge(const JvsRequest* request, JvsAnswer* answer, const AmMiscTime* sentAt,
                         int64_t limitUsec) {
    if (request == nullptr || answer == nullptr) return AM_JVS_ERR_ARGUMENT;
    AmMiscTime start;
    if (sentAt != nullptr)
        start = *sentAt;
    else
        amMiscGetTime(&start);
    const int64_t limit = limitUsec > 0 ? limitUsec : 0;
    // A limit of 15000 allows 1,501,000 polls; the extra 1000 leave room when the limit is 0.
    const int64_t maxPolls = limit * kPollsPerUsec + 1000;
    for (int64_t polls = 1;; ++polls) {
        const int r = amJvsRecvAcknowledge(request, answer);
        if (r != AM_JVS_NOT_YET) return r;
        AmMiscTime now;
        amMiscGetTime(&now);
        // Tested after the poll, so an answer present at the deadline is still taken. On this
        // return the slot remains claimed.
        if (amMiscElapsedUsec(&start, &now) >= limit || polls >= maxPolls) return AM_JVS_NOT_YET;
    }
}
