// The scripted screens on their sample banks: the HUD task fixture's bank
// manager, job queue, synchronisation block and task tree, the sample banks
// of the rival appearance, epilogue, staff roll and explanation, the backup
// settings, and the players' status bytes of both slots.
#pragma once

#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/app/screen_mode.h"
#include "game/flow/game_data/game_data.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/scripted_screen_banks.h"

class ScriptedScreenTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(ScriptedScreenBanksWrite(m_dir.Path()));
        CBackupMgr::Create(640, 480);
        CBackupMgr::Load();
        m_mode = ScreenModeGet();
        ScreenModeInit(0, nullptr, 7, 800);
        SetFrameStep(1.0f);
    }
    void TearDown() override {
        if (m_system != nullptr) {
            m_root->KillDescendants();
            Frame();
        }
        CBackupMgr::Destroy();
        ScreenModeInit(0, nullptr, m_mode, 640);
        HudTaskTest::TearDown();
    }
    static void SetStatus(int32_t byte, int32_t value, int32_t slot = 0) {
        const uint8_t b = uint8_t(value);
        PlayerSync::WriteStatus(&b, byte, 1, slot);
    }
    // One frame with slot 0's start pressed flag as given.
    void Step(bool start = false) {
        InputFrame input{};
        input.extra1Pressed = start ? 1 : 0;
        PlayerSync::WriteInput(&input, 0);
        Frame();
    }
    // A bank loaded as power-on keeps it (the rival appearance's static set).
    void LoadResident(int32_t bank) {
        DataBank_RequestLoad("test", bank);
        for (int i = 0; i < 20 && !DataBank_IsReady(bank); ++i) Frame();
        ASSERT_TRUE(DataBank_IsReady(bank));
    }
    static bool Finished(const MlTask* t) { return (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

    int32_t m_mode = 0;
};
