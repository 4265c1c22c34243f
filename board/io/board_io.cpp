// Per-frame board input/output path: start, device initialisation with the
// JVS identification, shutdown and the state queries.
#include "board/io/board_io.h"

#include <cstring>

#include "board/backup/am_backup.h"
#include "board/credit/am_credit.h"
#include "board/device/am_dipsw.h"
#include "board/device/am_eeprom.h"
#include "board/device/am_hm.h"
#include "board/device/am_lib.h"
#include "board/io/board_io_internal.h"
#include "board/jvs/am_jvs_state.h"

BoardIoState g_boardIo;
AmCreditEvent g_boardIoEvent;

namespace {

// Longest wait for one identification answer at start-up. The bus has no
// deadline of its own for an unanswered transfer, so without this a silent
// node would hold the start for ever.
constexpr int64_t kIdentifyWaitUsec = 1000000;

// Sends the record's request and waits for its answer.
int RoundTrip(JvsNodeRecord& record) {
    int r = amJvsSendRequest(&record.request);
    if (r != AM_JVS_OK) return r;
    r = amJvsWaitAcknowledge(&record.request, &record.answer, nullptr, kIdentifyWaitUsec);
    if (r == AM_JVS_NOT_YET) {
        AmJvsAbandon(record.address);  // the answer is no longer wanted
        return AM_JVS_ERR_FAILED;
    }
    return r;
}

// Identification text, then revisions and feature table, of record i.
int Identify(int i, int count) {
    JvsNodeRecord& record = g_boardIo.nodes[i];
    record.address = uint8_t(count - i);
    amJvsInitRequest(&record.request, record.address);
    int r = amJvsReqIoId(&record.request);
    if (r == AM_JVS_OK) r = RoundTrip(record);
    if (r == AM_JVS_OK)
        r = amJvsGetIoId(&record.request, &record.answer, record.info.idText,
                         sizeof record.info.idText);
    if (r != AM_JVS_OK) return r;
    amJvsInitRequest(&record.request, record.address);
    r = amJvsReqIdentify(&record.request);
    if (r == AM_JVS_OK) r = RoundTrip(record);
    if (r == AM_JVS_OK) r = amJvsGetIdentify(&record.request, &record.answer, &record.info);
    return r;
}

// Bus start and identification of every node; 0 or -1.
int StartJvs() {
    BoardIoState& s = g_boardIo;
    s.jvsResult = s.baseBoardReady ? amJvsInit() : -1;
    if (s.jvsResult != 0) return 0;
    const int count = amJvsGetNodeCount();
    s.nodeCount = count >= 0 && count <= BOARD_IO_MAX_NODES ? count : 0;
    for (int i = 0; i < s.nodeCount; ++i) {
        if (Identify(i, s.nodeCount) != AM_JVS_OK) return -1;
    }
    return 0;
}

}  // namespace

BoardIoState* BoardIoGetBlock() { return &g_boardIo; }

uint32_t BoardIoGetState() { return g_boardIo.stateWord; }

int BoardIoOpenLibrary() {
    BoardIoState& s = g_boardIo;
    s.libResult = amLibInit(nullptr) == 0 ? 0 : -1;
    if (s.libResult != 0) return -1;
    s.dipResult = amDipswInit();
    if (s.dipResult == 0) amDipswRead(&s.dip.startup);
    return 0;
}

int BoardIoStart() {
    g_boardIo.stateWord = BOARD_IO_STARTING;
    const uint32_t word = g_boardIo.stateWord;
    std::memset(&g_boardIo, 0, sizeof g_boardIo);
    g_boardIo.stateWord = word;
    g_boardIoEvent = AmCreditEvent{};
    g_boardIoSaveFailing = 0;
    const int r = BoardIoOpenLibrary();
    g_boardIo.stateWord = BOARD_IO_LIBRARY_STARTED;
    return r;
}

int BoardIoInit() {
    BoardIoState& s = g_boardIo;
    s.baseBoardReady = amLibIsBaseBoardReady();
    s.hmResult = amHmInit();
    s.eepromResult = amEepromInit();
    amEepromSetWorkaround("i2csleep", 5000);
    if (StartJvs() != 0) {
        s.stateWord = BOARD_IO_DEVICES_READY;
        return -1;
    }
    BoardIoLoadRecords();
    s.testMode = 0;
    // The first frame sends input reads rather than the last identification.
    BoardIoPrepareRequests();
    s.stateWord = BOARD_IO_DEVICES_READY;
    return 0;
}

int BoardIoShutdown() {
    BoardIoState& s = g_boardIo;
    if (s.backupResult >= 0) amBackupExit();
    if (s.creditResult >= 0) amCreditExit();
    if (s.jvsResult >= 0) amJvsExit();
    if (s.eepromResult >= 0) amEepromExit();
    if (s.hmResult >= 0) amHmExit();
    if (s.dipResult >= 0) amDipswExit();
    if (s.libResult < 0) return s.libResult;
    return amLibExit();
}
