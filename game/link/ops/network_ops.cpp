// The link manager's operations for the game: role, status exchange,
// signalling records, check counters and link errors.
#include <cstring>

#include "framework/core/debug.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/link/manager/private_network_mgr.h"

namespace {
constexpr int32_t kErrorStatusByte = 27;
constexpr const char* kUnit = "networkmgr";
}  // namespace

// -1 stands for no manager and differs from both role 0, the master, and role 1.
int32_t CPrivateNetworkMgr::GetRole() { return s_instance != nullptr ? s_instance->m_role : -1; }

int32_t CPrivateNetworkMgr::IsMaster() {
    // Also 0 without a manager, so a 0 does not prove that this cabinet has the other role.
    return s_instance != nullptr && s_instance->m_role == 0 ? 1 : 0;
}

NetCheckCounters CPrivateNetworkMgr::GetCheckCounters() {
    return s_instance != nullptr ? s_instance->m_check : NetCheckCounters{};
}

void CPrivateNetworkMgr::SendStatus(const uint8_t status[LINK_STATUS_BYTES]) {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || status == nullptr) return;
    // The status is stored behind its type word as a complete record and marked pending; nothing
    // is sent here. A second call before it goes out replaces the first.
    LinkWriteWord(m->m_outStatus, LINK_RECORD_STATUS);
    std::memcpy(m->m_outStatus + 4, status, LINK_STATUS_BYTES);
    m->m_statusPending = 1;
}

int32_t CPrivateNetworkMgr::TakeStatus(uint8_t out[LINK_STATUS_BYTES]) {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || out == nullptr || m->m_statusReceived == 0) return 0;
    // Skips the 4-byte type word that Handle stored with the status. Clearing the flag below hands
    // each arrival out once.
    std::memcpy(out, m->m_inStatus + 4, LINK_STATUS_BYTES);
    m->m_statusReceived = 0;
    return 1;
}

int32_t CPrivateNetworkMgr::ReadAiRecord(uint8_t out[LINK_PAIR_BYTES]) {
    CPrivateNetworkMgr* m = s_instance;
    // While reading is disabled the queue is left as it is, so its records wait.
    if (m == nullptr || out == nullptr || m->m_aiReadEnabled == 0) return 0;
    uint8_t record[CLinkAiQueue::kEntryBytes];
    if (!m->m_aiQueue.Get(record)) return 0;
    std::memcpy(out, record + 4, LINK_PAIR_BYTES);
    return 1;
}

void CPrivateNetworkMgr::SendGameData(const int32_t words[4]) {
    CPrivateNetworkMgr* m = s_instance;
    // Outside the synchronous state the words are dropped, and the caller is not told.
    if (m == nullptr || words == nullptr || !m->Synchronous()) return;
    m->Send(LINK_RECORD_GAME_DATA, words, 4, nullptr, 0);
}

namespace {
// A payload-free record while synchronous; whether a manager exists.
int32_t SendSignal(CPrivateNetworkMgr* m, bool synchronous, int32_t type) {
    // The result tells whether a manager exists, not whether the record went out: it is 1 even
    // when the link is not synchronous.
    if (m == nullptr) return 0;
    if (synchronous) {
        uint8_t record[4];
        LinkWriteWord(record, uint32_t(type));
        CPrivateNetworkMgr::SendRecord(record, 4);
    }
    return 1;
}
}  // namespace

void CPrivateNetworkMgr::SendAttractRestart() {
    SendSignal(s_instance, IsSynchronous() != 0, LINK_RECORD_ATTRACT_RESTART);
}
void CPrivateNetworkMgr::SendGameDataReady() {
    SendSignal(s_instance, IsSynchronous() != 0, LINK_RECORD_GAME_DATA_READY);
}
void CPrivateNetworkMgr::SendSorryOk() {
    SendSignal(s_instance, IsSynchronous() != 0, LINK_RECORD_SORRY_OK);
}
int32_t CPrivateNetworkMgr::SendRequest() {
    return SendSignal(s_instance, IsSynchronous() != 0, LINK_RECORD_REQUEST);
}
int32_t CPrivateNetworkMgr::SendAcknowledge() {
    return SendSignal(s_instance, IsSynchronous() != 0, LINK_RECORD_ACKNOWLEDGE);
}
int32_t CPrivateNetworkMgr::SendWithdraw() {
    return SendSignal(s_instance, IsSynchronous() != 0, LINK_RECORD_WITHDRAW);
}

int32_t CPrivateNetworkMgr::IsRequested() {
    return s_instance != nullptr ? s_instance->m_requested : 0;
}
void CPrivateNetworkMgr::ClearRequested() {
    // Requests and acknowledgements stay set until cleared, so a reader must clear them before
    // waiting for a new one.
    if (s_instance != nullptr) s_instance->m_requested = 0;
}
int32_t CPrivateNetworkMgr::IsAcknowledged() {
    return s_instance != nullptr ? s_instance->m_acknowledged : 0;
}
void CPrivateNetworkMgr::ClearAcknowledged() {
    if (s_instance != nullptr) s_instance->m_acknowledged = 0;
}

// Puts the error details back to their start values and turns the link off. m_errorPending is not
// touched; TakeErrorFlag clears it.
void CPrivateNetworkMgr::Reset() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr) return;
    m->m_errorCode = 0;
    m->m_errorFile = "None";
    m->m_errorLine = 0;
    m->m_errorFrame = 0;
    SetOff();
}

void CPrivateNetworkMgr::FatalError(int32_t code, const char* file, int32_t line) {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr) return;
    // The link goes off for a repeated error too, before the pending test returns.
    SetOff();
    // The first error wins: until TakeErrorFlag runs, later ones do not replace its code, file,
    // line or frame.
    if (m->m_errorPending != 0) return;
    m->m_errorCode = code;
    // The pointer is kept, not the text, so the string must outlive the manager's use of it; a
    // literal does.
    m->m_errorFile = file != nullptr ? file : "None";
    m->m_errorLine = line;
    m->m_errorFrame = m->m_frame;
    m->m_errorPending = 1;
    if (m->m_trace) PlPrintf("link: error %d %s line %d (frame %d)\n", int(code), m->m_errorFile, int(line), int(m->m_frame));
    const uint8_t one = 1;
    PlayerSync::WriteStatus(&one, kErrorStatusByte, 1, 0);
}

// The unit name is fixed while the line comes from the caller, so errors raised in
// link_receive.cpp also carry "networkmgr".
void CPrivateNetworkMgr::RaiseError(int32_t code, int32_t line) { FatalError(code, kUnit, line); }

int32_t CPrivateNetworkMgr::TakeErrorFlag() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr) return 0;
    const int32_t pending = m->m_errorPending;
    // Only the flag is cleared; the code, file and line stay readable, which lets the NG screen
    // show them after Main took the flag.
    m->m_errorPending = 0;
    return pending;
}

int32_t CPrivateNetworkMgr::GetErrorCode() {
    // Without a manager the code is 0, the NONE row of the error table.
    return s_instance != nullptr ? s_instance->m_errorCode : 0;
}
const char* CPrivateNetworkMgr::GetErrorFile() {
    return s_instance != nullptr ? s_instance->m_errorFile : "None";
}
int32_t CPrivateNetworkMgr::GetErrorLine() {
    return s_instance != nullptr ? s_instance->m_errorLine : 0;
}

void CPrivateNetworkMgr::Nop(int32_t) {}
