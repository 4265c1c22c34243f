/*
 * Leads an ended story stage through its result pages, its event and what follows. Main is a state
 * machine steered by the record copied at construction, and the numbers are not in running order:
 * 0, 1, 3, 4, 2, 5, 6, 7, 10, 11, where 1 and 4 are entered only for a time-out or a banner.
 * AfterEvent goes to 16 or to 8, and 8 leads through 9, 12, 13 with a prologue or 14, 15 without.
 * State 16 sets the finished bit. A child task that is null counts as done, so no state hangs on
 * it.
 */
#include "game/flow/judge/stage_prologue.h"

#include <algorithm>

#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/judge/game_judge.h"
#include "game/flow/practice/practice_banner.h"
#include "game/flow/prologue/prologue.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/result/caption/result_banner.h"
#include "game/result/point_page/result_point_page.h"
#include "game/result/tally/result_tally.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/sprite/mission/tc_spr_mission_string.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/camera_state.h"
#include "game/stage/event/event_scene.h"
#include "game/stage/scene/scene_table.h"
#include "sound/manager/sound_manager.h"

namespace {

// Needs a task; ResultTaskDone is the form that accepts null.
bool ResultTaskFinished(const MlTask* task) { return (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }
// Absent or finished.
bool ResultTaskDone(const MlTask* task) { return task == nullptr || ResultTaskFinished(task); }

// The copy calls move the whole record, so it is read first and written back with only word 23
// changed.
void SetCarriedValid(int32_t valid) {
    int32_t record[GAME_RECORD_WORDS];
    TGameSequence::CopyRecordOut(record);
    record[23] = valid;
    TGameSequence::CopyRecordIn(record);
}

// Player 0's character type, the stage table's row.
int32_t StageRow() {
    // Without a character object the type comes from the game status, so the table lookups still
    // get a row.
    const CZp* chara = CCharaMgr::GetPlayerChara(0);
    return chara != nullptr ? chara->GetCharaType() : GameDataGetStatus(GAME_STATUS_CHARACTER);
}

}  // namespace

TStagePrologue* TStagePrologue::Create(MlTask* parent, const int32_t record[STAGE_RESULT_WORDS]) {
    return new TStagePrologue(parent, record);
}

TStagePrologue::TStagePrologue(MlTask* parent, const int32_t record[STAGE_RESULT_WORDS])
    : ApTask(parent), m_gameMain(parent) {
    std::copy(record, record + STAGE_RESULT_WORDS, m_record);
    SprHolderSetTarget(0);
    SetCarriedValid(1);
}

TStagePrologue::~TStagePrologue() {
    // StartEvent may have set flag 4, and clearing it here covers a task that is killed early too.
    GameDataSetFlag4(0);
    // While the result is pending it stays carried for a later game main.
    if (m_resultPending == 0) SetCarriedValid(0);
}

void TStagePrologue::ShowStageText() {
    const float* at = kJudgeMarkPlacement;
    const bool cleared = m_record[STAGE_RESULT_CLEARED] != 0;
    const bool page = m_record[STAGE_RESULT_STAGE_PAGE] != 0;
    const int32_t text = m_record[STAGE_RESULT_TEXT];
    if (text == 1) {
        // The first word runs from 0 to 3: an unscored stage uses 0 when cleared and 1 when
        // failed, a scored one 2 and 3.
        const int32_t kind[2] = {cleared ? 0 : 1, 0};
        if (page) {
            // With a page no time is set, because state 5 then waits for the page to finish
            // instead of kTextFrames.
            m_stagePage = Result::CreateMissionTally(this);
        } else {
            m_timer = kTextFrames;
        }
        m_stageText = new TCSprMissionString(this, at, kind);
    } else if (text == 2) {
        const int32_t kind[2] = {cleared ? 2 : 3, 0};
        m_stageText = new TCSprMissionString(this, at, kind);
        if (page) {
            m_stagePage = Result::CreateMissionTally(this);
        } else {
            m_timer = kTextFrames;
        }
    } else {
        m_timer = 0.0f;
    }
}

void TStagePrologue::ShowPoints() {
    const int32_t change = m_record[STAGE_RESULT_POINTS];
    if (change != 0) {
        const int32_t maximum = GameDataGetSetting19();
        const int32_t current = GameDataGetStatus(GAME_STATUS_MISSION_POINTS);
        if (change > 0) {
            // Either page is given the count from before the change, which is applied only
            // afterwards: with 3 points and a change of -1 the page receives 3.
            m_pointsPage = ResultCreatePage(this, maximum, current, 1);
        } else {
            m_pointsPage = ResultCreateLostPage(this, maximum, current);
        }
        GameDataAddMissionPoints(change);
        LifeBullet::SetLife(1, m_record[STAGE_RESULT_LIFE_1]);
        LifeBullet::SetLife(2, m_record[STAGE_RESULT_LIFE_2]);
        m_timer = kPointFrames;
    } else if (m_record[STAGE_RESULT_CLEARED] == 0) {
        // A cleared stage without a change leaves the timer alone. State 5 calls this only with
        // the timer at zero or below, so state 6 does not wait in that case either.
        m_timer = 0.0f;
    }
}

void TStagePrologue::AfterPages() {
    KillField(&m_pointsPage);
    KillField(&m_remainPage);
    THudMgr::Delete();
    // After a failed stage the cameras keep their display switch and their exclusive state.
    if (m_record[STAGE_RESULT_CLEARED] != 0 && g_CtrlGenerate != nullptr) {
        for (int32_t slot : {0, 1}) {
            TCamera* camera = GetCameraTask(slot);
            if (camera == nullptr) continue;
            camera->SetDisplayEnable(0);
            // The attached state is asked to end through its finished bit; it is not killed here.
            if (MlTask* attached = camera->GetExclusiveState()) {
                attached->SetStatusWord(attached->GetStatusWord() | ML_TASK_STATUS_FINISHED);
            }
        }
    }
}

void TStagePrologue::StartEvent() {
    m_event = nullptr;
    // When the record has no event or the setting skips it, m_event stays null and state 11 moves
    // on at once. The voices of kind 5 are released either way.
    if (m_record[STAGE_RESULT_EVENT] != 0 && GameDataGetSkipStageEvents() == 0) {
        const CZp* a = CCharaMgr::GetPlayerChara(0);
        const CZp* b = CCharaMgr::GetPlayerChara(1);
        const int32_t row = StageRow();
        const int32_t column = m_record[STAGE_RESULT_COLUMN];
        const int32_t scene = SceneNoLookup(row, column);
        SEventSetup setup{};
        setup.actorA = a != nullptr ? a->GetAreaNo() : 0;
        setup.typeA = a != nullptr ? a->GetCharaType() : -1;
        setup.actorB = b != nullptr ? b->GetAreaNo() : 0;
        setup.typeB = b != nullptr ? b->GetCharaType() : -1;
        setup.stage = SceneGetStageNo(scene);
        m_event = TEventScene::Create(this, 7, row, column, scene, &setup, 1);
        if (GameDataFlag45Allowed(column) == 1) GameDataSetFlag4(1);
        // With STAGE_RESULT_PLAY_RUNS set, play goes on during the event and is suspended in
        // AfterEvent only if the mission information follows.
        if (m_record[STAGE_RESULT_PLAY_RUNS] == 0 && g_CtrlGenerate != nullptr) TCtrlGenerate::SuspendPlay();
    }
    SoundReleaseVoicesOfKind(5);
}

void TStagePrologue::AfterEvent() {
    const int32_t column = m_record[STAGE_RESULT_COLUMN];
    if (m_record[STAGE_RESULT_MISSION_INFO] == 0) {
        // Without mission information states 8 to 15 are passed over, so the flags that state 15
        // would set are set here, for a cleared stage only.
        if (m_record[STAGE_RESULT_CLEARED] != 0) GameDataSetFlags45(column);
        m_state = 16;
        return;
    }
    if (g_CtrlGenerate != nullptr) TCtrlGenerate::SuspendPlay();
    const int32_t row = StageRow();
    const int32_t scene = SceneNoLookup(row, column);
    // The first word is 0 for a scene of the special kind and 1 for the others.
    const Result::SStageTallyStart start{SceneIsSpecialKind(scene) != 0 ? 0 : 1, SceneGetStageNo(scene),
                                         GameDataCountScoredScenes(row, column)};
    m_missionInfo = Result::CreateStageTally(this, &start);
    SprHolderSetVisible(0);
    m_state = 8;
}

void TStagePrologue::Main() {
    // This is the plain step, so the waits here do not follow the game speed, unlike those of the
    // win and lose tasks.
    const float step = CFrameTimer::GetStep();
    switch (m_state) {
        case 0:
            if (m_record[STAGE_RESULT_TIME_OUT] != 0) {
                const TCSprInfo place{kJudgeMarkPlacement[0], kJudgeMarkPlacement[1], kJudgeMarkPlacement[2]};
                const int32_t kind = JUDGE_MARK_TIME_OUT;
                m_timeOutMark = new TCSprTarget(this, &place, &kind);
                m_state = 1;
            } else {
                m_state = 3;
            }
            break;
        case 1:
            if (ResultTaskDone(m_timeOutMark)) {
                KillField(&m_timeOutMark);
                m_state = 3;
            }
            break;
        case 3:
            if (m_record[STAGE_RESULT_BANNER] != 0) {
                m_banner = TPracticeBanner::Create(this, m_record[STAGE_RESULT_BANNER]);
                m_state = 4;
            } else {
                m_state = 2;
            }
            break;
        case 4:
            if (ResultTaskDone(m_banner)) {
                KillField(&m_banner);
                m_state = 2;
            }
            break;
        case 2:
            ShowStageText();
            m_state = 5;
            break;
        case 5:
            // The page must be done and the time must be over. The timer keeps falling while a
            // page is open, so it can end far below zero.
            if (!ResultTaskDone(m_stagePage) || m_timer > 0.0f) {
                m_timer -= step;
                break;
            }
            KillField(&m_stageText);
            ShowPoints();
            m_state = 6;
            m_timer -= step;
            break;
        case 6:
            if (m_timer > 0.0f) {
                m_timer -= step;
                break;
            }
            // The notice needs a loss that leaves something: with 2 points remaining it appears,
            // with 0 it does not. The count read here already includes the change made in
            // ShowPoints.
            if (m_pointsPage != nullptr && m_record[STAGE_RESULT_POINTS] < 0 &&
                GameDataGetStatus(GAME_STATUS_MISSION_POINTS) > 0) {
                m_remainPage = Result::CreatePointNotice(this);
            }
            GimMgrPauseAll(1);
            m_state = 7;
            m_timer -= step;
            break;
        case 7:
            // Both pages have to finish before AfterPages removes them together with the HUD.
            if (!ResultTaskDone(m_pointsPage) || !ResultTaskDone(m_remainPage)) {
                m_timer -= step;
                break;
            }
            AfterPages();
            m_state = 10;
            m_timer -= step;
            break;
        case 10:
            StartEvent();
            m_state = 11;
            break;
        case 11:
            // START removes the event early; otherwise it must finish first. AfterEvent runs in
            // the same frame on both routes.
            if (JudgeStartPressed()) {
                KillField(&m_event);
            } else {
                if (!ResultTaskDone(m_event)) break;
                KillField(&m_event);
            }
            AfterEvent();
            break;
        case 8:
            // A page that could not be made or set up (finished) counts as shown.
            if (ResultTaskDone(m_missionInfo) || m_missionInfo->IsPastCounting()) {
                // Only the value 1 leads to the prologue, and then the mission page is released
                // first and has to finish before state 9 creates the prologue. Otherwise the page
                // stays up until the signal is gone in state 14.
                if (m_record[STAGE_RESULT_PROLOGUE] == 1) {
                    if (m_missionInfo != nullptr) m_missionInfo->Release();
                    m_state = 9;
                } else {
                    // From here on the destructor clears the carried record's valid word. On the
                    // prologue route the result stays pending until state 16, so a task killed
                    // during the prologue leaves it carried.
                    m_resultPending = 0;
                    Signal();
                    m_state = 14;
                }
            }
            break;
        case 9:
            if (ResultTaskDone(m_missionInfo)) {
                KillField(&m_missionInfo);
                m_prologue = Prologue::TRoot::Create(this);
                Signal();
                m_state = 12;
            }
            break;
        case 12:
            // These states do not withdraw the signal raised in state 9, so the wait lasts until
            // something else does. Only then is skipping the prologue allowed.
            if (Signalled()) break;
            if (m_prologue != nullptr) m_prologue->AllowSkip();
            m_state = 13;
            break;
        case 13:
            if (ResultTaskDone(m_prologue)) m_state = 16;
            break;
        case 14:
            // The same wait for the signal of state 8, with the mission page still on screen; it
            // is released once the signal is gone.
            if (Signalled()) break;
            if (m_missionInfo != nullptr) m_missionInfo->Release();
            m_state = 15;
            break;
        case 15:
            if (ResultTaskDone(m_missionInfo)) {
                GameDataSetFlags45(m_record[STAGE_RESULT_COLUMN]);
                m_state = 16;
            }
            break;
        case 16:
            // State 17 has no case, so the ending runs only once.
            m_state = 17;
            m_resultPending = 0;
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            break;
        default:
            break;
    }
}
