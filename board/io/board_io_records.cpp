// Per-frame board input/output path: the system records loaded at start-up,
// the region rule of the coin block, the credit engine start and the nodes
// that feed it.
//
// A record is replaced by its defaults in backup memory only when its copies
// were read and found invalid (CRC or identification). When the device could
// not be read (a failed transfer, an EEPROM read error), the stored copies may
// still be good: the working copy runs on the defaults and nothing is written
// over them.
#include <cstring>

#include "board/backup/am_backup.h"
#include "board/credit/am_credit.h"
#include "board/io/board_io_internal.h"
#include "framework/core/debug.h"

namespace {

enum class Outcome {
    Read,     // the working copy holds the stored record
    Invalid,  // the stored copies are bad: defaults, to be written back
    Unread,   // the device failed: defaults, the stored copies left alone
};

template <typename Record>
Outcome Read(AmSystemRecord index, Record* copy) {
    const int r = amBackupRecordReadRepair(AmSystemRecordTable[index], copy);
    if (r == 0) return Outcome::Read;
    if (r == AM_BACKUP_ERR_CRC || r == AM_BACKUP_ERR_ID) return Outcome::Invalid;
    PlErrorPrintf(
        "BoardIoInit: system record %d could not be read (%d); defaults used, "
        "the stored record is kept",
        int(index), r);
    return Outcome::Unread;
}

template <typename Record>
void Write(AmSystemRecord index, Record* copy) {
    const int r = amBackupRecordWrite(copy, AmSystemRecordTable[index]);
    if (r != 0) PlErrorPrintf("BoardIoInit: writing system record %d failed (%d)", int(index), r);
}

// Reads a record; a failed read installs the default, written back when the
// stored copies were found invalid and writing is allowed.
template <typename Record>
Outcome Load(AmSystemRecord index, Record* copy, void (*makeDefault)(Record*), bool writeBack) {
    const Outcome o = Read(index, copy);
    if (o == Outcome::Read) return o;
    makeDefault(copy);
    if (o == Outcome::Invalid && writeBack) Write(index, copy);
    return o;
}

void SetByte(uint8_t& field, uint8_t value, bool* changed) {
    if (field == value) return;
    field = value;
    *changed = true;
}

}  // namespace

void BoardIoLoadRecords() {
    BoardIoState& s = g_boardIo;
    const bool eeprom = s.eepromResult == 0;
    bool coinStored = true;  // the coin record may be written (not left unread)

    s.backupResult = amBackupInit();
    if (s.backupResult != 0) {
        amSysDataInitMainBoard(&s.mainBoard);
        amSysDataInitNetworkType(&s.networkType);
        amSysDataInitNetwork(&s.mainNetwork);
        amSysDataInitNetwork(&s.extNetwork);
        amSysDataInitCredit(&s.credit);
        amSysDataInitCoin(&s.coin);
        amSysDataInitStorage(&s.storage);
        coinStored = false;
    } else {
        if (!eeprom || Read(AM_SYSREC_MAIN_BOARD, &s.mainBoard) != Outcome::Read)
            amSysDataInitMainBoard(&s.mainBoard);
        if (!eeprom) {
            amSysDataInitNetworkType(&s.networkType);
            amSysDataInitMainNetwork(&s.mainNetwork);
            amSysDataInitExtNetwork(&s.extNetwork);
            amSysDataInitCoin(&s.coin);
        } else {
            Load(AM_SYSREC_NETWORK_TYPE, &s.networkType, amSysDataInitNetworkType, true);
            Load(AM_SYSREC_MAIN_NETWORK, &s.mainNetwork, amSysDataInitMainNetwork, true);
            Load(AM_SYSREC_EXT_NETWORK, &s.extNetwork, amSysDataInitExtNetwork, true);
            Load(AM_SYSREC_STORAGE, &s.storage, amSysDataInitStorage, true);
            if (Load(AM_SYSREC_COIN, &s.coin, amSysDataInitCoin, true) == Outcome::Unread)
                coinStored = false;
        }
        if (!s.baseBoardReady)
            amSysDataInitCredit(&s.credit);
        else
            Load(AM_SYSREC_CREDIT, &s.credit, amSysDataInitCredit, true);
    }

    // Region rule of the coin block.
    CoinConfig& coin = s.coin.coin;
    bool changed = false;
    const uint8_t region = s.mainBoard.region;
    if (region == 0)
        SetByte(coin.maxCredits, 9, &changed);
    else if (region == 1 || region == 2)
        SetByte(coin.maxCredits, 24, &changed);
    SetByte(coin.players, 1, &changed);
    SetByte(coin.serviceLimit, 9, &changed);

    amCreditInit(&coin, s.credit.players, &s.credit.bookkeeping);
    if (amCreditTestAndClearChange(AM_CREDIT_CHANGE_CONFIG) != 0) {
        amCreditGetConfig(&coin);  // the engine fell back to its defaults
        changed = true;
    }
    if (changed && s.backupResult == 0 && coinStored) Write(AM_SYSREC_COIN, &s.coin);

    if (s.nodeCount == 1) {
        amCreditSetNodeLayout(32, 0);
        s.player1Node = 1;
    } else if (s.nodeCount >= 2) {
        amCreditSetNodeLayout(16, 17);
        s.player1Node = uint8_t(s.nodeCount);
        s.player2Node = uint8_t(s.nodeCount - 1);
    }
}
