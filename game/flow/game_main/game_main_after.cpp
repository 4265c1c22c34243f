// The game main after a battle or stage: after the win and lose tasks,
// continue, leaving the stage, stopping and clearing play, carried results
// and the loader screen.
#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "engine/screen_overlay/screen_overlay.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/continue/game_continue.h"
#include "game/flow/continue/game_over.h"
#include "game/flow/lamp/lamp.h"
#include "game/flow/rank/rank.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/sprite/banner/tc_spr_start_banner.h"
#include "game/sprite/battle_hud/battle_hud.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/event/event_scene.h"
#include "game/stage/scene/scene_table.h"

namespace {

int32_t GameMainStatus(int32_t n) { return GameDataGetStatus(n); }

// Status byte 23 is cleared here on top of the match reset because DecideBothAtWins uses it as a
// tie-break; left set, it would carry over into the next match.
void GameMainResetMatch() {
    GameDataResetMatch();
    GameDataSetStatus(23, 0);
}

}  // namespace

// Waits for the judge task to finish, then picks the next state from three facts: whether slot 0
// has the wins needed, whether the battle was linked, and whether event mode is on. A won event
// match goes straight to the game-over task in state 16; every other case leaves through
// LeaveStage and state 24. With no judge task the decision falls in the first call.
void TGameMain::AfterWin() {
    // The signal can come before the judge finishes, so the HUD goes and the play and end cameras
    // are switched off early. Clearing the bit makes this run once per signal.
    if (m_judge != nullptr && (m_judge->GetStatusWord() & GAME_JUDGE_SIGNAL) != 0) {
        THudMgr::Delete();
        if (m_battleHud != nullptr) m_battleHud->Hide();
        m_playCamerasSet = m_endCamerasArmed = 0;
        m_judge->SetStatusWord(m_judge->GetStatusWord() & ~GAME_JUDGE_SIGNAL);
    }
    if (m_judge != nullptr && !IsFinished(m_judge)) return;
    THudMgr::Delete();
    if (m_battleHud != nullptr) m_battleHud->Hide();
    const bool won = GameMainStatus(GAME_STATUS_WINS_0) == GameDataGetWinsNeeded();
    // Read before the play mode is rewritten below: a won linked battle turns mode 2 into 1 or 0,
    // and the loader screen still has to follow the old mode.
    const bool loader = GameMainStatus(GAME_STATUS_PLAY_MODE) == 2;
    const bool eventMode = GameDataIsNetworkEventMode() != 0;
    if (GameMainStatus(GAME_STATUS_LINK_BATTLE) != 0) {
        m_nextState = 1;
        if (won) {
            GameDataSetStatus(GAME_STATUS_LINK_BATTLE, 0);
            if (!eventMode) {
                if (GameMainStatus(GAME_STATUS_VERSUS) != 0 && GameMainStatus(GAME_STATUS_PLAY_MODE) != 1) {
                    GameDataSetStatus(GAME_STATUS_PLAY_MODE, 1);
                }
                if (GameMainStatus(GAME_STATUS_VERSUS) == 0) {
                    GameDataSetStatus(GAME_STATUS_PLAY_MODE, 0);
                    // Without this flag PeekCarried and TakeCarried report nothing, even when the
                    // game record still holds a result.
                    m_carryPending = 1;
                }
            } else {
                GameMainResetMatch();
                m_gameOver = TGameOver::Create(this, 0);
                SetState(16);
                return;
            }
        }
    } else if (!won) {
        m_nextState = 1;
    } else if (!eventMode) {
        // Example: a match won at battle index 8 goes to state 18, one won at index 3 goes to
        // state 1 for the next battle.
        m_nextState = GameMainStatus(GAME_STATUS_BATTLE_INDEX) == 8 ? 18 : 1;
    } else {
        GameMainResetMatch();
        m_gameOver = TGameOver::Create(this, 0);
        SetState(16);
        return;
    }
    LeaveStage(loader);
    // The reset follows LeaveStage because LeaveStage still asks GameDataIsMatchDecided when it
    // chooses the fade.
    if (won) GameMainResetMatch();
}

// Once the lose task is gone, the first case that fits decides: match not yet lost, versus status
// 0, play mode 2, and last the continue or game-over screen. The first three leave through
// LeaveStage towards state 1. They may set m_nextState after that call, since SetState(24) is
// given no next state and keeps the field.
void TGameMain::AfterLose() {
    if (m_judge != nullptr && (m_judge->GetStatusWord() & GAME_JUDGE_SIGNAL) != 0) {
        THudMgr::Delete();
        m_playCamerasSet = m_endCamerasArmed = 0;
        m_judge->SetStatusWord(m_judge->GetStatusWord() & ~GAME_JUDGE_SIGNAL);
    }
    if (m_judge != nullptr && !IsFinished(m_judge)) return;
    KillTask(&m_judge);
    THudMgr::Delete();
    if (m_battleHud != nullptr) m_battleHud->Hide();
    // Example: with 2 wins needed and slot 1 at 1, the match goes on with another battle; at 2 it
    // is lost and the cases below apply.
    if (GameMainStatus(GAME_STATUS_WINS_1) < GameDataGetWinsNeeded()) {
        LeaveStage(false);
        GameDataSetStatus(GAME_STATUS_CONTINUE_PAID, 0);
        m_nextState = 1;
        return;
    }
    if (GameMainStatus(GAME_STATUS_VERSUS) == 0) {
        GameDataSetStatus(GAME_STATUS_PLAY_MODE, 0);
        GameDataSetStatus(GAME_STATUS_LINK_BATTLE, 0);
        GameMainResetMatch();
        m_carryPending = 1;
        LeaveStage(true);
        m_nextState = 1;
        return;
    }
    if (GameMainStatus(GAME_STATUS_PLAY_MODE) == 2) {
        GameDataSetStatus(GAME_STATUS_PLAY_MODE, 1);
        GameDataSetStatus(GAME_STATUS_LINK_BATTLE, 0);
        GameMainResetMatch();
        GameTimerRestoreTotal();
        LeaveStage(true);
        m_nextState = 1;
        return;
    }
    // EndBattle adds only unlinked battles to the total, so a linked loss goes back to the saved
    // total while an unlinked one saves the new total.
    if (GameMainStatus(GAME_STATUS_LINK_BATTLE) != 0) {
        GameTimerRestoreTotal();
    } else {
        GameTimerSaveTotal();
    }
    if (GameDataIsNetworkEventMode() == 0) {
        m_continue = TGameContinue::Create(this);
        SetState(17);
    } else {
        m_gameOver = TGameOver::Create(this, 0);
        SetState(16);
    }
}

// Waits for the continue task, then reads the paid status. Unpaid leads to game over; paid ends
// this game main in state 25 when the play mode is not 0, and otherwise replays the stage with
// fresh mission points and the rank one level lower.
void TGameMain::RunContinue() {
    if (m_continue != nullptr && !IsFinished(m_continue)) return;
    KillTask(&m_continue);
    if (GameMainStatus(GAME_STATUS_CONTINUE_PAID) == 0) {
        m_gameOver = TGameOver::Create(this, 0);
        SetState(16);
        return;
    }
    CBackupMgr::EndPlay();
    CBackupMgr::AccumulatePlayTime();
    if (GameMainStatus(GAME_STATUS_PLAY_MODE) != 0) {
        LeaveStage(false);
        GameMainResetMatch();
        PlayCounterResetOutcomeWins();
        if (GameMainStatus(GAME_STATUS_LINK_BATTLE) != 0) GameDataSetStatus(GAME_STATUS_LINK_BATTLE, 0);
        m_nextState = GAME_MAIN_STATE_FINISHED;
        return;
    }
    GameDataSetMissionPoints(CBackupMgr::GetInitialMissionPoint());
    // The paid mark is used up here, so the next continue has to be paid for again.
    GameDataSetStatus(GAME_STATUS_CONTINUE_PAID, 0);
    RankAddLevel(-1);
    int32_t record[GAME_RECORD_WORDS];
    TGameSequence::CopyRecordOut(record);
    // Word 2 tells the next StageReady that the stage follows a continue: it passes 1 to
    // ScoreBeginStage and then clears the word.
    record[2] = 1;
    TGameSequence::CopyRecordIn(record);
    LeaveStage(false);
    m_nextState = 1;
}

// Starts the cover or fade and enters state 24; Leaving does the clearing later. A caller that
// wants the long fade must have m_nextState at 18 before the call.
void TGameMain::LeaveStage(bool loader) {
    CFrameTimer::SetSpeedScale(1.0f);
    if (loader) {
        KillTask(&m_loaderScreen);
        m_loaderScreen = TGameMainLoader::Create(this, GameMainStatus(GAME_STATUS_VERSUS) == 0 ? 1 : 0);
        Fade_ShowCover();
        if (CBackupMgr::IsNarrowScreen() != 0) ScreenOverlay_Play(1, 0, 0);
    } else if (m_nextState == 18) {
        Fade_OutToBlack(120);
    } else {
        const int32_t playMode = GameMainStatus(GAME_STATUS_PLAY_MODE);
        // In these cases no fade is started. Example: play mode 1 with the match undecided fades
        // over 30, with the match decided it does not, and play mode 2 never does.
        const bool quiet = (playMode == 0 && SceneIsFlag1(GetSceneNo()) != 0) ||
                           (playMode == 1 && GameDataIsMatchDecided() != 0) || playMode == 2;
        if (!quiet) Fade_OutToBlack(30);
    }
    // Kept beyond this stage: Leaving reads it to choose its path, and StartStage reads it to
    // enter state 9 instead of fading in.
    m_loaderStart = loader ? 1 : 0;
    SetState(24);
}

// Holds until the fade is done, so that play is cleared behind the cover or the black, then moves
// to m_nextState. State 25 also raises the finished bit for the parent.
void TGameMain::Leaving() {
    if (Fade_IsDone() == 0) return;
    ClearPlay();
    if (m_nextState == GAME_MAIN_STATE_FINISHED) {
        if (m_mode != GAME_MAIN_PRACTICE) Fade_InFromBlack(0);
        SetState(GAME_MAIN_STATE_FINISHED);
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    } else if (m_loaderStart == 0) {
        // On the way to state 1 the screen stays black, and StartStage fades in once the new stage
        // stands.
        if (m_nextState != 1) Fade_InFromBlack(30);
        SetState(m_nextState);
    } else {
        // This must come before the judge is killed. The cast gives null when the judge is absent
        // or is not an event scene, and that null is handed on.
        if (CBackupMgr::IsNarrowScreen() != 0) TEventScene::ClearFlag(dynamic_cast<TEventScene*>(m_judge));
        KillTask(&m_judge);
        SetState(m_nextState);
    }
}

// Freezes play but deletes nothing: the fighters go inactive, and status byte 25, which StageReady
// set to 1, returns to 0. Receivers and set-up stay until ClearPlay or StageResultDecision removes
// them.
void TGameMain::StopPlay() {
    for (int32_t i = 0; i < 3; ++i) {
        if (CZp* chara = CCharaMgr::GetPlayerChara(i)) {
            chara->SetActive(0);
            chara->SetEventFlag(0);
        }
    }
    if (GameMainStatus(GAME_STATUS_PLAY_MODE) == 0) SceneMarkCurrent();
    if (GameMainStatus(GAME_STATUS_LINK_BATTLE) != 0) {
        CPrivateNetworkMgr::SetNonSynchOn();
        if (GameMainStatus(GAME_STATUS_PLAY_MODE) == 2) {
            GameDataSetStatus(GAME_STATUS_BLOCK_FLAGS, GameMainStatus(GAME_STATUS_BLOCK_FLAGS) + 1);
            if (GameMainStatus(GAME_STATUS_VERSUS) == 0) GameDataSetFlag4(0);
        }
    }
    GameDataSetStatus(25, 0);
    m_playStopped = 1;
}

void TGameMain::ClearPlay() {
    DeleteReceivers();
    m_playCamerasSet = m_endCamerasArmed = 0;
    KillTask(&m_setUp);
}

// ---- Carried results ------------------------------------------------------------

bool TGameMain::PeekCarried() const {
    int32_t record[GAME_RECORD_WORDS];
    TGameSequence::CopyRecordOut(record);
    // Both halves are needed: word 23 marks words 10 to 22 as filled, and m_carryPending says that
    // this game main is returning to them.
    return m_carryPending != 0 && record[23] != 0;
}

// Copies record words 10 to 22 and leaves them in place; DropCarried is what clears them. On
// false, out is untouched.
bool TGameMain::TakeCarried(int32_t out[GAME_MAIN_RESULT_WORDS]) const {
    int32_t record[GAME_RECORD_WORDS];
    TGameSequence::CopyRecordOut(record);
    if (m_carryPending == 0 || record[23] == 0) return false;
    for (int32_t i = 0; i < GAME_MAIN_RESULT_WORDS; ++i) out[i] = record[10 + i];
    return true;
}

void TGameMain::DropCarried() {
    int32_t record[GAME_RECORD_WORDS];
    TGameSequence::CopyRecordOut(record);
    // Word 23 is wiped along with the 13 result words, otherwise the zeros would still pass as a
    // result.
    for (int32_t i = 10; i <= 23; ++i) record[i] = 0;
    TGameSequence::CopyRecordIn(record);
    m_carryPending = 0;
}

// ---- The loader screen ----------------------------------------------------------

TGameMainLoader* TGameMainLoader::Create(MlTask* parent, int32_t side) { return new TGameMainLoader(parent, side); }

TGameMainLoader::TGameMainLoader(MlTask* parent, int32_t side) : ApTask(parent), m_side(side) {}

void TGameMainLoader::Main() {
    if (m_phase == 0) {
        // The countdown is lowered before the test, so 70 gives 70 calls of waiting and the banner
        // is created on the 71st, when the value reaches -1.
        if (--m_countdown < 0) {
            m_child = new TCSprStartBanner(this, m_side);
            m_phase = 1;
        }
    } else if (m_phase == 1) {
        if (m_child == nullptr || (m_child->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) {
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            // Phase 2 has no branch, so the task idles with its finished bit set until its owner
            // kills it.
            m_phase = 2;
        }
    }
}
