/*
 * Runs one play as a state machine: each call of Main performs the step of m_state, which creates
 * a child task, waits for its status bits, or kills it and moves on. The path leads from an
 * optional first game through mode and character select and an introduction or outline to the game
 * main, which is usually created under hold and released once the screen in front of it is gone. A
 * linked battle replaces a running game main by request, answer and hand-over. Progress is shared
 * through numbered status bytes of the game data, read for two slots, and through m_record, which
 * outlives a paid continue.
 */
#include "game/flow/game_sequence/game_sequence.h"

#include <cstdio>
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "framework/core/debug.h"
#include "board/device/mem_collector.h"
#include "game/flow/chara_select/player_select_ctrl.h"
#include "game/flow/ending/game_outline.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_data/game_data_ctrl.h"
#include "game/flow/game_data/game_data_task.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/lamp/lamp.h"
#include "game/flow/mode_select/mode_select_ctrl.h"
#include "game/flow/root/system_root.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/link/screens/net_sorry_task.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/result/resource/result_resource.h"
#include "game/result/versus/result_vs_screen.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "game/stage/scene_fx/screen_overlay_task.h"

namespace {

// GetState hands these numbers out unchanged, so renumbering them changes what its callers read. A
// linked battle runs through kBattleRequest, kWaitAnswer, kBattleIntro, kHandOver, kWaitPartner
// and kBattleIntroEnding before kGameMainRunning.
enum : int32_t {
    kFirstGame = 0,
    kFirstGameRunning = 1,
    kStart = 2,
    kModeSelect = 3,
    kReclaim = 4,
    kCharacterSelect = 5,
    kCharacterSelectRunning = 6,
    kPracticeIntro = 7,
    kPracticeRunning = 8,
    kIntroduction = 9,
    kIntroductionEnding = 10,
    kBattleIntroEnding = 11,
    kOutline = 12,
    kOutlineRunning = 13,
    kGameMainRunning = 14,
    kBattleRequest = 15,
    kWaitAnswer = 16,
    kBattleIntro = 17,
    kHandOver = 18,
    kWaitPartner = 19,
    kSorry = 20,
    kFinished = 21,
};

enum : int32_t {
    kGameMainStory = 0,
    kGameMainFirstGame = 3,
    kGameMainPractice = 4,
};

// Status bytes of the sequence not named by the game data.
enum : int32_t {
    kSequencePhaseByte = 0,
    kSequenceConfirmedByte = 7,
    kSequenceMissionByte = 19,
    kSequenceBattleSyncByte = 23,
};

constexpr uint32_t kSequenceOutlineMayEnd = 0x20;
// HandOver counts this down before it kills the old screens: its first call leaves 1, its second
// reaches 0 and kills them.
constexpr int32_t kSequenceHandOverFrames = 2;

TGameSequence* g_sequence = nullptr;

// Reads default to slot 0 and writes take no slot; the linked battle steps also read slot 1 to see
// how far the partner has come.
int32_t SequenceStatus(int32_t n, int32_t slot = 0) { return GameDataGetStatus(n, slot); }
void SetSequenceStatus(int32_t n, int32_t v) { GameDataSetStatus(n, v); }

// Clearing the caller's pointer matters as much as the kill: later null tests, such as the one in
// StartGameMain, decide by it whether a new child is made.
template <class T>
void KillSequenceChild(T*& task) {
    if (task != nullptr) task->Kill();
    task = nullptr;
}

ResultVS::SInfo SequenceIntroRecord(int32_t number, int32_t kind, int32_t flagA) {
    return ResultVS::SInfo{number, kind, flagA, 0, 1, 180.0f, 1000.0f};
}

}  // namespace

TGameSequence* TGameSequence::Create(MlTask* parent) { return new TGameSequence(parent); }

MlTask* TGameSequenceCreate(MlTask* parent) { return TGameSequence::Create(parent); }

TGameSequence::TGameSequence(MlTask* parent) : ApTask(parent) {
    TScreenOverlayTask::Create(this);
    GameDataCtrlCreate();
    g_sequence = this;
    PlayCounterReset();
    GameTimerClearTotal();
    if (TAdvtsCtrl::GetCurrentStep() == 9) LampSetPattern(10);
}

TGameSequence::~TGameSequence() {
    // The data is freed while its control still exists; the control, made in the constructor, goes
    // after it.
    GameDataCtrlFreeAll();
    GameDataCtrlDestroy();
    PlayCounterReset();
    if (g_sequence == this) g_sequence = nullptr;
}

// Null counts as not finished, so callers can pass a child pointer without testing it first.
bool TGameSequence::Finished(const MlTask* task) {
    return task != nullptr && (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
}

void TGameSequence::SetPhase(int32_t phase) {
    SetSequenceStatus(kSequencePhaseByte, phase);
    if (AppGetTraceFlow() != 0) {
        std::printf("flow: sequence %d\n", int(phase));
        std::fflush(stdout);
    }
}

// With jump the game main runs at once and the state is set here. Without it the game main is put
// on hold, and the caller must set a state that later calls ClearGameMainHold. An existing game
// main is kept, in which case the argument has no effect.
void TGameSequence::StartGameMain(bool jump, int32_t argument) {
    // Lowered here so that RunGameMain, when this game main finishes, sees only a continue paid
    // since this point.
    SetSequenceStatus(GAME_STATUS_CONTINUE_PAID, 0);
    if (m_gameMain == nullptr) m_gameMain = TGameMain::Create(this, kGameMainStory, argument);
    SetPhase(SEQUENCE_PHASE_GAME_MAIN);
    if (jump) {
        m_state = kGameMainRunning;
    } else if (m_gameMain != nullptr) {
        m_gameMain->SetStatusWord(m_gameMain->GetStatusWord() | GAME_MAIN_HOLD);
    }
}

// The counterpart of StartGameMain without jump, called after the introduction, outline or
// appearance in front has been killed.
void TGameSequence::ClearGameMainHold() {
    if (m_gameMain != nullptr) m_gameMain->SetStatusWord(m_gameMain->GetStatusWord() & ~GAME_MAIN_HOLD);
}

// Answers a pending request from the partner and returns 1, or returns 0 when there is none. The
// mark left in the record is used up later by HandOver, which raises this side's battle sync byte
// for it.
int32_t TGameSequence::AnswerPartner() {
    if (CPrivateNetworkMgr::IsRequested() == 0) return 0;
    m_record[GAME_RECORD_PARTNER_ANSWERED] = 1;
    CPrivateNetworkMgr::ClearRequested();
    CPrivateNetworkMgr::SendAcknowledge();
    return 1;
}

void TGameSequence::CreateOutline() {
    m_outline = TGameOutline::Create(this);
    SetPhase(SEQUENCE_PHASE_OUTLINE);
}

void TGameSequence::StartFirstGame() {
    CBackupMgr::ResetPlayClock();
    if (GameDataIsNetworkEventMode() == 0 && GameDataGetFirstGameEnabled() != 0) {
        SetSequenceStatus(GAME_STATUS_PLAY_MODE, 0);
        m_gameMain = TGameMain::Create(this, kGameMainFirstGame, 0);
        SetPhase(SEQUENCE_PHASE_FIRST_GAME);
        m_state = kFirstGameRunning;
        return;
    }
    // Reached in event mode or with the first game disabled: the scene is looked up from the
    // character and mission bytes, and kStart follows on the next call.
    SetSceneNo(SceneNoLookup(SequenceStatus(GAME_STATUS_CHARACTER), SequenceStatus(kSequenceMissionByte)));
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
    m_state = kStart;
}

void TGameSequence::StartVersusIntroduction() {
    const int32_t n = SequenceStatus(GAME_STATUS_BATTLE_INDEX);
    // A rematch keeps the character already recorded, so after a paid continue the stage lookup
    // below still goes by that one even if the player has picked another.
    if (m_record[GAME_RECORD_REMATCH] == 0) m_record[GAME_RECORD_BATTLE_CHARACTER] = SequenceStatus(GAME_STATUS_CHARACTER);
    Fade_InFromBlack(30);
    const int32_t eventMode = GameDataIsNetworkEventMode();
    // The battle index counts from 0 and the introduction from 1: index 2 is passed as number 3,
    // while the stage lookup takes the plain index.
    const ResultVS::SInfo info =
        SequenceIntroRecord(n + 1, GameDataGetMissionStage(m_record[GAME_RECORD_BATTLE_CHARACTER], n), eventMode == 0 ? 1 : 0);
    m_versusIntro = ResultVS::Create(this, &info);
    // Event mode always goes on to ask the partner. Otherwise the partner is asked only in a
    // challenge whose slot 1 is already ready; in the remaining cases the game main starts behind
    // the introduction.
    if (eventMode == 0) {
        if (SequenceStatus(GAME_STATUS_CHALLENGE) == 0) {
            m_stateAfterIntro = kIntroductionEnding;
        } else {
            GameDataSetFlag4(1);
            m_stateAfterIntro = SequenceStatus(GAME_STATUS_BATTLE_READY, 1) != 0 ? kBattleRequest : kIntroductionEnding;
        }
    } else {
        GameDataSetFlag4(1);
        m_stateAfterIntro = kBattleRequest;
    }
    m_state = kIntroduction;
}

void TGameSequence::AfterCharacterSelect() {
    KillSequenceChild(m_characterSelect);
    // Versus is tested before practice, so it wins when both are set.
    if (SequenceStatus(GAME_STATUS_VERSUS) != 0) {
        StartVersusIntroduction();
    } else if (m_record[GAME_RECORD_PRACTICE] != 0) {
        SetSequenceStatus(kSequenceMissionByte, 1);
        const ResultVS::SInfo info = SequenceIntroRecord(0, 0, 0);
        m_versusIntro = ResultVS::Create(this, &info);
        Fade_InFromBlack(15);
        // Created directly and not through StartGameMain, because it needs the practice mode and
        // runs without hold; kPracticeIntro waits for its intro bit.
        m_gameMain = TGameMain::Create(this, kGameMainPractice, 0);
        SetPhase(SEQUENCE_PHASE_INTRODUCTION);
        m_state = kPracticeIntro;
    } else {
        CreateOutline();
        m_state = kOutline;
    }
}

void TGameSequence::RunGameMain() {
    // A battle needs both slots ready. A request of our own is used up first and leads to
    // kBattleRequest; failing that, a request from the partner is answered and the wait for an
    // acknowledgement is skipped. The game main stays alive in both cases, until HandOver kills
    // it.
    if (SequenceStatus(GAME_STATUS_BATTLE_READY, 0) != 0 && SequenceStatus(GAME_STATUS_BATTLE_READY, 1) != 0) {
        if (SequenceStatus(GAME_STATUS_BATTLE_REQUEST) != 0) {
            SetSequenceStatus(GAME_STATUS_BATTLE_REQUEST, 0);
            m_state = kBattleRequest;
            return;
        }
        if (AnswerPartner() != 0) {
            m_state = kBattleIntro;
            return;
        }
    }
    const int32_t restartReady = SequenceStatus(GAME_STATUS_LINK_BATTLE);
    // Outside a linked battle a network error has no bearing on play, so the flag is taken and
    // dropped.
    if (restartReady == 0) CPrivateNetworkMgr::TakeErrorFlag();
    const int32_t mainState = TGameMain::GetState();
    const bool inPlay = m_gameMain != nullptr && (mainState == 7 || mainState == 8 || mainState == 11 || mainState == 12);
    // A linked battle is broken off only in the four game main states listed above; in other
    // states control goes on to the finished test.
    if (restartReady != 0 && inPlay && CPrivateNetworkMgr::IsState6() == 0) {
        CPrivateNetworkMgr::TakeErrorFlag();
        KillSequenceChild(m_gameMain);
        m_sorryKind = 1;
        // The kind decides how AfterSorry resumes: play mode 2 gives 2 with versus set and 3
        // without, and other play modes keep 1.
        if (SequenceStatus(GAME_STATUS_PLAY_MODE) == 2) m_sorryKind = SequenceStatus(GAME_STATUS_VERSUS) != 0 ? 2 : 3;
        m_sorry = CNetSorryTask::Create(this, m_sorryKind);
        m_state = kSorry;
        return;
    }
    if (!Finished(m_gameMain)) return;
    KillSequenceChild(m_gameMain);
    // A paid continue returns to character select; the rematch mark makes StartVersusIntroduction
    // keep the recorded character.
    if (SequenceStatus(GAME_STATUS_CONTINUE_PAID) != 0) {
        SetSequenceStatus(kSequenceConfirmedByte, 0);
        GameDataSetFlag4(1);
        m_record[GAME_RECORD_REMATCH] = 1;
        m_state = kCharacterSelect;
        return;
    }
    PlayerSync::ResetStatus(0);
    AppRequestNextModeFrom(this);
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    // Main has no step for this state, so the request for the next mode is made once.
    m_state = kFinished;
}

// Gives up waiting and plays on without the partner. If the request came from RunGameMain, its
// game main is still there and StartGameMain keeps it; if it came from the versus introduction,
// none exists yet and one is created.
void TGameSequence::TimeOut() {
    PlWarningPrintf("<< BATTLE RECEIVE TIMEOUT!! >>");
    CPrivateNetworkMgr::SendWithdraw();
    KillSequenceChild(m_versusIntro);
    StartGameMain(true, 0);
}

// Called once per frame in kHandOver, it passes its stages in order and returns early until each
// is done: old screens killed, an answer turned into the sync byte, the appearance at its climax,
// the two sync bytes settled, then the match set up.
void TGameSequence::HandOver() {
    if (m_gameMain != nullptr || m_versusIntro != nullptr) {
        // The call that kills the screens still returns below, so the next stage begins one call
        // later.
        if (m_countdown > 0 && --m_countdown == 0) {
            KillSequenceChild(m_gameMain);
            KillSequenceChild(m_versusIntro);
            Fade_Reset();
        }
        return;
    }
    if (m_record[GAME_RECORD_PARTNER_ANSWERED] != 0) {
        // Raised once per answer, since the mark is cleared with it.
        SetSequenceStatus(kSequenceBattleSyncByte, 1);
        m_record[GAME_RECORD_PARTNER_ANSWERED] = 0;
        return;
    }
    // An appearance that ended before its climax (its data unreadable) hands
    // over as the climax would.
    if (m_battleIntro == nullptr ||
        ((m_battleIntro->GetStatusWord() & GAME_DATA_TASK_CLIMAX) == 0 && !Finished(m_battleIntro)))
        return;
    // Both bytes are raised when the two sides answered each other's requests. The side with role
    // 1 then lowers its own and both hold here until the bytes differ, which leaves one side to
    // draw the stage.
    if (SequenceStatus(kSequenceBattleSyncByte, 0) != 0 && SequenceStatus(kSequenceBattleSyncByte, 1) != 0) {
        if (CPrivateNetworkMgr::GetRole() == 1) SetSequenceStatus(kSequenceBattleSyncByte, 0);
        return;
    }
    // When either side is not yet in versus, the mode is set to 2 and no stage is drawn. Otherwise
    // only the side whose sync byte is still raised draws one, so the two do not each pick their
    // own.
    if (SequenceStatus(GAME_STATUS_VERSUS, 0) == 0 || SequenceStatus(GAME_STATUS_VERSUS, 1) == 0) {
        SetSequenceStatus(GAME_STATUS_VERSUS, 2);
    } else if (SequenceStatus(kSequenceBattleSyncByte, 0) != 0) {
        SetSequenceStatus(GAME_STATUS_STAGE, GameDataPickRandomStage(GameDataGetLastStage()));
    }
    // Raised last, as this is the byte the partner's kWaitPartner watches in its slot 1.
    SetSequenceStatus(GAME_STATUS_LINK_BATTLE, 1);
    GameDataResetMatch();
    m_state = kWaitPartner;
}

void TGameSequence::AfterSorry() {
    if (!Finished(m_sorry)) return;
    KillSequenceChild(m_sorry);
    // RunGameMain killed the old game main, so each case creates a new one with its own argument
    // and without hold. Kinds 2 and 3 also leave the linked battle: kind 2 resumes in play mode 1
    // with argument 1, kind 3 in play mode 0 with argument 2.
    switch (m_sorryKind) {
        case 2:
            SetSequenceStatus(GAME_STATUS_PLAY_MODE, 1);
            SetSequenceStatus(GAME_STATUS_LINK_BATTLE, 0);
            StartGameMain(true, 1);
            break;
        case 3:
            SetSequenceStatus(GAME_STATUS_PLAY_MODE, 0);
            SetSequenceStatus(GAME_STATUS_LINK_BATTLE, 0);
            StartGameMain(true, 2);
            break;
        default:
            SetSequenceStatus(GAME_STATUS_LINK_BATTLE, 1);
            StartGameMain(true, 0);
            break;
    }
}

// The switch runs once per call, so a state set here or in a helper takes effect on the next call.
void TGameSequence::Main() {
    switch (m_state) {
        case kFirstGame:
            CPrivateNetworkMgr::TakeErrorFlag();
            StartFirstGame();
            break;
        case kStart:
            THudMgr::SetAllVisible(1);
            // Event mode skips mode select, so the versus, play mode and challenge bytes are set
            // here instead.
            if (GameDataIsNetworkEventMode() != 0) {
                SetSequenceStatus(GAME_STATUS_VERSUS, 1);
                SetSequenceStatus(GAME_STATUS_PLAY_MODE, 1);
                SetSequenceStatus(GAME_STATUS_CHALLENGE, 1);
                CBackupMgr::BeginPlay(1);
                m_state = kCharacterSelect;
            } else {
                m_modeSelect = TGameModeSelectCtrl::Create(this);
                SetPhase(SEQUENCE_PHASE_MODE_SELECT);
                m_state = kModeSelect;
            }
            break;
        case kFirstGameRunning:
            CPrivateNetworkMgr::TakeErrorFlag();
            if (Finished(m_gameMain)) {
                KillSequenceChild(m_gameMain);
                // The first game's data is dropped before kStart opens the regular play.
                GameDataCtrlFreeAll();
                m_state = kStart;
            }
            break;
        case kModeSelect:
            CPrivateNetworkMgr::TakeErrorFlag();
            if (Finished(m_modeSelect)) {
                KillSequenceChild(m_modeSelect);
                m_state = kCharacterSelect;
            }
            break;
        case kReclaim:
            CPrivateNetworkMgr::TakeErrorFlag();
            if (GameDataCtrlIsReady() != 0) {
                CMemCollector::Collect();
                m_state = kCharacterSelect;
            }
            break;
        case kCharacterSelect:
            CPrivateNetworkMgr::TakeErrorFlag();
            THudMgr::SetAllVisible(1);
            m_characterSelect = TGamePlayerSelectCtrl::Create(this, nullptr);
            SetPhase(SEQUENCE_PHASE_CHARACTER_SELECT);
            m_state = kCharacterSelectRunning;
            break;
        case kCharacterSelectRunning:
            CPrivateNetworkMgr::TakeErrorFlag();
            if (Finished(m_characterSelect)) AfterCharacterSelect();
            break;
        case kPracticeIntro:
            CPrivateNetworkMgr::TakeErrorFlag();
            if (m_gameMain != nullptr && (m_gameMain->GetStatusWord() & GAME_MAIN_INTRO_END) != 0) {
                KillSequenceChild(m_versusIntro);
                m_state = kPracticeRunning;
            }
            break;
        case kPracticeRunning:
            CPrivateNetworkMgr::TakeErrorFlag();
            if (Finished(m_gameMain)) {
                KillSequenceChild(m_gameMain);
                CreateOutline();
                m_state = kOutline;
            }
            break;
        case kIntroduction:
            // An introduction that failed (its data unreadable) has finished
            // without ever being ready: the game goes on without it.
            if (m_versusIntro != nullptr &&
                (m_versusIntro->GetStatusWord() &
                 (ML_TASK_STATUS_READY | ML_TASK_STATUS_FINISHED)) != 0) {
                // On the way to a battle request no game main is made yet: the hand-over leads to
                // a new one, and TimeOut makes one if no answer comes.
                if (m_stateAfterIntro != kBattleRequest) StartGameMain(false, 0);
                m_state = m_stateAfterIntro;
            }
            break;
        case kIntroductionEnding:
            CPrivateNetworkMgr::TakeErrorFlag();
            if (m_gameMain != nullptr && (m_gameMain->GetStatusWord() & GAME_MAIN_INTRO_END) != 0) {
                KillSequenceChild(m_versusIntro);
                // Catches a partner who became ready while the introduction was showing;
                // RunGameMain then finds the request and starts the battle.
                if (SequenceStatus(GAME_STATUS_CHALLENGE, 0) != 0 && SequenceStatus(GAME_STATUS_BATTLE_READY, 1) != 0)
                    SetSequenceStatus(GAME_STATUS_BATTLE_REQUEST, 1);
                ClearGameMainHold();
                m_state = kGameMainRunning;
            }
            break;
        case kBattleIntroEnding:
            // Both conditions are needed: the appearance must have ended and the new game main
            // must be ready to be seen before the hold is lifted.
            if (Finished(m_battleIntro) && m_gameMain != nullptr &&
                (m_gameMain->GetStatusWord() & GAME_MAIN_INTRO_END) != 0) {
                KillSequenceChild(m_battleIntro);
                ClearGameMainHold();
                m_state = kGameMainRunning;
            }
            break;
        case kOutline:
            CPrivateNetworkMgr::TakeErrorFlag();
            SetSequenceStatus(kSequenceMissionByte, 2);
            Result::CreateResource(this);
            // Created now so that it can prepare on hold behind the outline, which may end only
            // after this game main raises its intro bit.
            StartGameMain(false, 0);
            m_state = kOutlineRunning;
            break;
        case kOutlineRunning:
            CPrivateNetworkMgr::TakeErrorFlag();
            // The outline is only given leave to end here; it finishes in its own time, and the
            // hold is lifted after that.
            if (m_outline != nullptr && m_gameMain != nullptr &&
                (m_gameMain->GetStatusWord() & GAME_MAIN_INTRO_END) != 0)
                m_outline->SetStatusWord(m_outline->GetStatusWord() | kSequenceOutlineMayEnd);
            if (Finished(m_outline)) {
                KillSequenceChild(m_outline);
                ClearGameMainHold();
                m_state = kGameMainRunning;
            }
            break;
        case kGameMainRunning:
            RunGameMain();
            break;
        case kBattleRequest:
            AnswerPartner();
            CPrivateNetworkMgr::SendRequest();
            m_countdown = SEQUENCE_PARTNER_WAIT;
            m_state = kWaitAnswer;
            break;
        case kWaitAnswer:
            // Still answering while waiting covers requests that cross; both sides then carry the
            // answered mark into HandOver, which settles them by role.
            AnswerPartner();
            // An acknowledgement wins over a countdown that would expire on the same call. In
            // event mode the countdown is not touched, so the wait has no time limit.
            if (CPrivateNetworkMgr::IsAcknowledged() != 0) {
                CPrivateNetworkMgr::ClearAcknowledged();
                m_state = kBattleIntro;
            } else if (GameDataIsNetworkEventMode() == 0 && --m_countdown <= 0) {
                m_countdown = 0;
                TimeOut();
            }
            break;
        case kBattleIntro:
            m_battleIntro = TGameDataTask::Create(this);
            // m_countdown is reused here, replacing what was left of the wait for an answer.
            m_countdown = kSequenceHandOverFrames;
            m_state = kHandOver;
            break;
        case kHandOver:
            HandOver();
            break;
        case kWaitPartner:
            // Slot 1 shows the partner has finished its own hand-over; the game main then starts
            // on hold behind the appearance.
            if (SequenceStatus(GAME_STATUS_LINK_BATTLE, 1) != 0) {
                StartGameMain(false, 0);
                m_state = kBattleIntroEnding;
            }
            break;
        case kSorry:
            AfterSorry();
            break;
        default:
            break;
    }
}

int32_t TGameSequence::GetState() { return g_sequence != nullptr ? g_sequence->m_state : SEQUENCE_NONE; }

// The buffer must hold GAME_RECORD_WORDS words. Without a sequence it is zeroed and 0 is returned,
// so the caller never reads stale words.
int32_t TGameSequence::CopyRecordOut(int32_t* buffer) {
    if (buffer == nullptr) return 0;
    if (g_sequence == nullptr) {
        std::memset(buffer, 0, sizeof(int32_t) * GAME_RECORD_WORDS);
        return 0;
    }
    std::memcpy(buffer, g_sequence->m_record, sizeof g_sequence->m_record);
    return 1;
}

// Replaces the whole record, including the rematch and answered marks that steer later states;
// without a sequence nothing is kept and 0 is returned.
int32_t TGameSequence::CopyRecordIn(const int32_t* buffer) {
    if (g_sequence == nullptr || buffer == nullptr) return 0;
    std::memcpy(g_sequence->m_record, buffer, sizeof g_sequence->m_record);
    return 1;
}

// Points into the live task, so it must not be used after the sequence is destroyed.
int32_t* TGameSequence::GetRecord() { return g_sequence != nullptr ? g_sequence->m_record : nullptr; }

TGameSequence* TGameSequence::Get() { return g_sequence; }
