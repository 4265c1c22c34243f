/*
 * Plays out a battle won by slot 0. After the shared marks in states 0 to 2, an undecided match
 * finishes at once, while a decided one shows its mark in state 3, signals, and plays the win
 * event in states 4 and 5. AfterEvent then chooses between the point page (state 7), the versus
 * result (state 8) and finishing directly. The record copied at construction makes these choices,
 * and m_timer is reused for the timed states.
 */
#include "game/flow/judge/game_win.h"


#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/result/point_page/result_point_page.h"
#include "game/result/versus/result_vs_screen.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/event/event_scene.h"
#include "game/stage/light/light_task.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr float kEventPlaces[8][3] = {
    {0.0f, 0.0f, 0.0f},   {180.0f, -2.6f, -70.0f}, {130.0f, 0.0f, 0.0f}, {-39.0f, 0.0f, -65.0f},
    {34.0f, 0.0f, 66.0f}, {0.0f, 0.0f, 0.0f},      {-45.0f, 0.0f, -167.0f}, {0.0f, 0.0f, -167.0f},
};

}  // namespace

TGameWin* TGameWin::Create(MlTask* parent, const int32_t record[JUDGE_WORDS]) {
    return new TGameWin(parent, record);
}

TGameWin::TGameWin(MlTask* parent, const int32_t record[JUDGE_WORDS]) : TGameJudge(parent, record) {
    SprHolderSetTarget(0);
}

// Undoes the GimMgrSetEnable(0) of StartEvent however the task ends, even when it is killed during
// the event.
TGameWin::~TGameWin() {
    GimMgrSetEnable(1);
    CFrameTimer::SetSpeedScale(1.0f);
}

void TGameWin::EventPlacement(int32_t stage, float out[16]) {
    if (stage < 0 || stage > 7) stage = 0;
    // Indices 0, 5, 10 and 15 are the diagonal, which makes an identity matrix; the place then
    // goes into 12 to 14. Stage 3 gives -39, 0, -65.
    for (int32_t i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    out[12] = kEventPlaces[stage][0];
    out[13] = kEventPlaces[stage][1];
    out[14] = kEventPlaces[stage][2];
    out[15] = 1.0f;
}

void TGameWin::ShowSymbols() {
    THudMgr::ShowWinSymbol(GameDataGetStatus(GAME_STATUS_WINS_0), 0);
    if (m_record[JUDGE_NO_WINNER] != 0) THudMgr::ShowWinSymbol(GameDataGetStatus(GAME_STATUS_WINS_1), 1);
}

void TGameWin::StartEvent() {
    const int32_t stage = m_record[JUDGE_STAGE];
    EventPlacement(stage, m_eventMatrix);
    SEventSetup setup{};
    // The setup is local to this call, but the matrix is a member and outlives it.
    setup.placement = m_eventMatrix;
    setup.flags = 0;
    const CZp* a = CCharaMgr::GetPlayerChara(0);
    const CZp* b = CCharaMgr::GetPlayerChara(1);
    // A missing character is passed on as area 0 and type -1.
    setup.actorA = a != nullptr ? a->GetAreaNo() : 0;
    setup.typeA = a != nullptr ? a->GetCharaType() : -1;
    setup.actorB = b != nullptr ? b->GetAreaNo() : 0;
    setup.typeB = b != nullptr ? b->GetCharaType() : -1;
    setup.stage = stage;  // the versus stage the event is placed for
    if (g_CtrlGenerate != nullptr) TLight::LoadStageSet(g_CtrlGenerate->light, stage, 0);
    m_event = TEventScene::PlayEvent00(this, stage, 0, &setup, 1);
    if (TCamera* camera = GetCameraTask(0)) camera->ApplyRequest();
    GimMgrSetEnable(0);
}

void TGameWin::AfterEvent() {
    // The bonus goes first: with both words set, no versus result is shown.
    if (m_record[JUDGE_BONUS] != 0) {
        m_resultPage = ResultCreatePage(this, GameDataGetSetting19(), GameDataGetStatus(GAME_STATUS_MISSION_POINTS), 1);
        // The page above was given the points from before this addition, so the two calls must
        // keep their order.
        GameDataAddMissionPoints(1);
        m_timer = kPointPageFrames;
        m_state = 7;
    } else if (m_record[JUDGE_VERSUS_RESULT] != 0) {
        const int32_t index = m_record[JUDGE_BATTLE_INDEX];
        // Outside a link battle index 2 gives m = 3 and a first info word of 4; in a link battle
        // it gives 2 and 3.
        const int32_t m = GameDataGetStatus(GAME_STATUS_LINK_BATTLE) == 0 ? index + 1 : index;
        int32_t game[GAME_RECORD_WORDS];
        TGameSequence::CopyRecordOut(game);
        const ResultVS::SInfo info{m + 1, GameDataGetMissionStage(game[6], m), 1, 1, 0, 180.0f, 600.0f};
        m_versusResult = ResultVS::Create(this, &info);
        m_state = 8;
    } else {
        SetDone();
    }
}

void TGameWin::Main() {
    switch (m_state) {
        case 0: {
            // Both cameras get their display switch cleared here; the lose task does this for
            // camera 0 only.
            const int32_t cameras[2] = {1, 0};
            FirstMark(cameras, 2);
            break;
        }
        case 1:
            RunMarks(1, "WIN TIMEOUT ERROR!!");
            break;
        case 2:
            if (!MarkDone()) break;
            if (m_record[JUDGE_MATCH_DECIDED] != 0) {
                StartMatchMark(kMatchMusic, JUDGE_MARK_MATCH_WON);
            } else {
                SetDone();
            }
            break;
        case 3:
            if (!(m_timer > 0.0f)) {
                KillMark();
                KillEvent();
                // The signal is raised one call before the event is created, because state 4 runs
                // on the next one.
                Signal();
                m_state = 4;
            }
            m_timer -= JudgeScaledStep();
            break;
        case 4:
            StartEvent();
            m_state = 5;
            break;
        case 5:
            // An event that could not be made counts as finished.
            if (JudgeStartPressed() || m_event == nullptr ||
                (m_event->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) {
                // Zero lets state 6 call AfterEvent on the next frame. An event cut short by START
                // is not killed at this point.
                m_timer = 0.0f;
                m_state = 6;
            }
            break;
        case 6:
            // When AfterEvent sets 120 frames, the line below still takes a step off, so with a
            // step of 1 state 7 starts from 119.
            if (!(m_timer > 0.0f)) AfterEvent();
            m_timer -= JudgeScaledStep();
            break;
        case 7:
            if (!(m_timer > 0.0f)) SetDone();
            m_timer -= JudgeScaledStep();
            break;
        case 8:
            // The event is kept until the versus result reports ready and is removed only then; a
            // null result ends the wait as well.
            if (m_versusResult == nullptr || (m_versusResult->GetStatusWord() & ML_TASK_STATUS_READY) != 0) {
                KillEvent();
                SetDone();
            }
            break;
        default:
            break;
    }
    if (IsDone()) m_state = 9;
}
