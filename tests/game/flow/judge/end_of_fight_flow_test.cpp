// End to end, headless, on fixed frame steps: a story stage without a score
// failed on time with one mission point left. The stage result shows the
// time-out mark, the stage text and the loss of the last point; the game
// main offers the continue screen (bank 165 of the sample set), nobody
// pays, the countdown runs out, the game-over screen books the end of the
// play and the game main finishes. The game main's trace lines in order.
#include <sstream>
#include <string>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "game/flow/continue/game_continue.h"
#include "game/flow/continue/game_over.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/judge/stage_prologue.h"
#include "game/flow/root/system_root.h"
#include "game/flow/stage_start/stage_start.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/flow/main_trace.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/end_fight_banks.h"

namespace {

using States = std::vector<int32_t>;

class EndOfFightFlow : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(EndFightBanksWrite(m_dir.Path()));
        CBackupMgr::Create(640, 480);
        CBackupMgr::Load();
        SceneReset();
        SetFrameStep(1.0f);
        Fade_Create();
        Fade_OutToBlack(0);
        TGameTimer::Create(m_root);
        GameTimerSetLimit(60.0f);
        AppSetTraceFlow(1);
        for (int32_t n : {GAME_STATUS_VERSUS, GAME_STATUS_PLAY_MODE, GAME_STATUS_LINK_BATTLE}) GameDataSetStatus(n, 0);
    }
    void TearDown() override {
        AppSetTraceFlow(0);
        m_root->KillDescendants();
        Frame();
        Fade_Destroy();
        SceneReset();
        CBackupMgr::Destroy();
        HudTaskTest::TearDown();
    }
    // One frame as the game main test runs it: a ready stand-in set-up for
    // each new stage, slot 0 alive, fades ending at once; then what the
    // stage start, the marks and the pages would end by themselves.
    void Step() {
        if (m_main->GetStateValue() == 1 && m_main->GetSetUp() == nullptr) {
            MlTask* setUp = new MlTask(m_main);
            setUp->SetStatusWord(ML_TASK_STATUS_READY);
            m_main->AdoptSetUp(setUp);
        }
        LifeBullet::SetLife(0, 100);
        PlayerSync::Exchange();
        testing::internal::CaptureStdout();
        Frame();
        m_trace += testing::internal::GetCapturedStdout();
        if (Fade_IsDone() == 0) Fade_Start(Fade_GetColour(), Fade_GetDirection(), 0);
        FinishIf(m_main->GetStageStart());
        if (auto* result = dynamic_cast<TStagePrologue*>(m_main->GetStageResult())) {
            m_result = result;
            FinishIf(result->GetTimeOutMark());
            FinishIf(result->GetPointsPage());
        }
        if (auto* over = dynamic_cast<TGameOver*>(m_main->GetGameOver())) m_over = over;
        if (m_main->GetContinue() != nullptr) m_sawContinue = true;
    }
    static void FinishIf(MlTask* task) {
        if (task != nullptr) task->SetStatusWord(task->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
    States Traced() const { return MainTraceStates(m_trace); }
    // A story scene without a score (mission flag bit 0 clear) that fails
    // on time (fail condition 8).
    static int32_t UnscoredScene() {
        for (int32_t n = 0; n < SCENE_COUNT; ++n) {
            const MissionRecord* m = SceneGetMission(n);
            if (m != nullptr && (m->failMask >> 8 & 1u) != 0 && (SceneGetFlags(n) & 1) == 0 &&
                SceneIsSpecialKind(n) == 0 && SceneGetKindAny(n) != 15) {
                return n;
            }
        }
        return -1;
    }

    TGameMain* m_main = nullptr;
    TStagePrologue* m_result = nullptr;
    TGameOver* m_over = nullptr;
    bool m_sawContinue = false;
    std::string m_trace;
};

TEST_F(EndOfFightFlow, AStageFailedOnTimeWithTheLastPointGoesThroughContinueToGameOver) {
    const int32_t scene = UnscoredScene();
    ASSERT_GE(scene, 0);
    SetSceneNo(scene);
    GameDataSetMissionPoints(1);
    GameDataSetStatus(GAME_STATUS_CONTINUE_PAID, 0);
    testing::internal::CaptureStdout();
    m_main = TGameMain::Create(m_root, GAME_MAIN_NORMAL, 0);
    m_trace += testing::internal::GetCapturedStdout();
    ASSERT_NE(m_main, nullptr);
    for (int i = 0; i < 400 && m_main->GetStateValue() != GAME_MAIN_STATE_PLAY; ++i) Step();
    ASSERT_EQ(m_main->GetStateValue(), GAME_MAIN_STATE_PLAY);
    SceneCheckFail(8, 0.0f);  // the time ran out: result 1 on time
    ASSERT_EQ(SceneGetResult(), 1) << "scene " << scene;
    Step();
    ASSERT_EQ(GameDataGetStatus(GAME_STATUS_OUTCOME), 4) << "failed on time";
    ASSERT_EQ(m_main->GetStateValue(), 23);
    ASSERT_NE(m_result, nullptr);
    EXPECT_EQ(m_result->GetRecord()[STAGE_RESULT_TIME_OUT], 1);
    EXPECT_EQ(m_result->GetRecord()[STAGE_RESULT_POINTS], -1);
    for (int i = 0; i < 3000 && !(m_main->GetStatusWord() & ML_TASK_STATUS_FINISHED); ++i) Step();
    EXPECT_NE(m_main->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u) << "the game main ended";
    EXPECT_TRUE(m_sawContinue);
    EXPECT_NE(m_over, nullptr);
    EXPECT_EQ(GameDataGetMissionPoints(), 0) << "the last point lost";
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_CONTINUE_PAID), 0) << "nobody paid";
    EXPECT_EQ(Traced(), (States{0, 1, 5, 7, 8, 11, 12, 23, 22, 17, 16, 24, 25}));
}

}  // namespace
