// System data (amSysData): the board's system records kept in backup memory,
// with their layouts and defaults, and the display-size table.
//
// Every record is stored with a CRC and without identification text, at the
// places of AmSystemRecordTable (board/backup/am_backup.h). A default fills the CRC
// slot with 0x5555AAAA (the write replaces it with the CRC) and zeros every
// byte it does not name. IPv4 addresses are 32-bit words in network byte
// order: the word's bytes in memory are the address's bytes in order.
#pragma once

#include <bit>
#include <cstdint>

#include "board/credit/am_credit.h"

static_assert(std::endian::native == std::endian::little, "records are little-endian");

constexpr uint32_t AM_SYSDATA_CRC_PLACEHOLDER = 0x5555AAAA;

// The address a.b.c.d as a network-byte-order word.
constexpr uint32_t AmSysDataIpv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24;
}

#pragma pack(push, 1)

// Main-board record (EEPROM 0x000 / 0x200).
struct SysMainBoardRecord {
    uint32_t crc;
    uint8_t reserved[10];  // 4-13
    uint8_t region;        // 14: 0, 1 or 2
    char boardId[16];      // 15-30: identification text, 16 characters
    uint8_t terminator;    // 31: 0, ends the identification text
};
static_assert(sizeof(SysMainBoardRecord) == 32);

enum : uint8_t {
    AM_SYSDATA_NETWORK_MAIN = 0,      // "MAIN"
    AM_SYSDATA_NETWORK_MAIN_EXT = 1,  // "MAIN+EXT"
};

// Network-type record (EEPROM 0x0A0 / 0x2A0).
struct SysNetworkTypeRecord {
    uint32_t crc;
    uint8_t reserved[8];  // 4-11
    uint8_t type;         // 12: AM_SYSDATA_NETWORK_*
    uint8_t reserved2[3];
};
static_assert(sizeof(SysNetworkTypeRecord) == 16);

enum : uint32_t {
    AM_SYSDATA_NETWORK_DHCP = 0x1,  // m_Flag: settings taken from the DHCP client
};

// Network record of one port (main EEPROM 0x0B0 / 0x2B0, extended 0x0D0 / 0x2D0).
struct SysNetworkRecord {
    uint32_t crc;
    uint8_t reserved[4];   // 4-7
    uint32_t m_Flag;       // 8
    uint32_t m_IpAddress;  // 12
    uint32_t m_SubnetMask;
    uint32_t m_Gateway;
    uint32_t m_PrimaryDns;
    uint32_t m_SecondaryDns;  // 28
};
static_assert(sizeof(SysNetworkRecord) == 32);

// SRAM credit record (SRAM 0x4000 / 0x4080).
struct SysCreditRecord {
    uint32_t crc;
    uint8_t reserved[8];            // 4-11
    CreditPlayerRecord players[4];  // 12-31
    CoinBookkeeping bookkeeping;    // 32-95
};
static_assert(sizeof(SysCreditRecord) == 96);

// Coin record (EEPROM 0x100 / 0x300).
struct SysCoinRecord {
    uint32_t crc;
    uint8_t reserved[28];  // 4-31
    CoinConfig coin;       // 32-63
};
static_assert(sizeof(SysCoinRecord) == 64);

// Storage record (EEPROM 0x140 / 0x340).
struct SysStorageRecord {
    uint32_t crc;
    uint8_t reserved[4];  // 4-7
    uint32_t words[10];   // 8-47
};
static_assert(sizeof(SysStorageRecord) == 48);

#pragma pack(pop)

// Argument and result of the network operations: the six words of bytes 8 to
// 31 of SysNetworkRecord.
struct NetworkParams {
    uint32_t m_Flag;  // bit 0: DHCP
    uint32_t m_IpAddress;
    uint32_t m_SubnetMask;
    uint32_t m_Gateway;
    uint32_t m_PrimaryDns;
    uint32_t m_SecondaryDns;
};
static_assert(sizeof(NetworkParams) == 24);

// The placeholder main-board identification of the default record.
extern const char AM_SYSDATA_DEFAULT_BOARD_ID[17];

// Default makers: clear the record and write its default; null is ignored.
void amSysDataInitMainBoard(SysMainBoardRecord* record);
void amSysDataInitCredit(SysCreditRecord* record);
void amSysDataInitNetworkType(SysNetworkTypeRecord* record);
// The empty network default, used when the backup library cannot start:
// m_Flag 1, all addresses 0.
void amSysDataInitNetwork(SysNetworkRecord* record);
// Main port: DHCP, 10.0.0.1/255.255.255.0; extended port: DHCP, 10.0.0.2/255.255.255.0.
void amSysDataInitMainNetwork(SysNetworkRecord* record);
void amSysDataInitExtNetwork(SysNetworkRecord* record);
void amSysDataInitCoin(SysCoinRecord* record);
void amSysDataInitStorage(SysStorageRecord* record);

// Display type to size: 1 800x600, 2 1024x768, 3 1280x1024, 4 800x480,
// 5 1024x600, 6 1280x768, 7 1360x768, any other 640x480. Either output may be
// null; -1 when both are, else 0.
int amSysDataGetDisplaySize(int type, int32_t* width, int32_t* height);
