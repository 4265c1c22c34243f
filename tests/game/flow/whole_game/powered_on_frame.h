// A game frame holding what power-on leaves behind, for tests that run the
// flow in process without power-on: no I/O board (the root's board watch
// stays quiet), the backup records, the character table and power-on's
// resident banks, the frame timer paused at one frame a frame.
#pragma once

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "framework/core/frame_timer.h"
#include "game/fighter/csd/csd_table.h"
#include "game/flow/power_on/power_on_init.h"
#include "tests/engine/game_frame_fixture.h"

class PoweredOnFrameTest : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        SetBoardEnabled(0);
        CBackupMgr::Create(kW, kH);
        if (CsdGetRecord(0) == nullptr) CsdLoad();
        for (int32_t bank : g_PowerOnBanks) DataBank_RequestLoad(kRequester, bank);
        CJobQue::DoAllJobs();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        m_poweredOn = true;
    }
    void TearDown() override {
        if (m_poweredOn) {
            for (int32_t bank : g_PowerOnBanks) DataBank_RequestRelease(kRequester, bank);
            CJobQue::DoAllJobs();
            CFrameTimer::Resume();
        }
        GameFrameTest::TearDown();
        if (m_poweredOn) CBackupMgr::Destroy();
    }

    static constexpr const char* kRequester = "powered-on frame test";
    bool m_poweredOn = false;
};
