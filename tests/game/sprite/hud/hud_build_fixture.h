// The HUD build over fakes: the HUD play fixture (lives of 200, bank 487)
// with bank 211 loaded too and the manager made by THudMgr::Create under the
// fixture's root (so its sprites run), a backup
// manager of a wide (1280 x 768) or narrow (640 x 480) screen in screen
// mode 7 or 1, the game timer, the scene table, and fake characters of the
// types a case asks for in player slots 0 to 2.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "board/backup/backup_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/sprite/hud/hud_build.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/sprite/mission/mission_spr_bank.h"
#include "tests/game/sprite/hud_play_fixture.h"

class HudBuildTest : public HudPlayTest {
protected:
    void SetUp() override {
        HudPlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(DataBank_RequestLoad("test", SPR_MISSION_BANK), 1);
        for (int i = 0; i < 50 && !DataBank_IsReady(SPR_MISSION_BANK); ++i) Frame();
        ASSERT_TRUE(DataBank_IsReady(SPR_MISSION_BANK));
        m_hud.reset();  // the manager of the build, not the fixture's
        SceneTableCreate();
        UseScreen(false);
        ASSERT_NE(TGameTimer::Create(m_root), nullptr);
    }
    void TearDown() override {
        THudMgr::Delete();
        SceneTableRelease();
        CBackupMgr::Destroy();
        HudPlayTest::TearDown();
    }
    // A backup manager of the screen (cabinet 0) and its screen mode.
    void UseScreen(bool narrow) {
        CBackupMgr::Destroy();
        CBackupMgr::Create(narrow ? 640 : 1280, narrow ? 480 : 768);
        CBackupMgr::Load();
        CBackupMgr::GetSettings()->cabinetId = 0;
        ScreenModeInit(0, nullptr, narrow ? 1 : 7, narrow ? 640 : 800);
    }
    static void SetStatus(int32_t byte, int32_t value) {
        const uint8_t b = uint8_t(value);
        PlayerSync::WriteStatus(&b, byte, 1, 0);
    }
    // Player n's character of the type.
    SpriteZp* AddTyped(int32_t n, int32_t type) {
        if (!m_charas) m_charas = std::make_unique<SpriteCharas>();
        return new SpriteZp(m_charas->Root(), {0, type, n, n, 1, 0, 0}, MotionSetupRecord{}, nullptr);
    }
    // A manager under the root, built from the facts.
    THudMgr* Build(const HudSceneFacts& facts) {
        THudMgr::Create(m_root);
        HudBuildDisplay(THudMgr::Get(), facts);
        return THudMgr::Get();
    }
    static HudSceneFacts Versus() {
        HudSceneFacts f;
        f.playMode = 1;
        return f;
    }
    static HudSceneFacts Story(int32_t rivalFlags, int32_t missionFlags, int32_t kind, int32_t rivals,
                               int32_t scene = 2) {
        HudSceneFacts f;
        f.rivalFlags = rivalFlags;
        f.missionFlags = missionFlags;
        f.timeLimit = 30;
        f.sceneNo = scene;
        f.sceneKind = kind;
        f.rivalCount = rivals;
        return f;
    }
};
