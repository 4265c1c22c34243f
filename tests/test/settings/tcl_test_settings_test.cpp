// The test settings container: registration, the record operations on the
// board's backup memory, saving the coin settings with the engine's credits,
// and the system information.
#include "test/settings/tcl_test_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "board/backup/am_backup.h"
#include "board/baseboard/base_board.h"
#include "board/credit/am_credit.h"
#include "board/device/am_eeprom.h"
#include "board/osinfo/am_osinfo.h"
#include "platform/i2c_bus.h"
#include "tests/support/temp_dir.h"
#include "tests/test/board_records_fixture.h"

namespace {

// An empty information root: every file is missing.
using TclSettings = BoardRecordsTest;

// Exercises TCL_TEST_SETTINGS, which ties the caller's records to their places in backup memory
// and makes itself reachable through GetCurrent. The tests change a record in memory, write it
// through the container, spoil or zero the copy and read it back, so a value that returns must
// have been stored. Saving the coin settings also pulls in the credit engine, which has to be
// initialised first. TclReadSystemInfo is tested separately over fake /proc files, added step by
// step.
TEST_F(TclSettings, RegistersItselfUntilDestroyed) {
    EXPECT_EQ(TCL_TEST_SETTINGS::GetCurrent(), nullptr);
    {
        TCL_TEST_SETTINGS first;
        EXPECT_EQ(TCL_TEST_SETTINGS::GetCurrent(), &first);
        EXPECT_EQ(first.GetCoinRecord(), nullptr);
        EXPECT_EQ(first.m_nodeCount, 0);
        {
            TCL_TEST_SETTINGS second(&m_board, &m_type, &m_main, &m_ext, &m_ext, &m_coin,
                                     &m_credit);
            EXPECT_EQ(TCL_TEST_SETTINGS::GetCurrent(), &second);
        }
        // The first object is still alive, yet it is not registered again: destroying the current
        // one leaves nobody registered.
        EXPECT_EQ(TCL_TEST_SETTINGS::GetCurrent(), nullptr);
    }
    uint8_t extra[64];
    // A different value in every position, so a shifted or partial copy would not compare equal.
    for (int i = 0; i < 64; ++i) extra[i] = uint8_t(i);
    int a, b, c, d;
    TCL_TEST_SETTINGS full(&m_board, &m_type, &m_main, &m_ext, &m_ext, &m_coin, &m_credit, extra,
                           &a, &b, &c, &d);
    EXPECT_EQ(std::memcmp(full.GetExtra(), extra, 64), 0);
    EXPECT_EQ(full.GetBoardPointer(3), &d);
    TCL_TEST_SETTINGS host(&m_board, &m_type, &m_main, &m_ext, &m_ext, &m_coin, &m_credit, &a,
                           &b, &c, &d);
    EXPECT_EQ(host.GetBoardPointer(0), &a);
    // This constructor takes no extra bytes; byte 5 reads 0, where the pattern above would have
    // given 5.
    EXPECT_EQ(host.GetExtra()[5], 0);
}

TEST_F(TclSettings, SlotsTakeTheirPortsRecord) {
    TCL_TEST_SETTINGS settings(&m_board, &m_type, &m_main, &m_ext, &m_ext, &m_coin, &m_credit);
    EXPECT_EQ(settings.GetSlot(0).desc, AmSystemRecordTable[AM_SYSREC_MAIN_NETWORK]);
    EXPECT_EQ(settings.GetSlot(2).desc, AmSystemRecordTable[AM_SYSREC_EXT_NETWORK]);
    EXPECT_EQ(settings.GetSlot(2).index, 2);
    // The descriptor follows the slot's index: pointing slot 2 at port 0 swaps the extension
    // record for the main one.
    settings.SetSlotIndex(2, 0);
    EXPECT_EQ(settings.GetSlot(2).desc, AmSystemRecordTable[AM_SYSREC_MAIN_NETWORK]);

    m_main.m_IpAddress = AmSysDataIpv4(10, 1, 2, 3);
    ASSERT_EQ(settings.WriteNetworkSlot(0), 0);
    SysNetworkRecord back{};
    ASSERT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_MAIN_NETWORK], &back), 0);
    EXPECT_EQ(back.m_IpAddress, AmSysDataIpv4(10, 1, 2, 3));
    // Wipes the caller's record. ReadNetworkSlot has to fill this same object again, since the
    // container works on the records it was given.
    m_main.m_IpAddress = 0;
    ASSERT_EQ(settings.ReadNetworkSlot(0), 0);
    EXPECT_EQ(m_main.m_IpAddress, AmSysDataIpv4(10, 1, 2, 3));
    // Index 3 is past the last slot and is refused with a negative answer.
    EXPECT_LT(settings.WriteNetworkSlot(3), 0);

    m_type.type = 1;
    ASSERT_EQ(settings.WriteNetworkModeRecord(), 0);
    m_board.region = 2;
    ASSERT_EQ(settings.WriteSystemRecord(), 0);
    // Both values are zeroed after the writes, so the 1 and 2 found below come from backup memory.
    m_type.type = 0;
    m_board.region = 0;
    EXPECT_EQ(settings.ReadNetworkModeRecord(), 0);
    EXPECT_EQ(settings.ReadSystemRecord(), 0);
    EXPECT_EQ(m_type.type, 1);
    EXPECT_EQ(m_board.region, 2);

    TCL_TEST_SETTINGS bare;
    EXPECT_LT(bare.SaveCoinSettings(), 0) << "no records: refused, nothing touched";
}

TEST_F(TclSettings, SaveCoinSettingsTakesTheEnginesCreditsIntoBothRecords) {
    m_coin.coin.players = 1;
    // The engine must know the coin settings and player records before it can count the coins
    // inserted next.
    ASSERT_EQ(amCreditInit(&m_coin.coin, m_credit.players, &m_credit.bookkeeping), 0);
    amCreditInsertCoins(0, 3);
    amCreditAddCoins(0, 3, 3);
    TCL_TEST_SETTINGS settings(&m_board, &m_type, &m_main, &m_ext, &m_ext, &m_coin, &m_credit);
    // Changed in the record after the engine was started; the save must store this new cost
    // together with the engine's current credits.
    m_coin.coin.cost[0] = 4;
    EXPECT_EQ(settings.SaveCoinSettings(), 0);
    // The save has taken both change marks with it, so no later check would find the same credits
    // still waiting to be written.
    EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_CREDITS), 0);
    EXPECT_EQ(amCreditTestAndClearChange(AM_CREDIT_CHANGE_BOOKKEEPING), 0);

    // Read back from the state directory's backup memories.
    SysCoinRecord coin{};
    SysCreditRecord credit{};
    ASSERT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_COIN], &coin), 0);
    ASSERT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_CREDIT], &credit), 0);
    EXPECT_EQ(coin.coin.cost[0], 4);
    CreditPlayerRecord engine[4] = {};
    amCreditGetPlayerRecords(engine);
    EXPECT_EQ(credit.players[0].credits, engine[0].credits);
    // Guards the comparison above, which would also hold if both sides were zero.
    EXPECT_GT(credit.players[0].credits, 0);
    CoinBookkeeping book;
    amCreditGetBookkeeping(&book);
    EXPECT_EQ(std::memcmp(&credit.bookkeeping, &book, sizeof book), 0);
    EXPECT_GT(credit.bookkeeping.counter[AM_BOOK_TOTAL_COINS], 0u);

    // The coin record goes first; the answer is the credit record's.
    PlatformI2cFailTransfers(-1);
    m_coin.coin.cost[0] = 5;
    EXPECT_EQ(settings.SaveCoinSettings(), 0);
    // Must come before the read-back, which needs the bus too; it then finds the old cost 4 and
    // not 5.
    PlatformI2cFailTransfers(0);
    ASSERT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_COIN], &coin), 0);
    EXPECT_EQ(coin.coin.cost[0], 4);
}

TEST_F(TclSettings, SystemInformationInOrderUntilTheFirstFailure) {
    TCL_SYSTEM_INFO info{};
    EXPECT_EQ(TclReadSystemInfo(&info), 0);
    EXPECT_STREQ(info.osRelease, "") << "no release file: nothing read";

    Put("/proc/sys/kernel/osrelease", "2.6.18-vexa\n");
    // Cleared before each further call, so a field can be filled only by the call being checked.
    std::memset(&info, 0, sizeof info);
    EXPECT_EQ(TclReadSystemInfo(&info), 0);
    EXPECT_STREQ(info.osRelease, "2.6.18-vexa");
    EXPECT_EQ(info.memoryMb, 0) << "no meminfo: stops after the release";

    Put("/proc/meminfo", "MemTotal:       515000 kB\nMemFree:  1000 kB\n");
    Put("/proc/pci", "Bus  1, device   0, function  0:\n  VGA compatible controller: Kestrel "
                     "Corporation Vidra 7600 GS\n");
    std::memset(&info, 0, sizeof info);
    EXPECT_EQ(TclReadSystemInfo(&info), 0);
    // 515000 / 1024 = 502.9, cut to 502.
    EXPECT_EQ(info.memoryMb, 502);
    EXPECT_STREQ(info.graphics, "Corporation");
    EXPECT_EQ(info.diskMb, 0) << "no disk capacity: stops before the disk";

    Put("/proc/ide/hdb/capacity", "40000000\n");
    Put("/proc/ide/hdb/model", "DISK MODEL 40G\n");
    std::memset(&info, 0, sizeof info);
    // The answer is 1 only here, where release, memory, graphics and disk can all be read; the
    // runs that stop early give 0 but keep what they had read.
    EXPECT_EQ(TclReadSystemInfo(&info), 1);
    // 40000000 sectors / 2048 = 19531.25, cut to 19531.
    EXPECT_EQ(info.diskMb, 19531);
    EXPECT_STREQ(info.diskModel, "DISK MODEL 40G");

    Put("/proc/sys/kernel/osrelease", "x");
    Put("/proc/ide/hdb/model", "");
    std::memset(&info, 0, sizeof info);
    EXPECT_EQ(TclReadSystemInfo(&info), 0) << "an empty model file cannot be read";
    EXPECT_STREQ(info.osRelease, "x") << "no line end: nothing removed";
    // The capacity is read before the model, so it is filled in although the call fails on the
    // model.
    EXPECT_EQ(info.diskMb, 19531);
}

}  // namespace
