// The result screens under Xvfb through the game's own frame on the sample
// data set, in display mode 1 (640 x 480) and mode 7 (1280 x 768): a task
// system of the test's own, frame steps of exactly 1.0, player 0's input
// records written by the test, the score module's state restored after.
// Pictures are read from GL_BACK before the frame ends; places are window
// pixels from the top.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/score/score_internal.h"
#include "tests/engine/screen_mode_param.h"
#include "tests/game/result/ranking/ranking_backup.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/name_entry_banks.h"
#include "tools/formats/spr_art.h"

class ResultPicture : public GameFrameModeTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
    }
    void TearDown() override {
        CFrameTimer::Resume();
        m_system.reset();
        if (m_madeBlock) PlayerSync::Destroy();
        ScoreStateGet() = m_saved;
        if (m_backup) RankingBackup::PowerOff();
        GameFrameTest::TearDown();
    }
    // The player's records and the backup manager for the window's size.
    void PowerOn() {
        ASSERT_EQ(RankingBackup::PowerOn(), 1);
        m_backup = true;
        RankingBackup::Start(uint32_t(m_width), uint32_t(m_height));
        m_madeBlock = PlayerSync::Create() == 1;
        ASSERT_NE(PlayerSync::GetBlock(), nullptr);
        // The test's records stand in for the sampled gun.
        PlayerSync::SetSampling(0, 0);
    }
    MlTask* Root() {
        m_system = std::make_unique<MlTaskSystem>();
        return new MlTask(m_system.get());
    }
    void Step() {
        m_system->RunPrepare();
        m_system->RunMain();
        Frame();
        EndFrame();
    }
    // The name entry's button shot: the gun on its middle, the trigger
    // released, pulled and released, one frame (`step`) each.
    template <class StepFn>
    void ShootNameEntryButton(int button, StepFn step) {
        const NameEntryRect r = NameEntryButtonRect(button, Scale());
        InputFrame in{};
        in.x = int16_t((r.x0 + r.x1) / 2.0f);
        in.y = int16_t((r.y0 + r.y1) / 2.0f);
        in.onScreen = 1;
        for (int trigger : {0, 1, 0}) {
            in.triggerPressed = uint8_t(trigger);
            PlayerSync::WriteInput(&in, 0);
            step();
        }
    }
    // The art's scale: the narrow screen's banks are the wide art halved.
    float Scale() const { return m_mode == 1 ? 0.5f : 1.0f; }
    // The box's pixels (RGBA), rows from the bottom as GL reads them.
    std::vector<uint8_t> ReadBack(int x, int y, int w, int h) const {
        return PictureReadBack({x, m_height - y - h, w, h});
    }
    int PixelsNear(int x, int y, int w, int h, const SprColour& c, int tolerance = 24) const {
        const std::vector<uint8_t> p = ReadBack(x, y, w, h);
        int n = 0;
        for (size_t i = 0; i < p.size(); i += 4) {
            if (std::abs(int(p[i]) - c[0]) <= tolerance && std::abs(int(p[i + 1]) - c[1]) <= tolerance &&
                std::abs(int(p[i + 2]) - c[2]) <= tolerance)
                ++n;
        }
        return n;
    }

    ScopedStateDir m_state;  // this test's own SRAM image
    std::unique_ptr<MlTaskSystem> m_system;
    ScoreState m_saved = ScoreStateGet();
    bool m_madeBlock = false;
    bool m_backup = false;
};
