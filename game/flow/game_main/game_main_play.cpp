// The game main from a standing stage into play and out of it: stage ready,
// stage start, play release, the play cameras, the two scene results with
// their stage result records, the result delay and the stage result decision.
#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_data/game_data_ctrl.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_main/set_up_access.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/judge/gun_damage_receiver.h"
#include "game/flow/judge/stage_prologue.h"
#include "game/flow/practice/practice_lessons.h"
#include "game/flow/rank/rank.h"
#include "game/flow/root/system_root.h"
#include "game/flow/score/score.h"
#include "game/flow/stage_start/stage_start.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/sprite/battle_hud/battle_hud.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr uint32_t kGameMainSubtreeStop = 0x00F00000;
// Set as the fighters are placed and lifted by GameMainSetPlayCameras; both places must use the
// same bits, or a camera keeps its start behaviour during play.
constexpr uint32_t kPlayCameraFlags = 0x12;

int32_t SceneFlags() { return SceneGetFlags(GetSceneNo()); }
bool IsStory() { return GameDataGetStatus(GAME_STATUS_PLAY_MODE) == 0; }

}  // namespace

// Prepares score, rank and lives for the stage that now stands, working on a copy of the game
// record that is written back before the state changes. A linked battle then goes to state 2 with
// a fresh sync counter, any other to state 7.
void TGameMain::StageReady() {
    SetStatusWord(GetStatusWord() | GAME_MAIN_INTRO_END);
    int32_t record[GAME_RECORD_WORDS];
    TGameSequence::CopyRecordOut(record);
    const int32_t playMode = GameDataGetStatus(GAME_STATUS_PLAY_MODE);
    if (playMode == 0) {
        if (record[3] == 0 && m_mode == GAME_MAIN_NORMAL) {
            ScoreBeginMission();
            // Word 3 stays 1 across the stages of a mission, so its score is begun once;
            // StageResultDecision returns it to 0 when the mission is over.
            record[3] = 1;
        }
        // 0 is passed only for a fresh stage of a normal game. A continue (word 2 set) or a word 9
        // above 0 passes 1.
        ScoreBeginStage(m_mode == GAME_MAIN_NORMAL && record[2] == 0 && record[9] <= 0 ? 0 : 1);
        record[2] = 0;
    } else if (playMode == 1 && m_mode == GAME_MAIN_NORMAL) {
        ScoreSetSlot(GameDataGetStatus(GAME_STATUS_BATTLE_INDEX));
        record[1] = 0;
        RankSetVersusRow(GameDataGetStatus(GAME_STATUS_BATTLE_INDEX));
    }
    m_scoreView = playMode == 0 && (SceneFlags() & 0x40) != 0 ? 0 : 1;
    // Puts back the lives of slots 1 and 2 that SceneResultLost stored in words 7 and 8.
    if (playMode == 0 && record[9] > 0) {
        LifeBullet::SetLife(1, record[7]);
        LifeBullet::SetLife(2, record[8]);
    }
    const bool linked = GameDataGetStatus(GAME_STATUS_LINK_BATTLE) != 0;
    if (linked) GameDataSetLastStage(GameDataGetStatus(GAME_STATUS_STAGE));
    TGameSequence::CopyRecordIn(record);
    GameDataSetStatus(25, 1);
    if (linked) {
        m_syncCounter = 0;
        SetState(2);
    } else {
        SetState(7);
    }
}

void GameMainPlaceFightersAndCameras() {
    int32_t starts[15];
    SetUpGetStartRecords(starts);
    for (int32_t i = 0; i < 3; ++i) {
        if (CZp* chara = CCharaMgr::GetPlayerChara(i)) {
            // Each fighter has five words in the table: slot 2, for example, uses 10 to 14. The
            // table covers three slots, and an absent fighter's words are skipped.
            const CZp::StartRecord start{starts[i * 5], starts[i * 5 + 1], starts[i * 5 + 2], starts[i * 5 + 3],
                                         starts[i * 5 + 4]};
            chara->Reset(start);
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (TCamera* camera = GetCameraTask(i)) {
            camera->SetStartFlag();
            camera->RequestState(4, 0, 0);
            camera->SetFlags(0xFFFFFFFFu, kPlayCameraFlags);
        }
    }
}

// Places everyone, builds the HUD hidden and creates the stage start task, then chooses the state
// by how the screen is covered. ReleasePlay finishes the job by showing the HUD and activating the
// fighters.
void TGameMain::StartStage() {
    GameMainPlaceFightersAndCameras();
    THudMgr::Create(this);
    THudMgr::Build();
    THudMgr::SetAllVisible(0);
    if (m_mode == GAME_MAIN_EXPLANATION) {
        SprHolderSetVisible(0);
        // This mode gets no stage start task; the set-up's stop bits are lifted here instead, and
        // ReleasePlay later passes without waiting.
        if (m_setUp != nullptr) m_setUp->SetFlags(m_setUp->GetFlags() & ~kGameMainSubtreeStop);
    } else {
        const bool story = IsStory();
        const StageStartRecord start{GameDataGetStatus(GAME_STATUS_PLAY_MODE) != 0 ? 1 : 0,
                                     GameDataGetStatus(GAME_STATUS_STAGE),
                                     0,
                                     0,
                                     story ? SceneHasEvent(GetSceneNo(), 6) : 0,
                                     story ? GameDataGetStatus(GAME_STATUS_MISSION_COLUMN) : 0};
        m_stageStart = TStageStart::Create(this, start);
    }
    // Three ways in: behind the loader screen state 9, from a finished fade with direction 0 a
    // fade-in and state 8, and otherwise state 11 with the fade untouched.
    if (m_loaderStart == 0) {
        if (m_mode != GAME_MAIN_EXPLANATION && m_mode != GAME_MAIN_FIRST_GAME && Fade_IsDone() != 0 &&
            Fade_GetDirection() == 0) {
            Fade_InFromBlack(30);
            m_delay = 0.0f;
            SetState(8);
        } else {
            SetState(11);
        }
    } else {
        SetState(9);
    }
    if (m_stageStart != nullptr) m_stageStart->SetStatusWord(m_stageStart->GetStatusWord() | STAGE_START_COVER_OPEN);
}

void GameMainSetPlayCameras() {
    for (int32_t i = 0; i < 3; ++i) {
        TCamera* camera = GetCameraTask(i);
        if (camera == nullptr) continue;
        camera->SnapToDefault(1, 1, 1, 1);
        camera->SetFlags(~kPlayCameraFlags, 0);
        if (HyCamera* scene = camera->GetSceneCamera(4)) scene->SetFovy(TCamera::kStandardFovy);
    }
}

// Records that the cameras are set, which keeps ReleasePlay from snapping them a second time, and
// arms the end cameras for this stage.
void TGameMain::SetPlayCameras() {
    GameMainSetPlayCameras();
    m_playCamerasSet = 1;
    m_endCamerasArmed = 1;
}

// Returns early until the stage start task has finished, then starts play in one pass and enters
// the play state. Without a stage start task play begins on the first call.
void TGameMain::ReleasePlay() {
    if (m_stageStart != nullptr) {
        // The signal can precede the finish, so the cameras may already be in place for the last
        // part of the stage start. If it never came, the later check sets them.
        if ((m_stageStart->GetStatusWord() & GAME_JUDGE_SIGNAL) != 0 && m_playCamerasSet == 0) SetPlayCameras();
        if ((m_stageStart->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0) return;
        m_stageStart->Kill();
        m_stageStart = nullptr;
    }
    GameDataCtrlFree();
    if (m_mode == GAME_MAIN_EXPLANATION) {
        THudMgr::ShowGroup(6);
    } else {
        THudMgr::SetAllVisible(1);
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (CZp* chara = CCharaMgr::GetPlayerChara(i)) chara->SetActive(1);
    }
    CreateReceivers();
    if (m_playCamerasSet == 0) SetPlayCameras();
    const bool linked = GameDataGetStatus(GAME_STATUS_LINK_BATTLE) != 0;
    if (!IsStory() && !linked && m_battleHud != nullptr) m_battleHud->Show();
    // A scene with flag 0x80 in play mode 0 starts without the background sound.
    if (!(IsStory() && (SceneFlags() & 0x80) != 0)) {
        if (TBGCtrl* background = TBGCtrl::GetInstance()) background->StartSound();
    }
    const int32_t seconds = int32_t(CBackupMgr::GetPlaySeconds());
    // Fills status bytes 36 to 39, which DecideBothAtWins compares when both sides reach the wins
    // needed together.
    PlayerSync::WriteStatus(&seconds, 36, 4, 0);
    SetState(GAME_MAIN_STATE_PLAY);
}

void TGameMain::CreateReceivers() {
    const bool swap = GameDataGetStatus(GAME_STATUS_LINK_BATTLE) != 0 && CPrivateNetworkMgr::GetRole() == 1;
    for (int32_t n = 0; n < 2; ++n) {
        // In a linked battle with role 1, slot 1's receiver is created before slot 0's. Only the
        // order of creation changes; each is still stored under its own slot.
        const int32_t slot = swap ? 1 - n : n;
        if (m_receivers[slot] == nullptr) m_receivers[slot] = new CGunDamageReceiver(slot);
    }
}

void TGameMain::DeleteReceivers() {
    for (CGunDamageReceiver*& receiver : m_receivers) {
        delete receiver;
        // The null lets CreateReceivers make a new one for the next stage, as it skips slots that
        // are filled.
        receiver = nullptr;
    }
}

void TGameMain::CreateStageResult(const int32_t record[GAME_MAIN_RESULT_WORDS]) {
    KillTask(&m_stageResult);
    m_stageResult = TStagePrologue::Create(this, record);
}

// Scene result 1: slot 0's character is down (the retry path).
void TGameMain::SceneResultLost() {
    const bool scored = (SceneFlags() & 1) != 0;
    int32_t record[GAME_RECORD_WORDS];
    TGameSequence::CopyRecordOut(record);
    if (scored) GameDataScoreStage(record[9]);
    // Copied again after the scoring call so that the write-back below does not put older words
    // over anything it changed.
    TGameSequence::CopyRecordOut(record);
    const int32_t percent = SceneGetLifeRestorePercent(GetSceneNo());
    for (int32_t slot = 1; slot <= 2; ++slot) {
        const int32_t max = LifeBullet::GetMaxLife(slot);
        // Each slot gets back a share of its full life, rounded down and capped. Example: at 50
        // percent of 100, a life of 30 becomes 80, while 70 would reach 120 and is held at 100.
        int32_t life = int32_t(float(LifeBullet::GetLife(slot)) + float(max) * (float(percent) / 100.0f));
        if (life > max) life = max;
        record[6 + slot] = life;
    }
    // Read after the scoring call, because the flags below depend on the points left once the
    // stage has been scored.
    const int32_t points = GameDataGetMissionPoints();
    int32_t result[GAME_MAIN_RESULT_WORDS] = {};
    result[1] = scored ? 2 : 1;
    result[3] = m_timeOut;
    result[4] = result[5] = scored && points > 0 ? 1 : 0;
    result[6] = scored ? 0 : -1;
    result[7] = scored && SceneHasEvent(GetSceneNo(), 7) != 0 && points > 0 ? 1 : 0;
    result[9] = record[7];
    result[10] = record[8];
    // Holds the column as it was during this stage; the status is only advanced after the result
    // has been created.
    result[11] = GameDataGetStatus(GAME_STATUS_MISSION_COLUMN);
    for (int32_t i = 0; i < 12; ++i) record[10 + i] = result[i];
    record[22] = 0;
    TGameSequence::CopyRecordIn(record);
    CreateStageResult(result);
    if (scored) GameDataSetStatus(GAME_STATUS_MISSION_COLUMN, GameDataGetStatus(GAME_STATUS_MISSION_COLUMN) + 1);
    // The next state is 22 here and 21 after a won scene, which keeps the two endings apart while
    // both wait in state 23.
    SetState(23, 22);
    SprHolderSetTarget(0);
    GimMgrSetStageEnded(1);
    THudMgr::HideGroup(3);
    THudMgr::HideGroup(4);
    StopPlay();
}

// Scene result 0: the rivals are down; the result delay runs in state 20.
void TGameMain::SceneResultWonStart() {
    m_delay = TGameSequence::GetState() == 1 ? 0.0f : float(SceneGetResultDelay(GetSceneNo()));
    m_loseDelayRunning = m_delay > 0.0f ? 1 : 0;
    // With no delay to run, the end cameras are disarmed at once; otherwise they stay armed while
    // it counts down.
    if (m_loseDelayRunning == 0) m_endCamerasArmed = 0;
    SprHolderSetTarget(0);
    GimMgrSetStageEnded(1);
    SetState(20);
}

// Called until the delay has run out, then builds the stage result in a single pass. The step is
// scaled, so slow motion stretches the wait. Example: a delay of 60 with steps of 1 lets the 60th
// call through; a delay of 0 passes on the first.
void TGameMain::RunResultDelay() {
    if (m_delay > 0.0f) {
        m_delay -= CFrameTimer::GetScaledStep();
        if (m_delay > 0.0f) return;
    }
    int32_t record[GAME_RECORD_WORDS];
    TGameSequence::CopyRecordOut(record);
    if (m_mode == GAME_MAIN_NORMAL) GameDataScoreStage(record[9]);
    const int32_t scene = GetSceneNo();
    const int32_t flags = SceneFlags();
    const bool practice = m_mode == GAME_MAIN_PRACTICE;
    int32_t result[GAME_MAIN_RESULT_WORDS] = {};
    result[0] = 1;
    if (practice || TGameSequence::GetState() == 1) {
        result[1] = 0;
    } else {
        // Word 1 is 0 in practice or when the sequence state is 1; otherwise scene flag 1 makes it
        // 2 and its absence 1.
        result[1] = (flags & 1) == 0 ? 1 : 2;
    }
    result[2] = SceneGetKind() == 2 ? 1 : 0;
    result[4] = 1;
    result[5] = SceneIsFlag1(scene) != 0 ? 1 : 0;
    result[6] = (flags & 1) != 0 ? 1 : 0;
    result[7] = SceneHasEvent(scene, 7) != 0 ? 1 : 0;
    result[8] = SceneGetKind() == 2 ? 1 : 0;
    result[11] = GameDataGetStatus(GAME_STATUS_MISSION_COLUMN);
    if (practice) {
        result[12] = PracticeGetResult(SceneGetResult() == 0);
        AppTraceFlow("practice-result", result[12]);
    }
    TGameSequence::CopyRecordOut(record);
    // All 13 words go to record words 10 to 22, the range TakeCarried reads back.
    for (int32_t i = 0; i < GAME_MAIN_RESULT_WORDS; ++i) record[10 + i] = result[i];
    TGameSequence::CopyRecordIn(record);
    CreateStageResult(result);
    // Advanced for every won scene, while SceneResultLost advances it only when the scene is
    // scored.
    GameDataSetStatus(GAME_STATUS_MISSION_COLUMN, GameDataGetStatus(GAME_STATUS_MISSION_COLUMN) + 1);
    SetState(23, 21);
    // The set-up is stopped only if a delay really ran, and it keeps running in practice when the
    // scene result is 1.
    if (m_loseDelayRunning != 0 && !(practice && SceneGetResult() == 1) && m_setUp != nullptr) {
        TaskTree::Stop(m_setUp);
    }
    SoundReleaseVoicesOfKind(5);
    THudMgr::HideGroup(3);
    THudMgr::HideGroup(4);
    StopPlay();
}

// Decides whether the mission ends with this stage. Clearing word 3 makes the next StageReady
// begin a new mission score; if no case fits, the word is kept and the mission goes on. Practice
// and a carried result end it without touching the rank.
void TGameMain::StageResultDecision() {
    int32_t record[GAME_RECORD_WORDS];
    TGameSequence::CopyRecordOut(record);
    const int32_t flags = SceneFlags();
    const int32_t points = GameDataGetMissionPoints();
    bool raise = false;
    if (m_mode == GAME_MAIN_PRACTICE) {
        record[3] = 0;
    } else if (m_carriedTaken != 0) {
        record[3] = 0;
        m_carriedTaken = 0;
    } else if (SceneGetResult() == 0 && SceneIsFlag1(GetSceneNo()) != 0) {
        record[3] = 0;
        raise = true;
    } else if ((flags & 1) != 0 && points > 0) {
        record[3] = 0;
        raise = true;
    }
    // Needs at least the points of setting 19: with the setting at 3, for example, 3 points raise
    // the rank and 2 do not.
    if (raise && points >= GameDataGetSetting19()) RankAddLevel(1);
    if (SceneIsSpecialKind(GetSceneNo()) != 0 && points > 0) {
        // Same order as ClearPlay, receivers before set-up. It is done here only for a special
        // scene kind with points left; other stages keep both for now.
        DeleteReceivers();
        KillTask(&m_setUp);
    }
    TGameSequence::CopyRecordIn(record);
}
