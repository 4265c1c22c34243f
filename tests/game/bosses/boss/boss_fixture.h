// The boss on the real character layer: the writer-made boss banks 101 to
// 104 loaded, the sample csd.bin (boss records 168 to 170: variants A, B,
// C), the life store with the boss in slot 1, a character manager, and a
// paused frame timer whose step the test sets. A rival stands in player
// 0's place when a test asks for one.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "game/bosses/boss/boss.h"
#include "game/bosses/funnel/funnel.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/csd/csd_table.h"
#include "game/flow/rank/rank.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/csd_writer.h"
#include "tools/formats/sample_boss.h"

namespace BossFixture {

constexpr int32_t kBossRow = 168;  // variants A, B, C at rows 168, 169, 170
constexpr int32_t kBossSlot = 1;
constexpr int32_t kBossSide = 1;

// A boss whose frame's reaction code a test chooses (-1: the character's).
class ScriptedBoss : public CBoss {
public:
    ScriptedBoss(MlTask* parent, const CreateParam& param, int32_t variant) : CBoss(parent, param, variant) {}
    int32_t code = -1;
    int32_t GetReactionKind(int32_t type, int32_t zone, int32_t situation) const override {
        return code >= 0 ? code : CBoss::GetReactionKind(type, zone, situation);
    }
};

// A character that only stands where it is put.
class StandingChara : public CZp {
public:
    using CZp::CZp;
    int32_t state = 0;
    int32_t situation = 0;
    void Prepare() override {}
    void Main() override {}
    void Finish() override {}
    int32_t GetActionState() const override { return state; }
    int32_t GetSituation() const override { return situation; }
};

class BossTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        ASSERT_EQ(PlFileServerAssign("csd_bin+", PLFS_DEVICE_HOST, (m_csdDir.Path() + "/").c_str(), 1), 1);
        const std::vector<uint8_t> bytes = CsdWrite(CsdSampleTable());
        std::ofstream(m_csdDir.File("csd.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        CsdLoad();
        ASSERT_NE(CsdGetRecord(kBossRow + 2), nullptr);
        ASSERT_TRUE(SampleBossBanksWrite(m_dir.Path()));
        for (int32_t bank = 101; bank <= 104; ++bank) {
            DataBank_AddRef(bank);
            ASSERT_GT(LoadFrames(bank), 0) << "bank " << bank;
            ASSERT_TRUE(DataBank_IsReady(bank));
        }
        RankSetLevel(0);
        ASSERT_EQ(PlayerSync::Create(), 1);
        ASSERT_EQ(LifeBullet::Create(), 1);
        const int32_t rows[3] = {0, kBossRow, 0};
        LifeBullet::Init(rows, 3);
        m_root = new MlTask(&m_system);
        ASSERT_NE(CCharaMgr::Create(m_root), nullptr);
        CFunnel::FailNextCreations(0);
    }
    void TearDown() override {
        CFunnel::FailNextCreations(0);
        m_system.KillAll();
        m_system.DeleteKilled();
        LifeBullet::Destroy();
        PlayerSync::Destroy();
        RankSetLevel(0);
        CFrameTimer::Destroy();
        BankTest::TearDown();
    }

    static CZp::CreateParam Param(int32_t variant) {
        return {0, 10, kBossSlot, kBossSide, 2, kBossRow + variant, 0};
    }
    // A boss of the variant through the factory, created and reset.
    CBoss* Make(int32_t variant, bool reset = true) {
        auto* boss = dynamic_cast<CBoss*>(BossCreate(variant, CCharaMgr::GetCharaParent(), Param(variant)));
        if (boss == nullptr) return nullptr;
        boss->OnCreate();
        if (reset) boss->Reset({0, 1, 0, 0, 0});
        boss->SetActive(1);
        return boss;
    }
    ScriptedBoss* MakeScripted(int32_t variant = 0) {
        auto* boss = new ScriptedBoss(CCharaMgr::GetCharaParent(), Param(variant), variant);
        boss->OnCreate();
        boss->Reset({0, 1, 0, 0, 0});
        boss->SetActive(1);
        return boss;
    }
    // A character in player 0's place: the boss's rival.
    StandingChara* MakeRival(const QvVector4& at) {
        auto* rival = new StandingChara(m_root, {0, 0, 0, 0, 1, 0, 0}, MotionSetupRecord{}, nullptr);
        rival->SetLocalPosition(at);
        return rival;
    }
    static void SetLife(int32_t life) {
        LifeBullet::SetLife(kBossSlot, life);
        PlayerSync::Exchange();
    }
    static void SetStep(float step) { CFrameTimer::SetPausedStep(step); }

    // One frame of the task passes; the life store's values exchanged first.
    void Frame() {
        PlayerSync::Exchange();
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunFinish();
        m_system.DeleteKilled();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until the predicate holds (at most limit); the count, -1 when
    // it never did.
    template <class F>
    int FramesUntil(F done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (done()) return i;
        }
        return -1;
    }

    TempDir m_csdDir;
    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
};

}  // namespace BossFixture
