// The base board's command table: senders, polls and combined forms.
#include <cstdio>
#include <cstring>

#include "board/baseboard/base_board.h"
#include "board/baseboard/base_board_state.h"

namespace {

// Wraps the base board's command codes in functions over BcSend and bcWaitAck. Send functions
// return a ticket or a negative error; poll functions ask once and return 0 while the acknowledge
// is pending; the run forms do both steps and reduce the outcome to 1 or 0. Each ticket should be
// followed until a non-zero answer, as that is what releases its slot when the library manages
// commands. Some codes also need a pause after the send or the answer, which the helpers add.
// Swap32 reverses byte order: 0x12345678 becomes 0x78563412.
uint32_t Swap32(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// Completed poll (non-zero result) followed by the table's pause.
int32_t PollPaused(int32_t ticket, int32_t* result) {
    int32_t r = bcWaitAck(ticket, result, BC_ACK_POLL | 1);
    // Errors are non-zero and pause too; a pending poll returns without this delay.
    if (r != 0) bcUsleep(BC_PAUSE_USEC);
    return r;
}

// Send and wait; 1 when the status is positive, else 0.
int RunPositive(int32_t ticket, bool pause) {
    // A failed send has no acknowledge to wait for, so the error ends here as 0.
    if (ticket < 0) return 0;
    int32_t result = 0;
    int32_t status = bcWaitAck(ticket, &result, 1);
    if (pause) bcUsleep(BC_PAUSE_USEC);
    return status > 0 ? 1 : 0;
}

}  // namespace

int32_t bcCmd110Send() { return BcSend(0x110); }

int32_t bcPoll1(int32_t ticket, int32_t* result) {
    // The low bits of the flags are the number of result words to copy.
    return bcWaitAck(ticket, result, BC_ACK_POLL | 1);
}

int32_t bcPoll2(int32_t ticket, int32_t* result0, int32_t* result1) {
    if (result0 == nullptr || result1 == nullptr) return BC_ERR_TICKET;
    int32_t r[2] = {0, 0};
    // Collected in a local array so that the caller's two values stay untouched while the command
    // is pending.
    int32_t status = bcWaitAck(ticket, r, BC_ACK_POLL | 2);
    if (status != 0) {
        *result0 = r[0];
        *result1 = r[1];
    }
    return status;
}

// The array must have room for three words, since that many are copied on completion.
int32_t bcPoll3(int32_t ticket, int32_t result[3]) {
    if (result == nullptr) return BC_ERR_TICKET;
    return bcWaitAck(ticket, result, BC_ACK_POLL | 3);
}

// The board writes its answer into shared memory, from where it is read into info. The structure
// is not cleared beforehand, so nothing in it should be used after a return of 0.
int bcGetBaseBoardInfo(BcBaseBoardInfo* info) {
    if (info == nullptr) return 0;
    const uint32_t buffer = bcShmAlloc(1024);
    if (buffer == 0) return 0;
    int ok = 0;
    int32_t ticket = BcSend(0x120, buffer, 1024);
    int32_t result = 0;
    if (ticket >= 0 && bcWaitAck(ticket, &result, 1) > 0 &&
        bcShmRead(buffer, info, sizeof *info) == int32_t(sizeof *info)) {
        // Only the two version arrays are byte-swapped; the other fields stay as the board stored
        // them.
        for (uint32_t& w : info->versionA) w = Swap32(w);
        for (uint32_t& w : info->versionB) w = Swap32(w);
        ok = 1;
    }
    bcShmFree(buffer);
    return ok;
}

// The data must already be in shared memory at shmOffset and stay there until this returns. Any
// status below 1 becomes BC_ERR_ARGUMENT, so success is a value of at least 1, which the boot
// sector code tests for.
int32_t bcWriteFlash(uint32_t flashOffset, uint32_t shmOffset, uint32_t length) {
    int32_t ticket = BcSend(0x180, flashOffset, shmOffset, length, 0);
    if (ticket < 0) return BC_ERR_ARGUMENT;
    int32_t result = 0;
    int32_t status = bcWaitAck(ticket, &result, 1);
    return status < 1 ? BC_ERR_ARGUMENT : status;
}

int32_t bcJvsSenseSend() { return BcSend(0x210); }

int32_t bcJvsSensePoll(int32_t ticket, int32_t* sense) {
    return bcWaitAck(ticket, sense, BC_ACK_POLL | 1);
}

// Unlike the poll, blocks until the acknowledge or the timeout, holding the command mutex
// meanwhile.
int32_t bcJvsSenseWait(int32_t ticket, int32_t* sense) { return bcWaitAck(ticket, sense, 1); }

// Passes offsets and sizes, not bytes: the request must be in place before the call, and both
// areas must be left alone until the poll returns non-zero.
int32_t bcJvsTransferSend(uint32_t requestOffset, uint32_t requestLength, uint32_t answerOffset,
                          uint32_t answerSize) {
    return BcSend(0x220, requestOffset, requestLength, answerOffset, answerSize);
}

int32_t bcJvsTransferPoll(int32_t ticket, int32_t* answerOffset, int32_t* answerLength) {
    return bcPoll2(ticket, answerOffset, answerLength);
}

int32_t bcCmd360Send(uint32_t a, uint32_t b, uint32_t c) { return BcSend(0x360, a, b, c); }
int32_t bcCmd360Poll(int32_t ticket, int32_t* result) { return PollPaused(ticket, result); }
int bcCmd360Run(uint32_t a, uint32_t b, uint32_t c) {
    return RunPositive(bcCmd360Send(a, b, c), true);
}

int32_t bcCmd370Send(uint32_t a, uint32_t b, uint32_t c) {
    int32_t ticket = BcSend(0x370, a, b, c);
    // This command pauses after the send as well, so bcCmd370Run pauses twice.
    bcUsleep(BC_PAUSE_USEC);
    return ticket;
}
int32_t bcCmd370Poll(int32_t ticket, int32_t* result) { return PollPaused(ticket, result); }
int bcCmd370Run(uint32_t a, uint32_t b, uint32_t c) {
    return RunPositive(bcCmd370Send(a, b, c), true);
}

int32_t bcCmd410Send() { return BcSend(0x410); }
int32_t bcCmd440Send() { return BcSend(0x440); }
int32_t bcCmd430Send(uint32_t a, uint32_t b) { return BcSend(0x430, a, b); }
// The arguments go out in reverse order: second becomes word 1 and first becomes word 2.
int32_t bcCmdF10Send(uint32_t first, uint32_t second) { return BcSend(0xF10, second, first); }

// The code decides how much of further is read: one word for 0x810, 0x820, 0x830 and 0x880, two
// for 0x840, and none for 0x850 to 0x870, where it may be null.
int32_t bcCmd8Send(uint32_t code, const uint32_t three[3], const uint32_t pair[2],
                   const uint32_t* further) {
    if (three == nullptr || pair == nullptr) return BC_ERR_ARGUMENT;
    uint32_t w6 = 0, w7 = 0;
    switch (code) {
        case 0x810:
        case 0x820:
        case 0x830:
        case 0x880:
            if (further == nullptr) return BC_ERR_ARGUMENT;
            w6 = further[0];
            break;
        case 0x840:
            if (further == nullptr) return BC_ERR_ARGUMENT;
            w6 = further[0];
            w7 = further[1];
            break;
        case 0x850:
        case 0x860:
        case 0x870:
            break;
        default:
            // An unlisted code is refused before anything reaches the board.
            return BC_ERR_ARGUMENT;
    }
    return BcSend(code, three[0], three[1], three[2], pair[0], pair[1], w6, w7);
}

int32_t bcCmdESend(uint32_t code) {
    if (code != 0xE30 && code != 0xE40 && code != 0xE50 && code != 0xE60) return BC_ERR_ARGUMENT;
    return BcSend(code);
}

// A refused code arrives at RunPositive as a negative ticket and so returns 0.
int bcCmdERun(uint32_t code) { return RunPositive(bcCmdESend(code), false); }

int32_t bcLoadToShmSend(uint32_t shmOffset, uint32_t address, uint32_t length) {
    // This command takes a full address, whereas 0x120 and 0x180 are given the bare shared-memory
    // offset.
    const uint32_t target = BC_SHM_BASE + shmOffset;
    // One OR tests all three values for multiples of four: a length of 6 has bit 1 set and is
    // refused.
    if (((target | address | length) & 3) != 0) return BC_ERR_ARGUMENT;
    int32_t ticket = BcSend(0xF60, target, address, length);
    if (ticket >= 0) bcUsleep(BC_PAUSE_USEC);
    return ticket;
}

int32_t bcLoadToShmPoll(int32_t ticket, int32_t* result) { return PollPaused(ticket, result); }

int32_t bcWriteBase40() {
    // Six big-endian 16-bit values as the base board stores them.
    alignas(4) const uint8_t values[12] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0, 0, 0, 0, 0, 0};
    // The array is aligned to four bytes because bcSramCopyTo refuses other host addresses.
    return bcSramCopyTo(0x40, values, sizeof values);
}

int32_t bcReadBase44() {
    alignas(4) uint8_t bytes[4] = {};
    // Copies work in multiples of four, so four bytes are fetched although the value takes two.
    int32_t rc = bcSramCopyFrom(bytes, 0x44, 4);
    if (rc < 0) return rc;
    // Joins the bytes high first and keeps the sign: 0x02, 0x00, as bcWriteBase40 stores them
    // here, gives 512, and 0xFF, 0xFE gives -2.
    return int16_t(uint16_t(bytes[0]) << 8 | bytes[1]);
}

// Fills exactly 16 bytes; memcpy lets the record sit at any alignment.
void bcInitRecord16(void* record) {
    if (record == nullptr) return;
    auto* p = static_cast<uint8_t*>(record);
    const uint32_t first = 0x5555AAAA, second = 0;
    memcpy(p, &first, 4);
    memcpy(p + 4, &second, 4);
    memset(p + 8, 0xFF, 8);
}

char* bcFormatRecordNumber(char* out, size_t size, const uint8_t record[4]) {
    if (out != nullptr && size != 0) snprintf(out, size, "%u", unsigned(record[3]));
    return out;
}

char* bcFormatRecordDate(char* out, size_t size, const uint8_t record[4]) {
    if (out != nullptr && size != 0)
        snprintf(out, size, "%02hhx%02hhx/%hhx/%hhx", record[0], record[1], record[2], record[3]);
    return out;
}
