// Per-frame board input/output path: sending, collecting with the per-frame
// answer deadline, the error history, decoding and the next requests.
#include <algorithm>

#include "board/credit/am_credit.h"
#include "board/device/am_dipsw.h"
#include "board/io/board_io_internal.h"

namespace {

// Bits that differ become edges: going from 0x03 to 0x06 gives pressed 0x04 and released 0x01.
void Apply(BoardIoSwitch& s, uint8_t value) {
    const uint8_t old = s.current;
    s.previous = old;
    s.current = value;
    s.pressed = uint8_t(value & ~old);
    s.released = uint8_t(old & ~value);
}

// Keeps the last level but clears the edges, so a frame without a fresh answer does not report the
// same press twice.
void Hold(BoardIoSwitch& s) {
    s.previous = s.current;
    s.pressed = 0;
    s.released = 0;
}

// The ring overwrites its oldest entry, so it covers the last 600 logged answers; one good answer
// ends the consecutive run.
void Log(int failed) {
    BoardIoState& s = g_boardIo;
    s.consecutiveFailures = failed ? s.consecutiveFailures + 1 : 0;
    s.failureRing[s.ringIndex] = failed;
    s.ringIndex = (s.ringIndex + 1) % BOARD_IO_ERROR_RING;
}

uint16_t BigEndian(const uint8_t bytes[2]) { return uint16_t(bytes[0] << 8 | bytes[1]); }

}  // namespace

int BoardIoPolledNodes() {
    const BoardIoState& s = g_boardIo;
    const int count = std::clamp(s.nodeCount, 0, BOARD_IO_MAX_NODES);
    return s.testMode ? count : std::min(count, 2);
}

// Entries are 0 or 1, so their sum is the number of failures. The limits are passed at 10 failures
// in a row or 60 in the ring.
int BoardIoTooManyErrors() {
    const BoardIoState& s = g_boardIo;
    if (s.consecutiveFailures > BOARD_IO_MAX_CONSECUTIVE_FAILURES) return 1;
    int failed = 0;
    for (int entry : s.failureRing) failed += entry;
    return failed > BOARD_IO_MAX_RING_FAILURES ? 1 : 0;
}

void BoardIoStartRequests() {
    const int polled = BoardIoPolledNodes();
    for (int i = 0; i < polled; ++i) {
        JvsNodeRecord& r = g_boardIo.nodes[i];
        // A record still waiting for its answer is not sent again. A failed send leaves pending at
        // 0, so the next frame tries anew.
        if (r.address == 0 || r.pending) continue;
        if (amJvsSendRequest(&r.request) == AM_JVS_OK) {
            r.pending = 1;
            amMiscGetTime(&r.sendTime);
        }
    }
}

void BoardIoPollDipSwitches() {
    BoardIoDip& d = g_boardIo.dip;
    uint8_t value = 0;
    const uint8_t old = d.current;
    d.previous = old;
    if (amDipswRead(&value) == 0) {
        d.current = value;
        d.turnedOn = uint8_t(value & ~old);
        d.turnedOff = uint8_t(old & ~value);
    } else {
        // A failed read keeps the last switch value and reports no edges.
        d.turnedOn = 0;
        d.turnedOff = 0;
    }
}

void BoardIoHoldInputs(JvsNodeRecord* record) {
    Hold(record->system);
    Hold(record->player1);
    Hold(record->player1Second);
    for (BoardIoChannel& c : record->channel) {
        c.previous = c.current;
        c.delta = 0;
    }
}

int BoardIoDecode(JvsNodeRecord* record) {
    const JvsRequest* req = &record->request;
    const JvsAnswer* ans = &record->answer;
    uint8_t value = 0;
    if (amJvsGetSwitch(req, ans, 255, 1, &value) == AM_JVS_OK)
        Apply(record->system, value);
    else
        Hold(record->system);
    uint8_t player[2] = {0, 0};
    if (amJvsGetSwitch(req, ans, 0, 2, player) == AM_JVS_OK) {
        Apply(record->player1, player[0]);
        Apply(record->player1Second, player[1]);
    } else {
        Hold(record->player1);
        Hold(record->player1Second);
    }
    for (int ch = 0; ch < BOARD_IO_CHANNELS; ++ch) {
        BoardIoChannel& c = record->channel[ch];
        uint8_t bytes[2];
        // Set before the read, so that a channel that cannot be read ends with previous equal to
        // current and a delta of 0.
        c.previous = c.current;
        if (amJvsGetAnalog(req, ans, uint8_t(ch), bytes) == AM_JVS_OK) {
            c.current = BigEndian(bytes);
            // The 16-bit difference survives a wrap of the counter: from 65530 to 5 the delta is
            // 11, not -65525.
            c.delta = int16_t(uint16_t(c.current - c.previous));
        } else {
            c.delta = 0;
        }
    }

    const BoardIoState& s = g_boardIo;
    int source = 0;
    // Address 0 means an unassigned feeder, but it cannot match here, since BoardIoCollect skips
    // records with address 0.
    if (record->address == s.player1Node)
        source = 1;
    else if (record->address == s.player2Node)
        source = 2;
    if (source == 0) return 0;
    // Capped at 2, the size of the values array, however many slots the node reports.
    const int slots = std::min<int>(record->info.features.coinInput.slots, 2);
    uint16_t values[2] = {0x8000, 0x8000};
    uint32_t service = 0;
    if (!s.testMode) {
        for (int slot = 1; slot <= slots; ++slot) {
            uint8_t bytes[2];
            const int r = amJvsGetCoin(req, ans, uint8_t(slot), bytes);
            // One unreadable slot skips the feed for this node this frame, so the credit engine
            // never gets a half-filled set. Switches and channels are already updated by then.
            if (r != AM_JVS_OK) return r;
            values[slot - 1] = BigEndian(bytes);
        }
        if (record->player1.current & BOARD_IO_P1_SERVICE) service = 16;
    }
    // In test mode the engine is still called, but with the starting values and no service, so
    // coins and the service button do not reach it.
    amCreditFeed(source, slots, values, service);
    return 0;
}

void BoardIoCollect() {
    const int polled = BoardIoPolledNodes();
    for (int i = 0; i < polled; ++i) {
        JvsNodeRecord& r = g_boardIo.nodes[i];
        if (r.address == 0 || !r.pending) continue;
        // At least one receive; the busy wait ends at the deadline counted
        // from the send time, so an answer late past it is taken next frame.
        const int result =
            amJvsWaitAcknowledge(&r.request, &r.answer, &r.sendTime, AM_JVS_FRAME_WAIT_USEC);
        // A late answer is not logged as a failure. Pending stays set, which keeps
        // BoardIoStartRequests from sending and brings the record back here next frame.
        if (result == AM_JVS_NOT_YET) {
            BoardIoHoldInputs(&r);
            continue;
        }
        r.pending = 0;
        if (result == AM_JVS_OK) {
            // Logging stops once the limits are passed. The history then stays frozen, which is
            // what latches BoardIoTooManyErrors.
            if (!BoardIoTooManyErrors()) Log(0);
            BoardIoDecode(&r);
        } else {
            if (!BoardIoTooManyErrors()) Log(1);
            BoardIoHoldInputs(&r);
        }
    }
}

// Asks only for what the node's feature table offers, and the first command that fails ends the
// chain. The two switch bytes and eight channels match what BoardIoDecode reads.
int BoardIoBuildRequest(JvsNodeRecord* record) {
    const JvsFeatureTable& f = record->info.features;
    int r = amJvsInitRequest(&record->request, record->address);
    if (r == AM_JVS_OK && f.switchInput.players != 0) r = amJvsReqSwitch(&record->request, 1, 2);
    if (r == AM_JVS_OK && f.analogInput.channels != 0)
        r = amJvsReqAnalog(&record->request, BOARD_IO_CHANNELS);
    if (r == AM_JVS_OK && f.coinInput.slots != 0)
        r = amJvsReqCoin(&record->request, f.coinInput.slots);
    return r;
}

void BoardIoPrepareRequests() {
    const int polled = BoardIoPolledNodes();
    for (int i = 0; i < polled; ++i) {
        JvsNodeRecord& r = g_boardIo.nodes[i];
        if (r.address != 0) BoardIoBuildRequest(&r);
    }
}

// The order matters: answers are decoded against the requests they belong to before those are
// rebuilt, and the coin command is added after the rebuild, which would otherwise discard it.
// Saving comes last, so credits fed this frame are included.
void BoardIoPoll() {
    BoardIoPollDipSwitches();
    BoardIoCollect();
    BoardIoPrepareRequests();
    if (!g_boardIo.testMode) {
        BoardIoSendCoinCounter();
        BoardIoSaveCredits();
    }
}
