// The prologue on the sample prologue banks: HUD sprite tasks with banks
// 330 to 350 written, screen mode 7, frame step 1 and the first character.
#pragma once

#include <gtest/gtest.h>

#include "framework/app/screen_mode.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/prologue/prologue.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/end_fight_banks.h"

class PrologueFixture : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(EndFightBanksWrite(m_dir.Path()));
        m_mode = ScreenModeGet();
        ScreenModeInit(0, nullptr, 7, 800);
        SetFrameStep(1.0f);
        GameDataSetStatus(GAME_STATUS_CHARACTER, 0);
    }
    void TearDown() override {
        ScreenModeInit(0, nullptr, m_mode, 640);
        HudTaskTest::TearDown();
    }
    static bool Finished(const Prologue::TRoot* p) { return (p->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

    int32_t m_mode = 0;
};
