// The explanation's control between the attract controller and its game: on
// the sample banks 189 and 192 its loader builds the captions and the
// morph model, the control then makes the play task, passes the play's
// ready on to the attract controller, holds the game until the go signal
// reaches it, hands the go on, and finishes when the play does; without a
// readable bank it names the file and finishes without a play.
#include "game/flow/game_exp/game_exp_ctrl.h"

#include <memory>
#include <string>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/job_que.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "game/flow/game_exp/game_exp_play.h"
#include "game/flow/game_exp/game_exp_script.h"
#include "game/sprite/list/spr_anim_list.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "tests/game/flow/damaged_bank.h"
#include "tests/game/flow/game_main/game_main_fixture.h"
#include "tests/support/bank_services.h"
#include "tests/support/debug_capture.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/scripted_screen_banks.h"

namespace {

class GameExpCtrlTest : public GameMainTest {
protected:
    void SetUp() override {
        REQUIRE_GL_GRAPHICS(m_gl);
        ASSERT_TRUE(ScriptedScreenBanksWrite(m_dir.Path()));
        ASSERT_TRUE(m_services.Start(m_dir.Path()));
        CJobQue_Create();
        GameMainTest::SetUp();
    }
    void TearDown() override {
        if (m_root != nullptr) {
            m_root->KillDescendants();
            // The frame deletes them.
            m_main = nullptr;
            m_ctrl = nullptr;
            Frame();
        }
        GameMainTest::TearDown();
        CJobQue_Delete();
        m_services.Stop();
        HyTexSysFlush();
    }
    // A game frame, then the bank jobs and the file services.
    void Frame() {
        if (m_main != nullptr && m_main->GetStageStart() != nullptr) Finish(m_main->GetStageStart());
        GameMainTest::Frame();
        CJobQue::DoAllJobs();
        HyTexSysService();
        PlFileServerExecute();
        PlAdxServerExecute();
        if (m_main == nullptr && m_ctrl != nullptr && m_ctrl->GetPlay() != nullptr)
            m_main = m_ctrl->GetPlay()->GetGameMain();
    }
    template <class Done>
    bool RunUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    static bool Has(const MlTask* task, uint32_t bit) { return (task->GetStatusWord() & bit) != 0; }

    GlGraphics m_gl{64, 64};
    TempDir m_dir;
    BankServices m_services;
    TAdvtsGameExpCtrl* m_ctrl = nullptr;
};

}  // namespace

TEST_F(GameExpCtrlTest, TheControlRelaysThePlaysReadyAndTheAttractControllersGo) {
    m_ctrl = TAdvtsGameExpCtrl::Create(m_root);
    ASSERT_NE(m_ctrl, nullptr);
    // The loader first: the play task only once both banks are built.
    ASSERT_TRUE(RunUntil([&] { return m_ctrl->GetPlay() != nullptr; }));
    EXPECT_TRUE(DataBank_IsReady(ADVTS_EXP_BANK));
    EXPECT_TRUE(DataBank_IsReady(ADVTS_EXP_MORPH_BANK));
    const AdvtsGameExpResources* resources = m_ctrl->GetResources();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->captions->GetRangeCount(), 20);
    EXPECT_NE(resources->model, nullptr);
    EXPECT_EQ(m_ctrl->GetState(), 2);
    TAdvtsGameExpPlay* play = m_ctrl->GetPlay();

    // Ready reaches the control in the frame after the play reports it.
    ASSERT_TRUE(RunUntil([&] { return Has(play, ADVTS_EXP_READY); }));
    EXPECT_FALSE(Has(m_ctrl, ADVTS_EXP_READY)) << "not before the play's own Main";
    Frame();
    EXPECT_TRUE(Has(m_ctrl, ADVTS_EXP_READY));

    // Without the go signal the game stays held.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(m_ctrl->GetState(), 2);
    EXPECT_FALSE(Has(play, ADVTS_EXP_GO));
    ASSERT_NE(m_main, nullptr);
    EXPECT_TRUE(Has(m_main, GAME_MAIN_HOLD));
    EXPECT_EQ(play->GetScript(), nullptr);

    // The attract controller's go is handed on in the control's next Main
    // and lets the game on to release play, where the script starts.
    m_ctrl->SetStatusWord(m_ctrl->GetStatusWord() | ADVTS_EXP_GO);
    Frame();
    EXPECT_EQ(m_ctrl->GetState(), 3);
    EXPECT_TRUE(Has(play, ADVTS_EXP_GO));
    EXPECT_FALSE(Has(m_main, GAME_MAIN_HOLD));
    ASSERT_TRUE(RunUntil([&] { return play->GetScript() != nullptr; }));
    EXPECT_FALSE(Has(m_ctrl, ML_TASK_STATUS_FINISHED));

    // The script's end ends the play after its fade, then the control.
    play->GetScript()->SetStatusWord(play->GetScript()->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    ASSERT_TRUE(RunUntil([&] { return Has(m_ctrl, ML_TASK_STATUS_FINISHED); }, 200));
    EXPECT_TRUE(Has(play, ML_TASK_STATUS_FINISHED));
    EXPECT_EQ(m_ctrl->GetState(), 4);
}

TEST_F(GameExpCtrlTest, ABankThatCannotBeReadSkipsTheExplanation) {
    const struct {
        int32_t bank;
        bool garbage;  // else missing
    } cases[] = {{ADVTS_EXP_BANK, false}, {ADVTS_EXP_MORPH_BANK, true}};
    for (const auto& c : cases) {
        const std::string stem = DataBank_GetName(c.bank);
        SCOPED_TRACE(stem);
        ASSERT_TRUE(ScriptedScreenBanksWrite(m_dir.Path()));
        ASSERT_GT(DamageBankFiles(m_dir.Path(), c.bank, c.garbage), 0);
        DebugCapture log;
        m_ctrl = TAdvtsGameExpCtrl::Create(m_root);
        ASSERT_NE(m_ctrl, nullptr);
        EXPECT_TRUE(RunUntil([&] { return Has(m_ctrl, ML_TASK_STATUS_FINISHED); }));
        EXPECT_EQ(m_ctrl->GetPlay(), nullptr);
        EXPECT_FALSE(Has(m_ctrl, ADVTS_EXP_READY));
        EXPECT_TRUE(log.Contains("[GameExplanation] bank " + std::to_string(c.bank)));
        EXPECT_TRUE(log.Contains("cannot be read: the explanation is skipped")) << log.Text();
        m_ctrl->Kill();
        m_ctrl = nullptr;  // the frame deletes it
        Frame();
    }
}
