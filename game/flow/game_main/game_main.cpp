// The game main: construction, the state setter, the Prepare hook with the
// story checks and the outcome judgement, and the state machine.
#include "game/flow/game_main/game_main.h"

#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "engine/screen_overlay/screen_overlay.h"
#include "framework/core/frame_timer.h"
#include "framework/core/debug.h"
#include "board/device/mem_collector.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/ending/game_ending.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/set_up_access.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/game_timer/linked_time_up.h"
#include "game/flow/continue/game_continue.h"
#include "game/flow/continue/game_over.h"
#include "game/flow/lamp/lamp.h"
#include "game/flow/rank/rank.h"
#include "game/flow/score/score.h"
#include "game/flow/root/system_root.h"
#include "game/flow/stage_start/stage_start.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/sprite/battle_hud/battle_hud.h"
#include "game/stage/camera/camera_handle.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"

namespace {

// Set at the end of the constructor and read by the static accessors, which fall back to fixed
// answers while it is null.
TGameMain* g_gameMain = nullptr;
constexpr const char* kGameMainSource = "game/game_main";
constexpr int32_t kSyncErrorLineWait = 790;
constexpr int32_t kSyncErrorLineSynch = 810;
constexpr int32_t kLinkErrorSync = 3;

void GameMainWriteWord(int32_t offset, int32_t value, int32_t player) {
    PlayerSync::WriteStatus(&value, offset, 4, player);
}

}  // namespace

TGameMain* TGameMain::Create(MlTask* parent, int32_t mode, int32_t argument) {
    return new TGameMain(parent, mode, argument);
}

// A nonzero argument starts behind a cover with the loader screen, in state 24 with state 1 to
// follow; zero starts at state 0, which goes to state 1 by itself.
TGameMain::TGameMain(MlTask* parent, int32_t mode, int32_t argument)
    : ApTask(parent), m_mode(mode), m_argument(argument) {
    AppTraceFlow("game-main", mode);
    LifeBullet::Create();
    m_battleHud = TBattleHud::Create(this);
    if (m_battleHud != nullptr) m_battleHud->Hide();
    if (argument != 0) {
        GameDataSetStatus(23, 0);
        GameDataResetMatch();
        Fade_ShowCover();
        m_loaderScreen = TGameMainLoader::Create(this, GameDataGetStatus(GAME_STATUS_VERSUS) == 0 ? 1 : 0);
        SetState(24, 1);
        m_loaderStart = 1;
        if (CBackupMgr::IsNarrowScreen() != 0) ScreenOverlay_Play(1, 0, 0);
    } else {
        SetState(0, 0);
        m_loaderStart = 0;
    }
    // Published last, so the static accessors do not see this object while its constructor is
    // still running.
    g_gameMain = this;
}

// StopPlay runs here only if play was not already stopped, so that leaving in the middle of a
// stage still ends it once.
TGameMain::~TGameMain() {
    DeleteReceivers();
    LifeBullet::Destroy();
    if (m_playStopped == 0) StopPlay();
    GameTimerStop();
    GameDataSetStatus(GAME_STATUS_LINK_BATTLE, 0);
    // Cleared only when it still points here, so destroying an older game main does not hide a
    // newer one.
    if (g_gameMain == this) g_gameMain = nullptr;
}

// Publishes the state in the status words as well as in m_state; the other side of a link reads it
// there in state 3. Passing GAME_MAIN_NO_STATE leaves m_nextState as it was, which lets a caller
// set the follow-up state beforehand.
void TGameMain::SetState(int32_t state, int32_t next) {
    GameDataSetStatus(GAME_MAIN_STATUS_STATE, state);
    m_framesInState = 0;
    m_state = state;
    if (next != GAME_MAIN_NO_STATE) m_nextState = next;
    AppTraceFlow("main", state);
    if (state == GAME_MAIN_STATE_PLAY) AppTraceFlow("scene", GetSceneNo());
}

TGameMain* TGameMain::Get() { return g_gameMain; }
int32_t TGameMain::GetState() { return g_gameMain != nullptr ? g_gameMain->m_state : GAME_MAIN_NO_STATE; }
int32_t TGameMain::GetMode() { return g_gameMain != nullptr ? g_gameMain->m_mode : GAME_MAIN_NONE; }

// With a game main the answer is the copy taken in Prepare; without one it points straight into
// the sync block. It is null for a slot other than 0 or 1, or when there is no block either.
const InputFrame* TGameMain::GetInputFrame(int32_t slot) {
    if (slot < 0 || slot > 1) return nullptr;
    if (g_gameMain != nullptr) return &g_gameMain->m_inputs[slot];
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    return block != nullptr ? &block->slot[slot].input : nullptr;
}

void TGameMain::SetDrawEnable(int32_t on) {
    if (g_gameMain != nullptr) g_gameMain->m_drawSubtree = on;
}

int32_t TGameMain::GetDrawEnable() { return g_gameMain != nullptr ? g_gameMain->m_drawSubtree : 0; }

// Takes the address of the member so that it can be nulled with the kill; a second call on the
// same member then does nothing.
void TGameMain::KillTask(MlTask** task) {
    if (*task != nullptr) (*task)->Kill();
    *task = nullptr;
}

// A null task counts as not finished, so states that should move on without a task test for null
// separately.
bool TGameMain::IsFinished(const MlTask* task) {
    return task != nullptr && (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
}

// ---- Prepare ------------------------------------------------------------------
// The story checks' "fail" ends the scene with result 0 (next stage) and their
// "clear" with result 1 (retry): the scene module's clear and fail checks.

void TGameMain::RunStoryChecks() const {
    // In scene kind 15 only slot 1's life decides the clear; other kinds add up the lives of all
    // rivals in the stage.
    if (SceneGetKind() == 15) {
        if (CCharaMgr::GetPlayerChara(1) != nullptr && LifeBullet::GetLife(1) < 1) SceneCheckClear(2, 120.0f);
    } else {
        const int32_t rivals = SceneGetRivalCount(GetSceneNo());
        int32_t sum = 0;
        bool flagged = false;
        for (int32_t i = 1; i <= rivals; ++i) {
            const int32_t life = LifeBullet::GetLife(i);
            sum += life;
            // Camera 0 targets the lowest-numbered rival still alive. With lives 0, 40 and 25 for
            // rivals 1 to 3, the target is rival 2 and the sum is 65, so the stage goes on.
            if (!flagged && life > 0) {
                TCameraHandle::SetTargetPlayerOf(0, i);
                flagged = true;
            }
        }
        // Without the rival count and character tests, a stage with no rivals, or one whose first
        // rival does not exist yet, would have a sum of 0 and count as cleared at once.
        if (rivals > 0 && CCharaMgr::GetPlayerChara(1) != nullptr && sum < 1) SceneCheckClear(2, 120.0f);
    }
    if (LifeBullet::GetLife1P() < 1) SceneCheckFail(2, 120.0f);
    // Time running out is offered to both checks under different condition numbers; JudgeOutcome
    // later recognises a time-out by clear condition 14 or fail condition 8.
    if (!(GameTimerGetRemain() > 0.0f)) {
        SceneCheckClear(14, 120.0f);
        SceneCheckFail(8, 120.0f);
    }
}

// Turns the state of play into the outcome status. A nonzero play mode compares the lives of slots
// 0 and 1 directly; play mode 0 translates the result that the scene's clear and fail checks left
// behind.
void TGameMain::JudgeOutcome() {
    if (GameDataGetStatus(GAME_STATUS_PLAY_MODE) != 0) {
        const int32_t a = LifeBullet::GetLife(0), b = LifeBullet::GetLife(1);
        int32_t outcome = 0;
        // Lives are tested before the clock, so a knockout on the last frame is still 1 or 2, or 5
        // when both are down. Only with both alive does time decide: 30 against 45 gives 4, equal
        // lives give 6.
        if (b > 0 && a <= 0) {
            outcome = 2;
        } else if (b <= 0 && a > 0) {
            outcome = 1;
        } else if (a <= 0 && b <= 0) {
            outcome = 5;
        } else if (GameTimerTimeIsUp()) {
            outcome = a > b ? 3 : (a < b ? 4 : 6);
            m_timeOut = 1;
        }
        // An undecided frame writes nothing, so an outcome already stored stays until NewStage
        // zeroes it.
        if (outcome != 0) GameDataSetStatus(GAME_STATUS_OUTCOME, outcome);
        return;
    }
    // A scene result other than 0 or 1 means no decision yet and leaves the outcome untouched.
    const int32_t result = SceneGetResult();
    if (result == 0) {
        GameDataSetStatus(GAME_STATUS_OUTCOME, SceneGetClearCondition() == 14 ? 3 : 1);
    } else if (result == 1) {
        if (SceneGetFailCondition() == 8) {
            GameDataSetStatus(GAME_STATUS_OUTCOME, 4);
            m_timeOut = 1;
        } else {
            GameDataSetStatus(GAME_STATUS_OUTCOME, 2);
        }
    }
}

// Condenses the outcome into the number that state 12 switches on: 1 to 3 for slot 0 winning, slot
// 1 winning or a draw, 4 and 5 for a story stage won or lost, and 0 while play goes on.
int32_t TGameMain::GetOutcomeKind() const {
    const int32_t outcome = GameDataGetStatus(GAME_STATUS_OUTCOME);
    if (GameDataGetStatus(GAME_STATUS_PLAY_MODE) != 0) {
        if (outcome == 1 || outcome == 3) return 1;
        if (outcome == 2 || outcome == 4) return 2;
        if (outcome == 5 || outcome == 6) return 3;
        return 0;
    }
    if (outcome < 1 || outcome > 6) return 0;
    const int32_t result = SceneGetResult();
    if (result == 0) return 4;
    // A lost practice stage is reported as 4, so it takes the same path as a won one and never
    // reaches the lost-stage handling through state 12.
    if (result == 1) return m_mode == GAME_MAIN_PRACTICE ? 4 : 5;
    return 0;
}

// The order matters: the story checks feed the scene result, JudgeOutcome reads it, and
// GetOutcomeKind then sees this frame's outcome, so the timer stops in the same frame.
void TGameMain::Prepare() {
    GameTimerShareTimeUp();
    if (m_state == GAME_MAIN_STATE_PLAY) {
        if (GameDataGetStatus(GAME_STATUS_PLAY_MODE) == 0) RunStoryChecks();
        // Other modes are not judged here, but an outcome stored by other means still stops the
        // timer below.
        if (m_mode == GAME_MAIN_NORMAL || m_mode == GAME_MAIN_FIRST_GAME || m_mode == GAME_MAIN_PRACTICE) {
            JudgeOutcome();
        }
        if (GetOutcomeKind() != 0) GameTimerStop();
    }
    PlayerSync::GetInput(&m_inputs[0], 0);
    PlayerSync::GetInput(&m_inputs[1], 1);
    // SetDrawEnable only stores the wish; it reaches the task flags at the next Prepare.
    if (m_drawSubtree != 0) {
        SetFlags(GetFlags() & ~ML_TASK_SKIP_CHILDREN_DRAW);
    } else {
        SetFlags(GetFlags() | ML_TASK_SKIP_CHILDREN_DRAW);
    }
}

// ---- Main ---------------------------------------------------------------------

void TGameMain::Main() {
    // Counted before the state runs, so a state entered through SetState in the previous frame
    // sees 1 on its first run.
    ++m_framesInState;
    RunState();
    if (m_playCamerasSet != 0) {
        // Once armed, the end cameras replace the three play cameras; if DirectEndCameras returns
        // false, the play cameras are directed as usual.
        if (m_endCamerasArmed == 0 || !DirectEndCameras()) {
            for (int32_t i = 0; i < 3; ++i) DirectCamera(i);
        }
    }
    // The finished bit overrides whatever state was just chosen. The state test keeps SetState
    // from running every frame, which would hold the frame count at zero.
    if ((GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0 && m_state != GAME_MAIN_STATE_FINISHED) {
        SetState(GAME_MAIN_STATE_FINISHED);
    }
}

void TGameMain::NewStage() {
    int32_t carried[GAME_MAIN_RESULT_WORDS];
    // Only word 11 of a carried result is used here, to restore the mission column. State 10 asks
    // for the record again to show the result, then drops it.
    if (TakeCarried(carried)) {
        GameDataSetStatus(GAME_STATUS_MISSION_COLUMN, carried[11]);
        m_carriedTaken = 1;
    }
    m_playCamerasSet = m_endCamerasArmed = m_timeOut = 0;
    LifeBullet::ResetAll();
    GameDataSetStatus(GAME_STATUS_OUTCOME, 0);
    // In a link battle only player 0's word is drawn here; otherwise this machine draws a separate
    // number for each of the two players.
    if (GameDataGetStatus(GAME_STATUS_LINK_BATTLE) != 0) {
        GameMainWriteWord(32, int32_t(qvRandomInt(0xFFFFFFFFu)), 0);
    } else {
        GameMainWriteWord(32, int32_t(qvRandomInt(0xFFFFFFFFu)), 0);
        GameMainWriteWord(32, int32_t(qvRandomInt(0xFFFFFFFFu)), 1);
    }
    if (CMemCollector* collector = CMemCollector::Get()) collector->Collect();
    int32_t record[GAME_RECORD_WORDS];
    TGameSequence::CopyRecordOut(record);
    // Word 9 goes up in state 22 after a loss and back to 0 in state 21 after a win, so a retry
    // that was counted keeps the scene's user pointer.
    if (record[9] == 0) SceneSetUserPtr(0);
    GimMgrSetStageEnded(0);
    if (m_setUp == nullptr) m_setUp = SetUpCreate(this);
    SetState(5);
}

// Holds state 5 until the set-up is ready and any judge or result display from the previous stage
// has ended. The unreadable bank is tested first, since a set-up that never became ready would
// otherwise hold the game here.
void TGameMain::WaitForStage() {
    if (m_setUp != nullptr && SetUpGetUnreadableBank() >= 0) {
        EndOnUnreadableStage();
        return;
    }
    if (m_setUp == nullptr || (m_setUp->GetStatusWord() & ML_TASK_STATUS_READY) == 0) return;
    // A carried result takes the detour through states 9 and 10, which close the loader screen
    // before the result is shown.
    if (PeekCarried()) {
        SetState(9);
        return;
    }
    if (m_judge != nullptr) {
        if (!IsFinished(m_judge)) return;
        KillTask(&m_judge);
    }
    if (m_stageResult != nullptr) {
        // The signal is consumed and the frame ends; later frames then wait for the task's
        // finished bit before StageReady.
        if ((m_stageResult->GetStatusWord() & GAME_JUDGE_SIGNAL) != 0) {
            m_stageResult->SetStatusWord(m_stageResult->GetStatusWord() & ~GAME_JUDGE_SIGNAL);
            return;
        }
        if (!IsFinished(m_stageResult)) return;
        KillTask(&m_stageResult);
    }
    StageReady();
}

void TGameMain::EndOnUnreadableStage() {
    PlErrorPrintf("[GameMain] the game ends: the stage's data cannot be read (bank %d)",
                  SetUpGetUnreadableBank());
    ClearPlay();
    KillTask(&m_judge);
    KillTask(&m_stageResult);
    DropCarried();
    Fade_InFromBlack(30);
    // An introduction or outline waiting for the stage may end now.
    SetStatusWord(GetStatusWord() | GAME_MAIN_INTRO_END);
    if (m_mode == GAME_MAIN_NORMAL) {
        // State 16 creates the game over screen from this flag once the hold bit is clear. Without
        // the flag it would find no screen and leave at once.
        m_gameOverPending = 1;
        SetState(16);
    } else {
        m_nextState = GAME_MAIN_STATE_FINISHED;
        SetState(24);
    }
}

// Runs one state per frame; a state chosen here starts in the next Main, except that 2 falls
// through into 3.
void TGameMain::RunState() {
    switch (m_state) {
        case 0:
            GimMgrSetEnable(1);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            SetState(1);
            break;
        case 1:
            NewStage();
            break;
        case 2:
            if ((GetStatusWord() & GAME_MAIN_HOLD) != 0) break;
            SetState(3);
            m_syncErrorReported = 0;
            [[fallthrough]];
        case 3:
            // Reports the overrun once and goes on waiting; the flag stops a new report on every
            // later frame.
            if (++m_syncCounter > GAME_MAIN_SYNC_LIMIT && m_syncErrorReported == 0) {
                CPrivateNetworkMgr::FatalError(kLinkErrorSync, kGameMainSource, kSyncErrorLineWait);
                m_syncErrorReported = 1;
            }
            // The other side may already have moved on to 4 when this side looks, so both values
            // count as having arrived.
            if (GameDataGetStatus(GAME_MAIN_STATUS_STATE, 1) == 3 || GameDataGetStatus(GAME_MAIN_STATUS_STATE, 1) == 4) {
                ++m_syncCounter;
                CPrivateNetworkMgr::SetSynchWait();
                m_syncErrorReported = 0;
                SetState(4);
            }
            break;
        case 4:
            if (++m_syncCounter > GAME_MAIN_SYNC_LIMIT && m_syncErrorReported == 0) {
                CPrivateNetworkMgr::FatalError(kLinkErrorSync, kGameMainSource, kSyncErrorLineSynch);
                m_syncErrorReported = 1;
            }
            if (CPrivateNetworkMgr::IsState6() != 0) {
                // Zeroed on success so that the next stage's wait does not start with the frames
                // spent on this one.
                m_syncCounter = 0;
                SetState(7);
            }
            break;
        case 5:
            WaitForStage();
            break;
        case 6:
            if (Fade_IsDone() != 0) SetState(m_nextState);
            break;
        case 7:
            if ((GetStatusWord() & GAME_MAIN_HOLD) == 0) StartStage();
            break;
        case 8:
            if (Fade_IsDone() != 0 && Fade_GetDirection() != 0) {
                // The normal way out needs a finished fade with a nonzero direction. The delay is
                // a fallback, so a fade that never ends cannot hold the game: counting from 0, it
                // gives up on the 122nd frame.
                SetState(11);
            } else if (m_delay > 120.0f) {
                SetState(11);
                for (const char* line : {"------------------------------------------------",
                                         "------------------------------------------------",
                                         "-----------WARNING !! FADE NO FINISH------------",
                                         "------------------------------------------------",
                                         "------------------------------------------------"}) {
                    PlDebugPrintf("%s", line);
                }
            }
            m_delay += 1.0f;
            break;
        case 9:
            if (m_loaderScreen == nullptr || IsFinished(m_loaderScreen)) {
                KillTask(&m_loaderScreen);
                Fade_ShowCoverB();
                if (m_stageStart != nullptr) m_stageStart->SetStatusWord(m_stageStart->GetStatusWord() | STAGE_START_COVER_OPEN);
                SetState(10);
            }
            break;
        case 10:
            if (Fade_IsDone() == 0) break;
            m_loaderStart = 0;
            {
                int32_t carried[GAME_MAIN_RESULT_WORDS];
                if (TakeCarried(carried)) {
                    // Words 1, 3, 4 and 6 are cleared before the record is displayed. The column
                    // then moves on by one: a carried column of 2, restored by NewStage, becomes 3
                    // here.
                    carried[1] = carried[3] = carried[4] = carried[6] = 0;
                    CreateStageResult(carried);
                    GameDataSetStatus(GAME_STATUS_MISSION_COLUMN, GameDataGetStatus(GAME_STATUS_MISSION_COLUMN) + 1);
                    SetState(23, 21);
                } else {
                    SetState(11);
                }
            }
            DropCarried();
            if (CBackupMgr::IsNarrowScreen() != 0) ScreenOverlay_Play(0, 1, 0);
            break;
        case 11:
            ReleasePlay();
            break;
        case 12:
            // The outcome kind was settled in this task's Prepare; 0 keeps the state as it is for
            // another frame.
            GameMainTraceTarget();
            switch (GetOutcomeKind()) {
                case 1: case 2: case 3:
                    EndBattle(GetOutcomeKind());
                    StopPlay();
                    break;
                case 4:
                    SceneResultWonStart();
                    break;
                case 5:
                    SceneResultLost();
                    break;
                default:
                    break;
            }
            break;
        case 13:
            // The bookkeeping waits until slot 0 has all the wins it needs; a single round won
            // before that only passes to state 14.
            if (GameDataGetStatus(GAME_STATUS_WINS_0) >= GameDataGetWinsNeeded()) {
                if (GameDataGetStatus(GAME_STATUS_PLAY_MODE) == 1) PlayCounterCountWin();
                if (GameDataGetStatus(GAME_STATUS_LINK_BATTLE) != 0) {
                    GameTimerRestoreTotal();
                } else {
                    int32_t record[GAME_RECORD_WORDS];
                    TGameSequence::CopyRecordOut(record);
                    const int32_t t = m_battleHud != nullptr ? m_battleHud->GetTime() : 0;
                    // The record's word 5 holds the HUD time at the last booking, so the stage
                    // gets only the difference: 95 now against 60 before scores 35, and 95 becomes
                    // the new base.
                    ScoreSetStageValue(t - record[5]);
                    record[5] = t;
                    TGameSequence::CopyRecordIn(record);
                    GameTimerSaveTotal();
                    GameDataSetStatus(GAME_STATUS_BATTLE_INDEX, GameDataGetStatus(GAME_STATUS_BATTLE_INDEX) + 1);
                }
            }
            SetState(14);
            break;
        case 14:
            AfterWin();
            break;
        case 15:
            AfterLose();
            break;
        case 16:
            if (m_gameOverPending != 0) {
                if ((GetStatusWord() & GAME_MAIN_HOLD) != 0) break;
                m_gameOver = TGameOver::Create(this, 0);
                m_gameOverPending = 0;
                break;
            }
            // A null screen counts as finished, so a failed creation cannot hold the game in this
            // state.
            if (m_gameOver == nullptr || IsFinished(m_gameOver)) {
                KillTask(&m_gameOver);
                LeaveStage(false);
                GameTimerClearTotal();
                m_nextState = GAME_MAIN_STATE_FINISHED;
            }
            break;
        case 17:
            RunContinue();
            break;
        case 18:
            KillTask(&m_judge);
            KillTask(&m_stageResult);
            m_ending = TGameEnding::Create(this);
            // SetState is bypassed, so its frame reset and trace are repeated by hand.
            m_state = 19;  // status byte 28 keeps 18 while the ending runs
            m_framesInState = 0;
            AppTraceFlow("main", 19);
            break;
        case 19:
            if (m_ending == nullptr || IsFinished(m_ending)) {
                KillTask(&m_ending);
                GameTimerClearTotal();
                // Created here directly instead of through m_gameOverPending, so state 16 only has
                // to wait for it to finish.
                m_gameOver = TGameOver::Create(this, 0);
                SetState(16);
            }
            break;
        case 20:
            RunResultDelay();
            break;
        case 21: {
            int32_t record[GAME_RECORD_WORDS];
            TGameSequence::CopyRecordOut(record);
            record[9] = 0;
            TGameSequence::CopyRecordIn(record);
            // A special scene leads to the ending in state 18. After other scenes, normal mode
            // raises the rank and builds a new stage through state 1, while the remaining modes
            // finish.
            if (SceneIsSpecialKind(GetSceneNo()) != 0) {
                m_nextState = 18;
                LeaveStage(false);
            } else {
                LeaveStage(false);
                if (m_mode == GAME_MAIN_NORMAL) {
                    RankAddLevel(1);
                    m_nextState = 1;
                } else {
                    m_nextState = GAME_MAIN_STATE_FINISHED;
                }
            }
            break;
        }
        case 22: {
            RankAddLevel(-1);
            // Scenes with flag bit 0 set do not count the failed try in word 9.
            if ((SceneGetFlags(GetSceneNo()) & 1) == 0) {
                int32_t record[GAME_RECORD_WORDS];
                TGameSequence::CopyRecordOut(record);
                record[9] += 1;
                TGameSequence::CopyRecordIn(record);
            }
            // With no mission points left the player is offered a continue; otherwise the game
            // goes back to state 1 for another try.
            if (GameDataGetMissionPoints() == 0) {
                m_continue = TGameContinue::Create(this);
                SetState(17);
            } else {
                LeaveStage(false);
                m_nextState = 1;
            }
            break;
        }
        case 23:
            if (m_stageResult == nullptr || IsFinished(m_stageResult) ||
                (m_stageResult->GetStatusWord() & GAME_JUDGE_SIGNAL) != 0) {
                // m_nextState is read after this call, so a follow-up state that the decision
                // stores there is the one entered.
                StageResultDecision();
                SetState(m_nextState);
            }
            break;
        case 24:
            Leaving();
            break;
        default:
            break;
    }
}
