/*
 * Ties the system records held in memory to their backup descriptors and moves them through the
 * backup library. The constructors keep the caller's record pointers and run Start, which sets up
 * the network slots, fills the system information block and makes the new object the current one.
 * The read and write methods then pair a stored pointer with its descriptor and return the
 * library's status. Pages reach the object through GetCurrent, which gives null when no object is
 * registered.
 */
#include "test/settings/tcl_test_settings.h"

#include <cstring>

#include "board/credit/am_credit.h"

namespace {

// The object constructed last, not owned. Destroying it leaves null here, even if an older object
// is still alive.
TCL_TEST_SETTINGS* g_current = nullptr;

const BackupRecordDesc* Pair(AmSystemRecord record) { return AmSystemRecordTable[record]; }

// Index 0 selects the main network record and every other index the extension record. Slots 1 and
// 2 therefore start on the same stored record with separate memory records, and a write through
// one changes what the other reads next.
const BackupRecordDesc* SlotPair(int index) {
    return Pair(index == 0 ? AM_SYSREC_MAIN_NETWORK : AM_SYSREC_EXT_NETWORK);
}

}  // namespace

TCL_TEST_SETTINGS::TCL_TEST_SETTINGS() { Start(nullptr, nullptr, nullptr); }

// The records are not copied: they stay the caller's and must live as long as this object uses
// them.
TCL_TEST_SETTINGS::TCL_TEST_SETTINGS(SysMainBoardRecord* system,
                                     SysNetworkTypeRecord* networkMode, SysNetworkRecord* slot0,
                                     SysNetworkRecord* slot1, SysNetworkRecord* slot2,
                                     SysCoinRecord* coin, SysCreditRecord* credit)
    : m_system(system), m_networkMode(networkMode), m_coin(coin), m_credit(credit) {
    Start(slot0, slot1, slot2);
}

TCL_TEST_SETTINGS::TCL_TEST_SETTINGS(SysMainBoardRecord* system,
                                     SysNetworkTypeRecord* networkMode, SysNetworkRecord* slot0,
                                     SysNetworkRecord* slot1, SysNetworkRecord* slot2,
                                     SysCoinRecord* coin, SysCreditRecord* credit,
                                     const uint8_t* extra)
    : TCL_TEST_SETTINGS(system, networkMode, slot0, slot1, slot2, coin, credit) {
    // Copied, unlike the records, so the source may go away afterwards; it must hold at least
    // sizeof m_extra bytes.
    if (extra != nullptr) std::memcpy(m_extra, extra, sizeof m_extra);
}

TCL_TEST_SETTINGS::TCL_TEST_SETTINGS(SysMainBoardRecord* system,
                                     SysNetworkTypeRecord* networkMode, SysNetworkRecord* slot0,
                                     SysNetworkRecord* slot1, SysNetworkRecord* slot2,
                                     SysCoinRecord* coin, SysCreditRecord* credit,
                                     const uint8_t* extra, void* board0, void* board1,
                                     void* board2, void* board3)
    : TCL_TEST_SETTINGS(system, networkMode, slot0, slot1, slot2, coin, credit, extra) {
    SetBoard(board0, board1, board2, board3);
}

TCL_TEST_SETTINGS::TCL_TEST_SETTINGS(SysMainBoardRecord* system,
                                     SysNetworkTypeRecord* networkMode, SysNetworkRecord* slot0,
                                     SysNetworkRecord* slot1, SysNetworkRecord* slot2,
                                     SysCoinRecord* coin, SysCreditRecord* credit, void* board0,
                                     void* board1, void* board2, void* board3)
    : TCL_TEST_SETTINGS(system, networkMode, slot0, slot1, slot2, coin, credit) {
    SetBoard(board0, board1, board2, board3);
}

TCL_TEST_SETTINGS::~TCL_TEST_SETTINGS() {
    // Only the current object clears the pointer, so destroying an older one leaves the newer one
    // registered.
    if (g_current == this) g_current = nullptr;
}

TCL_TEST_SETTINGS* TCL_TEST_SETTINGS::GetCurrent() { return g_current; }

void TCL_TEST_SETTINGS::Start(SysNetworkRecord* slot0, SysNetworkRecord* slot1,
                              SysNetworkRecord* slot2) {
    SysNetworkRecord* records[SLOTS] = {slot0, slot1, slot2};
    for (int i = 0; i < SLOTS; ++i) {
        SetSlotIndex(i, i);
        m_slots[i].record = records[i];
    }
    ReadSystemInfo(&m_systemInfo);
    m_nodeCount = 0;
    // Set after the slots and system information are filled. The constructors taking extra bytes
    // or boards store those later, when the object is already current.
    g_current = this;
}

void TCL_TEST_SETTINGS::SetBoard(void* board0, void* board1, void* board2, void* board3) {
    m_board[0] = board0;
    m_board[1] = board1;
    m_board[2] = board2;
    m_board[3] = board3;
}

void TCL_TEST_SETTINGS::SetSlotIndex(int slot, int index) {
    // A slot out of range is ignored, while the index is taken unchecked because SlotPair accepts
    // any value.
    if (slot < 0 || slot >= SLOTS) return;
    m_slots[slot].index = index;
    m_slots[slot].desc = SlotPair(index);
}

int TCL_TEST_SETTINGS::ReadSystemRecord() {
    return amBackupRecordReadRepair(Pair(AM_SYSREC_MAIN_BOARD), m_system);
}

int TCL_TEST_SETTINGS::WriteSystemRecord() {
    // The library's argument order differs between the two directions: a write takes the record
    // first, a read the descriptor first.
    return amBackupRecordWrite(m_system, Pair(AM_SYSREC_MAIN_BOARD));
}

int TCL_TEST_SETTINGS::ReadNetworkModeRecord() {
    return amBackupRecordReadRepair(Pair(AM_SYSREC_NETWORK_TYPE), m_networkMode);
}

int TCL_TEST_SETTINGS::WriteNetworkModeRecord() {
    return amBackupRecordWrite(m_networkMode, Pair(AM_SYSREC_NETWORK_TYPE));
}

int TCL_TEST_SETTINGS::ReadNetworkSlot(int slot) {
    // Checked before m_slots is indexed, so a bad slot number touches neither memory nor the
    // backup.
    if (slot < 0 || slot >= SLOTS) return AM_BACKUP_ERR_ARGUMENT;
    return amBackupRecordReadRepair(m_slots[slot].desc, m_slots[slot].record);
}

int TCL_TEST_SETTINGS::WriteNetworkSlot(int slot) {
    if (slot < 0 || slot >= SLOTS) return AM_BACKUP_ERR_ARGUMENT;
    return amBackupRecordWrite(m_slots[slot].record, m_slots[slot].desc);
}

int TCL_TEST_SETTINGS::LoadCoinSettings() {
    return amBackupRecordReadRepair(Pair(AM_SYSREC_COIN), m_coin);
}

int TCL_TEST_SETTINGS::SaveCoinSettings() {
    // Brings the credit record up to date from the credit library first; otherwise the write below
    // would store the values that were last loaded into it.
    if (m_credit != nullptr) {
        amCreditGetPlayerRecords(m_credit->players);
        // Called for its clearing effect, with the result dropped: the credits just fetched are
        // about to be written.
        amCreditTestAndClearChange(AM_CREDIT_CHANGE_CREDITS);
        amCreditGetBookkeeping(&m_credit->bookkeeping);
        amCreditTestAndClearChange(AM_CREDIT_CHANGE_BOOKKEEPING);
    }
    amBackupRecordWrite(m_coin, Pair(AM_SYSREC_COIN));
    return amBackupRecordWrite(m_credit, Pair(AM_SYSREC_CREDIT));
}

int TCL_TEST_SETTINGS::ReadCreditRecord() {
    return amBackupRecordReadRepair(Pair(AM_SYSREC_CREDIT), m_credit);
}

int TCL_TEST_SETTINGS::WriteCreditRecord() {
    // Stores the record as it stands in memory; unlike SaveCoinSettings, it does not fetch the
    // live credits and bookkeeping first.
    return amBackupRecordWrite(m_credit, Pair(AM_SYSREC_CREDIT));
}
