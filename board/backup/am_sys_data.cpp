// System record defaults and the display-size table.
#include "board/backup/am_sys_data.h"

#include <cstring>

// Four capital letters, '-', two digits, a capital letter, eight digits.
const char AM_SYSDATA_DEFAULT_BOARD_ID[17] = "AAAA-00A00000000";

namespace {

// Zeros the whole record, reserved bytes included, so the makers below name only the fields that
// differ from 0. The false result for null lets each maker return before it touches the record.
template <typename Record>
bool Clear(Record* record) {
    if (record == nullptr) return false;
    std::memset(record, 0, sizeof *record);
    record->crc = AM_SYSDATA_CRC_PLACEHOLDER;
    return true;
}

void InitNetwork(SysNetworkRecord* record, uint32_t address) {
    if (!Clear(record)) return;
    record->m_Flag = AM_SYSDATA_NETWORK_DHCP;
    record->m_IpAddress = address;
    record->m_SubnetMask = AmSysDataIpv4(255, 255, 255, 0);
}

}  // namespace

void amSysDataInitMainBoard(SysMainBoardRecord* record) {
    if (!Clear(record)) return;
    // Copies the 16 characters without the closing NUL; the terminator byte behind them is already
    // 0 from Clear and ends the text.
    std::memcpy(record->boardId, AM_SYSDATA_DEFAULT_BOARD_ID, sizeof record->boardId);
}

void amSysDataInitCredit(SysCreditRecord* record) {
    if (!Clear(record)) return;
    for (CreditPlayerRecord& player : record->players) player.coinsPerCredit = 1;
}

void amSysDataInitNetworkType(SysNetworkTypeRecord* record) {
    if (!Clear(record)) return;
    record->type = AM_SYSDATA_NETWORK_MAIN;
}

void amSysDataInitNetwork(SysNetworkRecord* record) {
    if (!Clear(record)) return;
    record->m_Flag = AM_SYSDATA_NETWORK_DHCP;
}

void amSysDataInitMainNetwork(SysNetworkRecord* record) {
    InitNetwork(record, AmSysDataIpv4(10, 0, 0, 1));
}

void amSysDataInitExtNetwork(SysNetworkRecord* record) {
    InitNetwork(record, AmSysDataIpv4(10, 0, 0, 2));
}

void amSysDataInitCoin(SysCoinRecord* record) {
    if (!Clear(record)) return;
    CoinConfig& c = record->coin;
    c.maxCredits = 99;
    c.serviceLimit = 9;
    c.players = 4;
    c.chuteType = 0;
    c.serviceType = 1;
    c.unused5 = 0;
    c.unused6 = 1;
    c.freePlay = 0;
    c.multiplier[0] = 1;
    c.multiplier[1] = 1;
    c.bonusAdder = 0;
    c.coinToCredit = 1;
    for (uint8_t& cost : c.cost) cost = 1;
}

void amSysDataInitStorage(SysStorageRecord* record) { Clear(record); }

int amSysDataGetDisplaySize(int type, int32_t* width, int32_t* height) {
    if (width == nullptr && height == nullptr) return -1;
    static const int32_t kSizes[8][2] = {
        {640, 480}, {800, 600},  {1024, 768}, {1280, 1024},
        {800, 480}, {1024, 600}, {1280, 768}, {1360, 768},
    };
    // Types outside 1 to 7 fall back to row 0, which also keeps the index inside the table: 7
    // gives 1360x768, while 8 or -1 gives 640x480.
    const int index = type >= 1 && type <= 7 ? type : 0;
    if (width != nullptr) *width = kSizes[index][0];
    if (height != nullptr) *height = kSizes[index][1];
    return 0;
}
