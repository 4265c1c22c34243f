// The game's 2-D screens under Xvfb through the game's own frame, in
// display mode 1 (640 x 480) and mode 7 (1280 x 768), on the sample data
// set: a task system of the test's own stands in the game's system 0 (as
// the game's root would run a screen), with the game timer, the game data
// and the synchronisation block; each frame is the game's frame at a step
// of one. The picture is read from the back buffer before the frame ends.
// Places are given as on the 640 x 480 screen and scaled to the window.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/app/app_task_system.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_data/game_data_ctrl.h"
#include "game/flow/game_timer/game_timer.h"
#include "tests/engine/screen_mode_param.h"
#include "tools/formats/spr_scene_writer.h"

// A rectangle on the 640 x 480 screen: left, top, width, height.
struct ScreenRect {
    float x, y, w, h;
};

class ScreenPicture : public GameFrameModeTest {
protected:
    void SetUp() override {
        CBackupMgr::Create(uint32_t(m_width), uint32_t(m_height));
        CBackupMgr::Load();
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_madeSync = PlayerSync::Create() == 1;
        m_madeData = GameDataCtrlCreate() != 0;
        m_previous = AppGetTaskSystem(0);
        AppSetTaskSystem(0, &m_system);
        m_root = new MlTask(&m_system);
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        CFrameTimer::SetSpeedScale(1.0f);
        // The test's input records stand in for the board's gun.
        PlayerSync::SetSampling(0, 0);
        TGameTimer::Create(m_root);
        // The fades wait for their cover's bank, which power-on loads.
        DataBank_RequestLoad(kRequester, FADE_COVER_BANK);
        m_installed = true;
    }
    void TearDown() override {
        if (m_installed) {
            m_system.KillAll();
            m_system.DeleteKilled();
            DataBank_RequestRelease(kRequester, FADE_COVER_BANK);
            AppSetTaskSystem(0, m_previous);
            CFrameTimer::Resume();
        }
        if (m_madeData) {
            GameDataCtrlFreeAll();
            GameDataCtrlDestroy();
        }
        if (m_madeSync) PlayerSync::Destroy();
        GameFrameTest::TearDown();
        CBackupMgr::Destroy();
    }

    // One game frame.
    static void Step() {
        AppFrame();
        HyFrameEnd();
    }
    // Frames until the condition holds (at most `limit`); whether it does.
    template <class Done>
    static bool StepUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }
    // A frame whose picture is kept (rows from the top, RGB), then ended.
    void Shoot() {
        AppFrame();
        std::vector<uint8_t> p(size_t(m_width) * size_t(m_height) * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, p.data());
        HyFrameEnd();
        m_picture.assign(p.size(), 0);
        const size_t row = size_t(m_width) * 3;
        for (int y = 0; y < m_height; ++y)
            std::copy_n(&p[size_t(m_height - 1 - y) * row], row, &m_picture[size_t(y) * row]);
    }
    static void SetStatus(int32_t n, int32_t value, int32_t slot = 0) {
        const uint8_t b = uint8_t(value);
        PlayerSync::WriteStatus(&b, n, 1, slot);
    }
    static void Aim(int x, int y, bool trigger) {
        InputFrame f{};
        f.x = int16_t(x);
        f.y = int16_t(y);
        f.onScreen = 1;
        f.triggerPressed = trigger ? 1 : 0;
        PlayerSync::WriteInput(&f, 0);
    }

    // The rectangle in window pixels.
    int Left(const ScreenRect& r) const { return int(r.x * float(m_width) / 640.0f); }
    int Top(const ScreenRect& r) const { return int(r.y * float(m_height) / 480.0f); }
    int Right(const ScreenRect& r) const { return int((r.x + r.w) * float(m_width) / 640.0f); }
    int Bottom(const ScreenRect& r) const { return int((r.y + r.h) * float(m_height) / 480.0f); }
    const uint8_t* At(int x, int y) const { return &m_picture[(size_t(y) * size_t(m_width) + size_t(x)) * 3]; }
    static bool Near(const uint8_t* c, const SprColour& want, int tolerance = 12) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(c[i]) - int(want[i])) > tolerance) return false;
        return true;
    }
    // The share of the rectangle's pixels (inset by `inset` window pixels)
    // that show the colour.
    double Share(const ScreenRect& r, const SprColour& c, int inset = 2) const {
        int n = 0, of = 0;
        for (int y = std::max(Top(r) + inset, 0); y < std::min(Bottom(r) - inset, m_height); ++y)
            for (int x = std::max(Left(r) + inset, 0); x < std::min(Right(r) - inset, m_width); ++x, ++of)
                n += Near(At(x, y), c) ? 1 : 0;
        return of > 0 ? double(n) / of : 0.0;
    }
    // Pixels of the rectangle brighter than `floor` in every channel (text ink).
    int Bright(const ScreenRect& r, int floor = 180) const {
        int n = 0;
        for (int y = std::max(Top(r), 0); y < std::min(Bottom(r), m_height); ++y)
            for (int x = std::max(Left(r), 0); x < std::min(Right(r), m_width); ++x) {
                const uint8_t* c = At(x, y);
                n += c[0] > floor && c[1] > floor && c[2] > floor ? 1 : 0;
            }
        return n;
    }
    // A rectangle of window pixels (art placed 1:1 in every mode) as a place
    // of the 640 x 480 screen.
    ScreenRect WindowRect(float x, float y, float w, float h) const {
        const float sx = 640.0f / float(m_width), sy = 480.0f / float(m_height);
        return {x * sx, y * sy, w * sx, h * sy};
    }
    // A window point of a 640 x 480 place, for aiming.
    int X(float x) const { return int(x * float(m_width) / 640.0f); }
    int Y(float y) const { return int(y * float(m_height) / 480.0f); }

    static constexpr const char* kRequester = "screen picture";
    CAppTaskSystem m_system;
    CAppTaskSystem* m_previous = nullptr;
    MlTask* m_root = nullptr;
    std::vector<uint8_t> m_picture;
    bool m_madeSync = false, m_madeData = false, m_installed = false;
};
