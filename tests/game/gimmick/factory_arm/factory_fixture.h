// The factory's machines over the sample morph bank (476, with the loads'
// gun-hit mesh), a small factory bank of the test's own (469: object 0, the
// charge) and the Japan bank (472): the cover fixture's task system, frame
// step 1.0, shots and cues, player 0's fighter on an empty body, the
// synchronisation block (story play unless Linked), no scene running but
// result 2, and both random generators seeded.
#pragma once

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"
#include "game/gimmick/factory_arm/gim_scene_fx.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tests/game/gimmick/crane/player_fighter.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/quad_model.h"

class FactoryTrapTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        CBackupMgr::Create(640, 480);
        CBackupMgr::Load();
        ASSERT_EQ(PlayerSync::Create(), 1);
        const uint8_t story = 0;
        PlayerSync::WriteStatus(&story, PLAYER_STATUS_PLAY_TYPE, 1, 0);
        SetSceneResultArg(1);
        qvRandomReset();
        qvRandomSwapStateB(12345, 0);
        qvRandomSeed(777);
    }
    void TearDown() override {
        if (m_root != nullptr) {
            m_system.KillAll();
            m_system.DeleteKilled();
        }
        m_player.reset();
        CHitMgr::RemoveAll();
        PlayerSync::Destroy();
        CBackupMgr::Destroy();
        CoverTest::TearDown();
    }
    std::vector<int32_t> Banks() const override { return {469, 472, 476}; }
    void WriteBanks() override {
        BankWriter w;
        const float min[3] = {-3.0f, -3.0f, -3.0f}, max[3] = {3.0f, 3.0f, 3.0f};
        w.AddModel(0, BoxModel(min, max, 0.8f, 0.2f, 0.1f));
        ASSERT_TRUE(w.WriteFile(m_dir.File(std::string(DataBankStem(469)) + ".bnk")));
    }

    static void Linked() {
        const uint8_t one = 1;
        PlayerSync::WriteStatus(&one, PLAYER_STATUS_PLAY_TYPE, 1, 0);
    }
    // Player 0's fighter, made on first use, at the point.
    PlayerFighter& Player(const QvVector4& at) {
        if (!m_player) m_player = std::make_unique<PlayerFighter>(1);
        (*m_player)->SetLocalPosition(at);
        return *m_player;
    }
    void NoPlayer() { m_player.reset(); }

    // The scene-effect tasks under the task with this item and bank.
    static int32_t SceneFx(const MlTask* task, int32_t item, int32_t bank) {
        int32_t n = 0;
        for (TGimSceneFx* fx : Children<TGimSceneFx>(task)) n += fx->GetItem() == item && fx->GetBank() == bank;
        return n;
    }
    static bool HasCue(const std::vector<uint32_t>& cues, int32_t slot, int32_t number) {
        return std::find(cues.begin(), cues.end(), GimFactory::Cue(slot, number)) != cues.end();
    }

    std::unique_ptr<PlayerFighter> m_player;
};
