// A game sequence under a task root with its screens finished by the test:
// each frame completes any fade at once; the helpers finish the screen the
// sequence waits for, as the screen would after writing its choices.
#pragma once

#include <vector>

#include "engine/fade/fade.h"
#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/chara_select/player_select_ctrl.h"
#include "game/flow/mode_select/mode_select_ctrl.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "tests/support/link_peer.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/task_frame.h"

class SequenceTest : public FlowTest {
protected:
    class TaskRoot : public MlTask {
    public:
        explicit TaskRoot(MlTaskSystem* system) : MlTask(system) {}
    };

    void SetUp() override {
        FlowTest::SetUp();
        LinkPeer::Get().SetState(0);
    }
    void TearDown() override {
        m_root->KillDescendants();
        TaskSystemFrame(m_system);
        LinkPeer::Get().SetState(0);
        if (m_frameTimer) CFrameTimer::Destroy();
        FlowTest::TearDown();
    }

    // The frame timer paused at one frame a step and the game timer under the root.
    void StartGameTimer() {
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        TGameTimer::Create(m_root);
        m_frameTimer = true;
    }
    TGameSequence* Start() {
        m_sequence = TGameSequence::Create(m_root);
        return m_sequence;
    }
    int32_t State() const { return TGameSequence::GetState(); }
    void Frame() {
        TaskSystemFrame(m_system);
        Fade_Reset();
        if (m_states.empty() || m_states.back() != State()) m_states.push_back(State());
        PlayGameMain();
        // The introduction's bank is never loaded here: it counts as set up.
        TGameSequence* live = TGameSequence::Get();
        if (live != nullptr && live->GetVersusIntro() != nullptr) {
            MlTask* intro = live->GetVersusIntro();
            intro->SetStatusWord(intro->GetStatusWord() | ML_TASK_STATUS_READY);
        }
    }
    // Frames while the state stays (at most the limit); the frames run.
    int32_t RunWhile(int32_t state, int32_t limit = 400) {
        int32_t frames = 0;
        while (State() == state && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // The game main's stage stands at once (its introduction may end), and
    // the game lasts kGameFrames frames while the sequence does not hold it.
    static constexpr int32_t kGameFrames = 120;
    void PlayGameMain() {
        TGameMain* main = TGameMain::Get();
        if (main == nullptr) return;
        if ((main->GetStatusWord() & GAME_MAIN_INTRO_END) == 0) m_gameFrames = 0;  // a new game main
        uint32_t status = main->GetStatusWord() | GAME_MAIN_INTRO_END;
        if ((status & GAME_MAIN_HOLD) == 0 && ++m_gameFrames == kGameFrames) status |= ML_TASK_STATUS_FINISHED;
        main->SetStatusWord(status);
    }
    static void Finish(MlTask* task) {
        ASSERT_NE(task, nullptr);
        task->SetStatusWord(task->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
    static void SetByte(int32_t n, int32_t value, int32_t slot) {
        const uint8_t b = uint8_t(value);
        PlayerSync::WriteStatus(&b, n, 1, slot);
    }
    // From a new sequence to the character select's end: the first game,
    // then the mode select choosing versus (1) or story (0).
    void RunToCharacterSelectEnd(int32_t versus) {
        Start();
        Frame();
        ASSERT_EQ(State(), 1);
        RunWhile(1);
        Frame();
        ASSERT_EQ(State(), 3);
        SetByte(GAME_STATUS_VERSUS, versus, 0);
        SetByte(GAME_STATUS_PLAY_MODE, versus, 0);
        Finish(m_sequence->GetModeSelect());
        Frame();
        Frame();
        ASSERT_EQ(State(), 6);
        Finish(m_sequence->GetCharacterSelect());
    }
    static void Receive(int32_t type) { LinkPeer::Get().Receive(&type, 4); }
    static bool Sent(int32_t type) { return LinkPeer::Get().TakeSent(type, nullptr, 0) == 1; }

    MlTaskSystem m_system;
    TaskRoot* m_root = new TaskRoot(&m_system);
    TGameSequence* m_sequence = nullptr;
    std::vector<int32_t> m_states;
    bool m_frameTimer = false;
    int32_t m_gameFrames = 0;
};
