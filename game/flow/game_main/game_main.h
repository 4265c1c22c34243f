// The game main: the task that plays one game. It has the scene set up,
// waits for it (and, in a linked battle, for the other cabinet's game main),
// runs the stage start, releases play, judges each battle or stage, stops
// play, hands over to the win, lose or stage result task and decides what
// follows: the next stage or battle, continue, game over, the ending or the
// end of the game. Every frame it also snapshots both players' input frames,
// directs each player's camera from its character's action state and writes
// its state into status byte 28 for the other cabinet.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/player_sync/input_frame.h"

class TStageStart;
class TBattleHud;
class CGunDamageReceiver;

// Status word bits of the game main.
enum : uint32_t {
    GAME_MAIN_HOLD = 0x40,       // set by the parent: the game main waits
    GAME_MAIN_INTRO_END = 0x80,  // the stage stands; an introduction may end
};
// Status word bit of the judge and stage result tasks: a signal the game main acts on.
constexpr uint32_t GAME_JUDGE_SIGNAL = 0x4;

// Game modes.
enum : int32_t {
    GAME_MAIN_NORMAL = 0,
    GAME_MAIN_EXPLANATION = 1,
    GAME_MAIN_FIRST_GAME = 3,
    GAME_MAIN_PRACTICE = 4,
    GAME_MAIN_NONE = 5,
};
constexpr int32_t GAME_MAIN_NO_STATE = 26;  // GetState without a game main; "keep" for the state setter
constexpr int32_t GAME_MAIN_STATE_PLAY = 12;
constexpr int32_t GAME_MAIN_STATE_FINISHED = 25;
constexpr int32_t GAME_MAIN_SYNC_LIMIT = 1000;
constexpr int32_t GAME_MAIN_STATUS_STATE = 28;  // status byte of the state
constexpr int32_t GAME_MAIN_RESULT_WORDS = 13;

// The fighters at their start records and the play cameras started, as a
// stage starts.
void GameMainPlaceFightersAndCameras();
// Play released: each camera snapped to its default view behind its fighter,
// the start's snap and no-wall flags lifted, the standard view angle.
void GameMainSetPlayCameras();
// Trace of play (GAME_TRACE_FLOW=1): where a shot meets the first standing
// rival, and player 0's bullets.
void GameMainTraceTarget();

class TGameMain : public ApTask {
public:
    TGameMain(MlTask* parent, int32_t mode, int32_t argument);
    ~TGameMain() override;
    // Null when allocation fails.
    static TGameMain* Create(MlTask* parent, int32_t mode, int32_t argument);

    void Prepare() override;
    void Main() override;

    // The running game main's state (26 without one) and mode (5 without one).
    static int32_t GetState();
    static int32_t GetMode();
    // The game main's snapshot of slot 0's or 1's input frame, or without a
    // game main the player block's current one.
    static const InputFrame* GetInputFrame(int32_t slot);
    static void SetDrawEnable(int32_t on);
    static int32_t GetDrawEnable();
    static TGameMain* Get();

    // Books the battle with outcome kind 1, 2 or 3 and creates the win or
    // lose task; going to state 13 or 15.
    void EndBattle(int32_t kind);
    // The state setter: status byte 28, frames in state, state and (but 26)
    // the next state.
    void SetState(int32_t state, int32_t next = GAME_MAIN_NO_STATE);
    void StopPlay();
    void ClearPlay();
    void LeaveStage(bool loader);

    // The outcome kind of status byte 26 (0 none).
    int32_t GetOutcomeKind() const;
    int32_t GetStateValue() const { return m_state; }
    int32_t GetNextState() const { return m_nextState; }
    int32_t GetModeValue() const { return m_mode; }
    int32_t GetArgument() const { return m_argument; }
    int32_t GetFramesInState() const { return m_framesInState; }
    int32_t GetTimeOut() const { return m_timeOut; }
    float GetDelay() const { return m_delay; }
    MlTask* GetJudge() const { return m_judge; }
    void SetJudge(MlTask* judge) { m_judge = judge; }
    MlTask* GetStageResult() const { return m_stageResult; }
    TStageStart* GetStageStart() const { return m_stageStart; }
    MlTask* GetSetUp() const { return m_setUp; }
    // Test hook: a set-up task given before state 1 is kept there (state 1
    // creates one only when none exists).
    void AdoptSetUp(MlTask* setUp) { m_setUp = setUp; }
    MlTask* GetContinue() const { return m_continue; }
    MlTask* GetGameOver() const { return m_gameOver; }
    MlTask* GetEnding() const { return m_ending; }
    MlTask* GetLoaderScreen() const { return m_loaderScreen; }
    TBattleHud* GetBattleHud() const { return m_battleHud; }
    int32_t IsPlayStopped() const { return m_playStopped; }
    int32_t ArePlayCamerasSet() const { return m_playCamerasSet; }
    int32_t AreEndCamerasArmed() const { return m_endCamerasArmed; }
    int32_t GetScoreView() const { return m_scoreView; }
    const int32_t* GetLastActionStates() const { return m_lastAction; }

    // The camera director for one slot, and the end-camera director (true
    // when it requested an end view).
    void DirectCamera(int32_t slot);
    bool DirectEndCameras();

    // Carried results (game record words 10 to 23).
    bool PeekCarried() const;
    bool TakeCarried(int32_t out[GAME_MAIN_RESULT_WORDS]) const;
    void DropCarried();

private:
    void RunState();
    void RunStoryChecks() const;
    void JudgeOutcome();
    void StageReady();
    void StartStage();
    void ReleasePlay();
    void SetPlayCameras();
    void CreateStageResult(const int32_t record[GAME_MAIN_RESULT_WORDS]);
    void SceneResultLost();
    void SceneResultWonStart();
    void RunResultDelay();
    void StageResultDecision();
    void AfterWin();
    void AfterLose();
    void RunContinue();
    void Leaving();
    void NewStage();
    void WaitForStage();
    // The set-up stopped on data it cannot read: the game ends as after a
    // game over (outside a normal game, it just finishes).
    void EndOnUnreadableStage();
    void DeleteReceivers();
    void CreateReceivers();
    static void KillTask(MlTask** task);
    static bool IsFinished(const MlTask* task);

    int32_t m_mode;
    int32_t m_argument;
    float m_delay = 0.0f;
    int32_t m_syncCounter = 0;
    int32_t m_state = 0;
    int32_t m_nextState = 0;
    TStageStart* m_stageStart = nullptr;
    MlTask* m_judge = nullptr;
    MlTask* m_stageResult = nullptr;
    MlTask* m_ending = nullptr;
    MlTask* m_gameOver = nullptr;
    // A game ended on unreadable data: the game-over screen waits until the
    // outline or introduction in front of the stage has gone (hold clear).
    int32_t m_gameOverPending = 0;
    MlTask* m_continue = nullptr;
    MlTask* m_loaderScreen = nullptr;
    MlTask* m_setUp = nullptr;
    int32_t m_lastAction[3] = {};
    int32_t m_zoomSeen[3] = {};
    int32_t m_playStopped = 0;
    int32_t m_playCamerasSet = 0;
    int32_t m_endCamerasArmed = 0;
    int32_t m_timeOut = 0;
    int32_t m_scoreView = 1;
    int32_t m_loaderStart = 0;
    int32_t m_loseDelayRunning = 0;
    int32_t m_drawSubtree = 1;
    int32_t m_carryPending = 0;
    int32_t m_carriedTaken = 0;
    CGunDamageReceiver* m_receivers[2] = {};
    InputFrame m_inputs[2] = {};
    TBattleHud* m_battleHud = nullptr;
    int32_t m_framesInState = 0;
    int32_t m_syncErrorReported = 0;
};

// The loader screen: after 70 frames the start banner (variant: the side
// flag); finished when the banner has finished.
class TGameMainLoader : public ApTask {
public:
    static constexpr int32_t kCountdown = 70;
    TGameMainLoader(MlTask* parent, int32_t side);
    static TGameMainLoader* Create(MlTask* parent, int32_t side);
    void Main() override;
    int32_t GetPhase() const { return m_phase; }

private:
    int32_t m_phase = 0;
    int32_t m_side;
    int32_t m_countdown = kCountdown;
    MlTask* m_child = nullptr;
};
