/*
 * Runs the part of the end of a battle that the win and lose tasks share. FirstMark puts up a mark
 * and enters state 1; RunMarks waits there for the mark, the symbols and the loser's result and
 * enters state 2, where the derived task takes over. The steps work together through m_mark,
 * m_timer, m_elapsed and m_resultValue.
 */
#include "game/flow/judge/game_judge.h"

#include <algorithm>

#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_main/game_main.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/event/event_scene.h"
#include "sound/manager/sound_manager.h"

const float kJudgeMarkPlacement[4] = {0.0f, 0.0f, 5000.0f, 1.0f};

float JudgeScaledStep() { return CFrameTimer::GetScaledStep(); }

bool JudgeStartPressed() {
    const InputFrame* input = TGameMain::GetInputFrame(0);
    return input != nullptr && input->extra1Pressed != 0;
}

TGameJudge::TGameJudge(MlTask* parent, const int32_t record[JUDGE_WORDS]) : ApTask(parent) {
    std::copy(record, record + JUDGE_WORDS, m_record);
}

void TGameJudge::CreateMark(int32_t kind) {
    const TCSprInfo place{kJudgeMarkPlacement[0], kJudgeMarkPlacement[1], kJudgeMarkPlacement[2]};
    m_mark = new TCSprTarget(this, &place, &kind);
}

void TGameJudge::KillMark() {
    if (m_mark != nullptr) m_mark->Kill();
    m_mark = nullptr;
}

void TGameJudge::KillEvent() {
    if (m_event != nullptr) m_event->Kill();
    m_event = nullptr;
}

bool TGameJudge::MarkDone() const {
    return m_mark == nullptr || (m_mark->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
}

void TGameJudge::StartMatchMark(int32_t music, int32_t kind) {
    SoundBgmPlay(music);
    // CreateMark overwrites m_mark, so the old mark has to be killed while the pointer still leads
    // to it.
    KillMark();
    CreateMark(kind);
    m_timer = kMatchMarkFrames;
    m_state = 3;
}

void TGameJudge::FirstMark(const int32_t* cameraSlots, int32_t cameraCount) {
    // A time-out comes first even when there is no winner either; RunMarks shows the no-winner
    // mark afterwards.
    if (m_record[JUDGE_TIME_OUT] != 0) {
        CreateMark(JUDGE_MARK_TIME_OUT);
    } else if (m_record[JUDGE_NO_WINNER] != 0) {
        CreateMark(JUDGE_MARK_NO_WINNER);
    } else {
        CreateMark(JUDGE_MARK_END);
        if (TCamera* camera = GetCameraTask(0)) camera->SetFlags(0xFFFFFFFFu, 0x8u);
    }
    m_timer = 0.0f;
    m_state = 1;
    for (int32_t slot : {1, 0}) {
        if (CZp* chara = CCharaMgr::GetPlayerChara(slot)) chara->SetDisp(1);
    }
    for (int32_t i = 0; i < cameraCount; ++i) {
        if (TCamera* camera = GetCameraTask(cameraSlots[i])) camera->SetDisplayEnable(0);
    }
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
}

void TGameJudge::RunMarks(int32_t loserSlot, const char* timeoutLine) {
    const bool timeOutNoWinner = m_record[JUDGE_TIME_OUT] != 0 && m_record[JUDGE_NO_WINNER] != 0;
    // A value of 2 or 3 is kept once seen, whatever the character reports later.
    if (m_resultValue != 2 && m_resultValue != 3) {
        if (const CZp* loser = CCharaMgr::GetPlayerChara(loserSlot)) m_resultValue = loser->GetResultValue();
    }
    if (m_mark != nullptr && (m_mark->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) {
        KillMark();
        ShowSymbols();
        m_counting = 1;
        m_elapsed = 0.0f;
        // No result from the character is waited for here, so the 90 frames alone decide.
        if (timeOutNoWinner) m_resultValue = 2;
    }
    // Only the result is forced. State 2 still needs m_elapsed at 90, so a mark that finishes late
    // can hold state 1 beyond 600 frames.
    if (m_timer >= kResultTimeout) {
        m_timer = 0.0f;
        m_resultValue = 2;
        PlDebugPrintf("%s", timeoutLine);
    }
    m_timer += JudgeScaledStep();
    if (m_elapsed >= kSymbolFrames && (m_resultValue == 2 || m_resultValue == 3)) {
        // The second mark is what MarkDone waits for in state 2. On the other routes m_mark is
        // already null by now and MarkDone answers true at once.
        if (timeOutNoWinner) {
            KillMark();
            CreateMark(JUDGE_MARK_NO_WINNER);
        }
        m_state = 2;
    }
    if (m_counting == 1) m_elapsed += JudgeScaledStep();
}
