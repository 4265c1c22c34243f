// Shared set-up of the tests that reach the board's records: a fresh state
// directory, a fake information root ("/proc", "/sys", ...) for the board
// library, the base board, EEPROM and backup libraries started, and the
// system records at their defaults.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "board/backup/am_backup.h"
#include "board/baseboard/base_board.h"
#include "board/credit/am_credit.h"
#include "board/device/am_eeprom.h"
#include "board/osinfo/am_osinfo.h"
#include "platform/i2c_bus.h"
#include "tests/support/temp_dir.h"

class BoardRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        amOsinfoSetRoot(m_root.Path().c_str());
        ASSERT_EQ(bcLibInit(), 1);
        ASSERT_EQ(amEepromInit(), 0);
        amBackupInit();
        amSysDataInitCoin(&m_coin);
        amSysDataInitCredit(&m_credit);
        amSysDataInitMainNetwork(&m_main);
        amSysDataInitExtNetwork(&m_ext);
        amSysDataInitNetworkType(&m_type);
        amSysDataInitMainBoard(&m_board);
    }
    void TearDown() override {
        amCreditExit();
        amBackupExit();
        amEepromExit();
        bcLibExit();
        PlatformI2cFailTransfers(0);
        amOsinfoSetRoot(nullptr);
    }

    // A file below the information root.
    void Put(const std::string& boardPath, const std::string& text) {
        const std::string path = m_root.Path() + boardPath;
        const std::string dir = path.substr(0, path.rfind('/'));
        for (size_t i = 1; i <= dir.size(); ++i) {
            if (i == dir.size() || dir[i] == '/') ::mkdir(dir.substr(0, i).c_str(), 0755);
        }
        std::ofstream(path, std::ios::binary) << text;
    }

    ScopedStateDir m_state;
    TempDir m_root;
    SysCoinRecord m_coin;
    SysCreditRecord m_credit;
    SysNetworkRecord m_main, m_ext;
    SysNetworkTypeRecord m_type;
    SysMainBoardRecord m_board;
};
