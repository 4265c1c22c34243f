// A game main under a task root with what it reads: the game timer, the fade
// (each fade completes at the end of the frame it starts in), lives that show
// at once, and a stand-in set-up task, ready at once, given to each stage in
// state 1. The flow trace of the game main's states is captured.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/fade/fade.h"
#include "framework/task/task.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/judge/stage_prologue.h"
#include "game/result/tally/result_tally.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/flow/stage_start/stage_start.h"
#include "game/flow/root/system_root.h"
#include "game/stage/event/event_scene.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/game/flow/main_trace.h"
#include "tests/support/task_frame.h"

class GameMainTest : public FlowTest {
protected:
    using States = std::vector<int32_t>;

    void SetUp() override {
        FlowTest::SetUp();
        Fade_Create();
        Fade_OutToBlack(0);  // the screen covered, as the outline leaves it
        m_root = new MlTask(&m_system);
        TGameTimer::Create(m_root);
        GameTimerSetLimit(60.0f);
        AppSetTraceFlow(1);
        for (int32_t n : {GAME_STATUS_VERSUS, GAME_STATUS_PLAY_MODE, GAME_STATUS_LINK_BATTLE}) SetByte(n, 0);
    }
    void TearDown() override {
        AppSetTraceFlow(0);
        m_root->KillDescendants();
        TaskSystemFrame(m_system);
        Fade_Destroy();
        FlowTest::TearDown();
    }
    TGameMain* Make(int32_t mode, int32_t argument = 0) {
        testing::internal::CaptureStdout();
        m_main = TGameMain::Create(m_root, mode, argument);
        m_trace += testing::internal::GetCapturedStdout();
        return m_main;
    }
    void Frame() {
        if (m_main != nullptr && m_main->GetStateValue() == 1 && m_main->GetSetUp() == nullptr) {
            MlTask* setUp = new MlTask(m_main);
            setUp->SetStatusWord(ML_TASK_STATUS_READY);
            m_main->AdoptSetUp(setUp);
        }
        LifeBullet::SetLife(0, m_life0);
        PlayerSync::Exchange();
        const bool mainGoes = m_main != nullptr && m_main->IsKilled();
        testing::internal::CaptureStdout();
        TaskSystemFrame(m_system);
        m_trace += testing::internal::GetCapturedStdout();
        if (mainGoes) m_main = nullptr;  // the frame deleted it
        if (Fade_IsDone() == 0) Fade_Start(Fade_GetColour(), Fade_GetDirection(), 0);
        FinishResultPages();
        StopEvents(m_root);
    }
    // Event scenes (no banks here) run until stopped: stop every one.
    static void StopEvents(MlTask* task) {
        for (MlTask* t = task != nullptr ? task->GetFirstChild() : nullptr; t != nullptr; t = t->GetNext()) {
            if (auto* event = dynamic_cast<TEventScene*>(t)) TEventScene::Stop(event);
            StopEvents(t);
        }
    }
    // The stage result's marks and pages (no banks here) end at once.
    void FinishResultPages() {
        auto* result = m_main != nullptr ? dynamic_cast<TStagePrologue*>(m_main->GetStageResult()) : nullptr;
        if (result == nullptr) return;
        for (MlTask* page : {static_cast<MlTask*>(result->GetTimeOutMark()), result->GetStagePage(),
                             result->GetPointsPage(), result->GetRemainPage(),
                             static_cast<MlTask*>(result->GetMissionInfo())}) {
            if (page != nullptr) page->SetStatusWord(page->GetStatusWord() | ML_TASK_STATUS_FINISHED);
        }
    }
    // Frames while the state stays (at most the limit); the frames run.
    int32_t RunWhile(int32_t state, int32_t limit = 400) {
        int32_t frames = 0;
        while (m_main->GetStateValue() == state && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // Frames until the state (at most the limit); false when not reached.
    bool RunTo(int32_t state, int32_t limit = 400) {
        for (int32_t i = 0; i < limit && m_main->GetStateValue() != state; ++i) {
            if (m_main->GetStageStart() != nullptr) Finish(m_main->GetStageStart());
            Frame();
        }
        return m_main->GetStateValue() == state;
    }
    static void Finish(MlTask* task) {
        ASSERT_NE(task, nullptr);
        task->SetStatusWord(task->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
    static void SetByte(int32_t n, int32_t value, int32_t slot = 0) {
        const uint8_t b = uint8_t(value);
        PlayerSync::WriteStatus(&b, n, 1, slot);
    }
    // The states traced so far ("flow: main N").
    States Traced() const { return MainTraceStates(m_trace); }

    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    TGameMain* m_main = nullptr;
    int32_t m_life0 = 100;

private:
    std::string m_trace;
};
