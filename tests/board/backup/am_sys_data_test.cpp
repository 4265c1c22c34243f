// System records: layouts, defaults and the display-size table.
#include "board/backup/am_sys_data.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstring>

#include "board/backup/am_backup.h"

namespace {

// Covers the bytes from the first offset up to, but not including, the second, whatever fields lie
// there.
template <typename Record>
void ExpectZeroFrom(const Record& record, size_t from, size_t to) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
    for (size_t i = from; i < to; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
}

void ExpectAddress(uint32_t word, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    uint8_t bytes[4];
    std::memcpy(bytes, &word, 4);
    EXPECT_EQ(bytes[0], a);
    EXPECT_EQ(bytes[1], b);
    EXPECT_EQ(bytes[2], c);
    EXPECT_EQ(bytes[3], d);
}

}  // namespace

// These offsets are the format of records already stored on the board. Moving a field would make
// old data read wrongly even though its CRC still fits.
TEST(AmSysData, LayoutsFitTheSystemRecordTable) {
    EXPECT_EQ(offsetof(SysMainBoardRecord, region), 14u);
    EXPECT_EQ(offsetof(SysMainBoardRecord, boardId), 15u);
    EXPECT_EQ(offsetof(SysMainBoardRecord, terminator), 31u);
    EXPECT_EQ(offsetof(SysNetworkTypeRecord, type), 12u);
    EXPECT_EQ(offsetof(SysNetworkRecord, m_Flag), 8u);
    EXPECT_EQ(offsetof(SysNetworkRecord, m_IpAddress), 12u);
    EXPECT_EQ(offsetof(SysNetworkRecord, m_SecondaryDns), 28u);
    EXPECT_EQ(offsetof(SysCreditRecord, players), 12u);
    EXPECT_EQ(offsetof(SysCreditRecord, bookkeeping), 32u);
    EXPECT_EQ(offsetof(SysCoinRecord, coin), 32u);
    EXPECT_EQ(offsetof(SysStorageRecord, words), 8u);
    const struct {
        int entry;
        size_t size;
    } sizes[] = {
        {AM_SYSREC_STORAGE, sizeof(SysStorageRecord)},
        {AM_SYSREC_COIN, sizeof(SysCoinRecord)},
        {AM_SYSREC_EXT_NETWORK, sizeof(SysNetworkRecord)},
        {AM_SYSREC_MAIN_NETWORK, sizeof(SysNetworkRecord)},
        {AM_SYSREC_NETWORK_TYPE, sizeof(SysNetworkTypeRecord)},
        {AM_SYSREC_CREDIT, sizeof(SysCreditRecord)},
        {AM_SYSREC_MAIN_BOARD, sizeof(SysMainBoardRecord)},
    };
    // The table gives the length to transfer, so a structure that grows without its entry would be
    // saved only in part. Both network entries share one structure.
    for (const auto& s : sizes) EXPECT_EQ(AmSystemRecordTable[s.entry][0].size, s.size);
}

TEST(AmSysData, Defaults) {
    SysMainBoardRecord board;
    // The 0xCC filling, repeated for the other records, makes sure that a zero found later was
    // written by the init function.
    std::memset(&board, 0xCC, sizeof board);
    amSysDataInitMainBoard(&board);
    // The init functions leave this fixed value in the CRC field; making the record for a write
    // replaces it with the real checksum.
    EXPECT_EQ(board.crc, 0x5555AAAAu);
    EXPECT_EQ(board.region, 0);
    EXPECT_EQ(board.terminator, 0);
    // Takes in the region at 14 and stops before the board id at 15.
    ExpectZeroFrom(board, 4, 15);
    // Four capital letters, '-', two digits, a capital letter, eight digits.
    const char* id = board.boardId;
    // The id fills bytes 15 to 30 without a zero of its own; the terminator at 31 ends it.
    for (int i = 0; i < 16; ++i) {
        const bool ok = i < 4 || i == 7 ? std::isupper(id[i]) != 0
                        : i == 4        ? id[i] == '-'
                                        : std::isdigit(id[i]) != 0;
        EXPECT_TRUE(ok) << "character " << i << " of " << std::string(id, 16);
    }

    SysNetworkTypeRecord type;
    std::memset(&type, 0xCC, sizeof type);
    amSysDataInitNetworkType(&type);
    EXPECT_EQ(type.crc, 0x5555AAAAu);
    ExpectZeroFrom(type, 4, 16);

    SysNetworkRecord net;
    std::memset(&net, 0xCC, sizeof net);
    amSysDataInitMainNetwork(&net);
    EXPECT_EQ(net.crc, 0x5555AAAAu);
    EXPECT_EQ(net.m_Flag, 1u);
    ExpectAddress(net.m_IpAddress, 10, 0, 0, 1);
    ExpectAddress(net.m_SubnetMask, 255, 255, 255, 0);
    ExpectZeroFrom(net, 4, 8);
    // Bytes 20 to 31 are what follows the subnet mask, up to and including the secondary DNS
    // address at 28.
    ExpectZeroFrom(net, 20, 32);
    // The record is not refilled, so this call has to replace the main port's address, and
    // amSysDataInitNetwork below has to clear both address and mask.
    amSysDataInitExtNetwork(&net);
    ExpectAddress(net.m_IpAddress, 10, 0, 0, 2);
    ExpectAddress(net.m_SubnetMask, 255, 255, 255, 0);
    amSysDataInitNetwork(&net);
    EXPECT_EQ(net.m_Flag, 1u);
    ExpectZeroFrom(net, 12, 32);

    SysCreditRecord credit;
    std::memset(&credit, 0xCC, sizeof credit);
    amSysDataInitCredit(&credit);
    for (const CreditPlayerRecord& p : credit.players) {
        // Compared as raw bytes, which pins the order of the fields as well as their values.
        const uint8_t expected[5] = {0, 0, 1, 0, 0};
        EXPECT_EQ(std::memcmp(&p, expected, 5), 0);
    }
    ExpectZeroFrom(credit, 32, 96);

    SysCoinRecord coin;
    std::memset(&coin, 0xCC, sizeof coin);
    amSysDataInitCoin(&coin);
    const uint8_t expected[32] = {99, 9, 4, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1,
                                  1,  1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&coin.coin, expected, 32), 0);
    ExpectZeroFrom(coin, 4, 32);
    // The defaults must also pass the credit engine's own check, so a changed default has to
    // satisfy both this and the byte list above.
    EXPECT_EQ(amCreditIsValidConfig(&coin.coin), 1);

    SysStorageRecord storage;
    std::memset(&storage, 0xCC, sizeof storage);
    amSysDataInitStorage(&storage);
    EXPECT_EQ(storage.crc, 0x5555AAAAu);
    ExpectZeroFrom(storage, 4, 48);

    // Null records are ignored.
    amSysDataInitMainBoard(nullptr);
    amSysDataInitCoin(nullptr);
    amSysDataInitNetwork(nullptr);
}

TEST(AmSysData, DisplaySizes) {
    // Types 0 to 7 have a size of their own. The last two rows, 8 and -1, fall back to 640 x 480
    // and still answer 0, so a caller cannot recognise an unknown type by the result.
    const int32_t expected[][3] = {{0, 640, 480}, {1, 800, 600},  {2, 1024, 768}, {3, 1280, 1024},
                                   {4, 800, 480}, {5, 1024, 600}, {6, 1280, 768}, {7, 1360, 768},
                                   {8, 640, 480}, {-1, 640, 480}};
    for (const auto& e : expected) {
        int32_t w = 0, h = 0;
        EXPECT_EQ(amSysDataGetDisplaySize(e[0], &w, &h), 0);
        EXPECT_EQ(w, e[1]) << "type " << e[0];
        EXPECT_EQ(h, e[2]) << "type " << e[0];
    }
    int32_t w = 0;
    // The height may be left out and the width is still filled in; with neither output given the
    // answer is -1.
    EXPECT_EQ(amSysDataGetDisplaySize(4, &w, nullptr), 0);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(amSysDataGetDisplaySize(4, nullptr, nullptr), -1);
}
