// Per-frame board input/output path: the credit engine's events for the I/O
// nodes and the credit record written back when it changed.
#include "board/backup/am_backup.h"
#include "board/credit/am_credit.h"
#include "board/io/board_io_internal.h"
#include "framework/core/debug.h"

int32_t g_boardIoSaveFailing = 0;

void BoardIoSendCoinCounter() {
    if (g_boardIoEvent.kind == 0) {
        const AmCreditEvent* next = amCreditGetEvent();
        if (next == nullptr) return;
        g_boardIoEvent = *next;
    }
    if (g_boardIoEvent.kind != 1) {
        // Only switch-type coin sources make other kinds; none is fed here.
        g_boardIoEvent = AmCreditEvent{};
        return;
    }
    BoardIoState& s = g_boardIo;
    if (s.nodeCount < 1) return;
    uint8_t address = 0;
    if (g_boardIoEvent.source == 1)
        address = s.player1Node;
    else if (g_boardIoEvent.source == 2)
        address = s.player2Node;
    if (address == 0) return;
    const int polled = BoardIoPolledNodes();
    for (int i = 0; i < polled; ++i) {
        JvsNodeRecord& r = s.nodes[i];
        if (r.address != address) continue;
        // While an answer is outstanding the request is not sent and is built
        // anew next frame; the event waits so that its command is not lost.
        if (r.pending) return;
        if (amJvsReqCoinDecrease(&r.request, uint8_t(g_boardIoEvent.slot),
                                 uint16_t(g_boardIoEvent.amount)) == AM_JVS_OK)
            g_boardIoEvent = AmCreditEvent{};
        return;
    }
}

void BoardIoSaveCredits() {
    BoardIoState& s = g_boardIo;
    amCreditGetPlayerRecords(s.credit.players);
    if (amCreditTestAndClearChange(AM_CREDIT_CHANGE_CREDITS)) s.creditDirty = 1;
    amCreditGetBookkeeping(&s.credit.bookkeeping);
    if (amCreditTestAndClearChange(AM_CREDIT_CHANGE_BOOKKEEPING)) s.creditDirty = 1;
    if (!s.creditDirty) return;
    const int r = amBackupRecordWrite(&s.credit, AmSystemRecordTable[AM_SYSREC_CREDIT]);
    if (r == 0) {
        s.creditDirty = 0;
        g_boardIoSaveFailing = 0;
        return;
    }
    if (!g_boardIoSaveFailing)
        PlErrorPrintf(
            "BoardIoSaveCredits: writing the credit record failed (%d); tried again "
            "next frame",
            r);
    g_boardIoSaveFailing = 1;
}
