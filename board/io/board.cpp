// The game's board interface: start-up steps, state queries and the output word.
#include "board/io/board.h"

#include <cstdint>

#include "board/backup/backup_mgr.h"

CBoard* CBoard::s_instance = nullptr;

namespace {

// Reads of the state block and node records hang on both flags, so callers get null until
// StartPolling has succeeded.
bool Live() { return IsBoardEnabled() != 0 && IsBoardPolling() != 0; }

}  // namespace

CBoard* CBoard::Instance() {
    if (s_instance == nullptr) s_instance = new CBoard();
    return s_instance;
}

CBoard* CBoard::Create() {
    CBoard* b = Instance();
    // An instance that already exists is kept and only reset, so pointers to it stay valid.
    b->m_outputs = 0;
    b->m_knockCounter = 0;
    return b;
}

int CBoard::StartIo() {
    BoardIoStart();  // runs to the library stage before it returns
    // The result of BoardIoStart is not passed on; libResult in the state block tells whether the
    // library came up.
    return int(BOARD_IO_LIBRARY_STARTED);
}

int CBoard::InitDevices() { return IsBoardEnabled() != 0 ? BoardIoInit() : 0; }

int CBoard::StartPolling() {
    // The ready state is also reached when a node failed its identification, so polling can start
    // after InitDevices answered -1.
    if (IsBoardEnabled() == 0 || BoardIoGetState() != BOARD_IO_DEVICES_READY) return 0;
    SetBoardPolling(1);
    return 1;
}

// Must run after BoardIoPoll has rebuilt the requests and before BoardIoStartRequests sends them,
// because the output command is added to node 0's prepared request.
void CBoard::UpdateOutputs() {
    if (!Live() || GetState(0) == nullptr) return;
    CBoard* b = Instance();
    uint32_t w = b->m_outputs;
    if (w & BOARD_OUT_GUN_KNOCK) {
        // With a request in every frame, the counter reads 0 (accepted, set to 3, left at 2), then
        // 2 and 1 (both refused), then 0 again: one pulse in three frames.
        if (b->m_knockCounter < 1)
            b->m_knockCounter = BOARD_KNOCK_LOCK_FRAMES;
        else
            w &= ~uint32_t(BOARD_OUT_GUN_KNOCK);  // refused while the lock runs
        CBackupMgr::CountGunKnock();
    }
    JvsNodeRecord& node = BoardIoGetBlock()->nodes[0];
    if (node.address != 0) {
        // Low byte first: gun knocking and start lamp travel in the first byte, LEDs and panel in
        // the second.
        const uint8_t bytes[3] = {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16)};
        amJvsReqGeneralOutput1(&node.request, 3, bytes);
    }
    // A knocking request lasts one frame, whether accepted or refused; the lamp, panel and LED
    // bits stay set and are sent again each frame.
    b->m_outputs &= ~uint32_t(BOARD_OUT_GUN_KNOCK);
    // Counts down for ever; it stops at the lowest value instead of wrapping
    // round into a lock that would last as long again.
    if (b->m_knockCounter > INT32_MIN) --b->m_knockCounter;
}

BoardIoState* CBoard::GetState(int32_t force) {
    return force != 0 || Live() ? BoardIoGetBlock() : nullptr;
}

JvsNodeRecord* CBoard::GetJvsNode(int32_t n) {
    if (!Live() || n < 0 || n >= BOARD_IO_MAX_NODES) return nullptr;
    return &BoardIoGetBlock()->nodes[n];
}

BoardIoState* CBoard::SetTestMode(int32_t flag) {
    if (!Live()) return nullptr;
    BoardIoState* s = BoardIoGetBlock();
    s->testMode = flag;
    return s;
}

uint32_t CBoard::GetOutputs() { return Instance()->m_outputs; }

void CBoard::SetOutputs(uint32_t word) { Instance()->m_outputs = word; }

namespace {

uint32_t With(uint32_t word, uint32_t bits, int32_t on) { return on ? word | bits : word & ~bits; }

}  // namespace

void CBoard::SetStartLamp(int32_t on) {
    CBoard* b = Instance();
    b->m_outputs = With(b->m_outputs, BOARD_OUT_START_LAMP, on);
}

void CBoard::SetCabinetPanel(int32_t on) {
    CBoard* b = Instance();
    b->m_outputs = With(b->m_outputs, BOARD_OUT_PANEL, on);
}

// Mask bits 0 to 5 move to word bits 9 to 14, so 0x21 becomes 0x4200; higher mask bits are
// dropped.
void CBoard::SetCabinetLeds(uint32_t mask) {
    CBoard* b = Instance();
    b->m_outputs = (b->m_outputs & ~uint32_t(BOARD_OUT_LEDS)) | (mask & 0x3F)
                                                                    << BOARD_OUT_LED_SHIFT;
}

// The request is stored even when the answer is 0; UpdateOutputs strips it if the lock is still
// running then.
int CBoard::SetGunKnocking(int32_t on) {
    CBoard* b = Instance();
    b->m_outputs = With(b->m_outputs, BOARD_OUT_GUN_KNOCK, on);
    return b->m_knockCounter < 1 ? 1 : 0;
}

int32_t CBoard::GetKnockCounter() { return Instance()->m_knockCounter; }

int CBoard::IsReady() { return 1; }

int CBoard::ShutdownIo() { return BoardIoShutdown(); }

int CBoard::Finalize() {
    const int r = BoardIoShutdown();
    delete s_instance;
    s_instance = nullptr;
    return r;
}
