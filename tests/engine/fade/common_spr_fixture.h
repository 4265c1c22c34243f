// The game's set-up under Xvfb with bank 162 "commonspr" written by our own
// writer (or with one of its items left out) in the folder the game reads
// banks from, loaded through the job queue; a fixed frame step.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "framework/core/frame_timer.h"
#include "platform/atomic_file.h"
#include "tests/engine/game_frame_fixture.h"
#include "tools/formats/common_spr_bank.h"

class CommonSprTest : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        SetStep(1.0f);
    }
    void TearDown() override {
        CFrameTimer::Resume();
        CFrameTimer::SetSpeedScale(1.0f);
        GameFrameTest::TearDown();
    }

    // Writes the bank (without `missingItem`), requests it and runs the job
    // queue dry.
    void LoadCommonSpr(int missingItem = -1) {
        const std::vector<uint8_t> bank = CommonSprBank(missingItem);
        const std::string path = m_dir.File("fs/test/" + std::string(DataBank_GetName(COMMON_SPR_BANK)) + ".bnk");
        ASSERT_TRUE(PlatformWriteFileAtomic(path, bank.data(), bank.size()));
        ASSERT_EQ(DataBank_RequestLoad("test", COMMON_SPR_BANK), 1);
        CJobQue::DoAllJobs();
        ASSERT_TRUE(DataBank_IsReady(COMMON_SPR_BANK));
    }
    // Every frame step from now on.
    static void SetStep(float step) {
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(step);
    }
};
