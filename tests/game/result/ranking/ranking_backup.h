// The backup manager over the state directory's SRAM image, as the board
// path leaves it at power-on: backup devices up, the system coin record in
// the state block, the credit engine started. Start() (re)loads the records
// (the manager made for a screen of the size); ReadBack() reads the stored
// ranking record.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "board/backup/am_backup.h"
#include "board/backup/am_sys_data.h"
#include "board/backup/backup_mgr.h"
#include "board/baseboard/base_board.h"
#include "board/credit/am_credit.h"
#include "board/device/am_eeprom.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "framework/core/fake_clock.h"

// The ranking record's copies in SRAM.
inline BackupRecordDesc RankingPairEntry(int which) {
    BackupRecordDesc d{&AmBackupSramDevice, which == 0 ? 0xC800u : 0xCB00u, 572, 1, 1, {}};
    std::memcpy(d.idText, "KWFD", 4);
    return d;
}
inline const BackupRecordDesc kRankingPair[2] = {RankingPairEntry(0), RankingPairEntry(1)};

class RankingBackup {
public:
    // Devices and the board block; the manager made by Start().
    static int PowerOn() {
        if (bcLibInit() != 1 || amEepromInit() != 0) return 0;
        amBackupInit();
        SetBoardEnabled(1);
        BoardIoState* state = BoardIoGetBlock();
        *state = BoardIoState{};
        amSysDataInitCoin(&state->coin);
        state->coin.coin.maxCredits = 9;
        state->coin.coin.players = 1;
        state->coin.coin.serviceLimit = 9;
        amSysDataInitCredit(&state->credit);
        amCreditInit(&state->coin.coin, state->credit.players, &state->credit.bookkeeping);
        return 1;
    }
    static void Start(uint32_t width = 640, uint32_t height = 480) {
        CBackupMgr::Destroy();
        CBackupMgr::Create(width, height);
        CBackupMgr::Load();
    }
    static void PowerOff() {
        CBackupMgr::Destroy();
        amCreditExit();
        amBackupExit();
        amEepromExit();
        bcLibExit();
        SetBoardEnabled(0);
    }
    static int ReadBack(RankingRecord* out) { return amBackupRecordRead(kRankingPair, out); }
};
