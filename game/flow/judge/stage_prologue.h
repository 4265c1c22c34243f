// The stage result task of a story stage: the time-out mark, the practice
// banner, the stage text with the stage page, the mission-point change, the
// stage event, the mission information page and, before the first mission,
// the prologue. The record it shows is carried in the game record (word 23
// set) until the result has been shown, so a later game main can show it
// again.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/flow/judge/judge_records.h"

class TCSprTarget;
class TCSprMissionString;
class TEventScene;
class TPracticeBanner;
namespace Prologue {
class TRoot;
}
namespace Result {
class TStageTally;
}

class TStagePrologue : public ApTask {
public:
    static constexpr float kTextFrames = 180.0f;
    static constexpr float kPointFrames = 120.0f;

    TStagePrologue(MlTask* parent, const int32_t record[STAGE_RESULT_WORDS]);
    ~TStagePrologue() override;
    // Null when allocation fails.
    static TStagePrologue* Create(MlTask* parent, const int32_t record[STAGE_RESULT_WORDS]);

    void Main() override;

    const int32_t* GetRecord() const { return m_record; }
    int32_t GetState() const { return m_state; }
    float GetTimer() const { return m_timer; }
    int32_t IsResultPending() const { return m_resultPending; }
    TCSprTarget* GetTimeOutMark() const { return m_timeOutMark; }
    TCSprMissionString* GetStageText() const { return m_stageText; }
    MlTask* GetPointsPage() const { return m_pointsPage; }
    MlTask* GetStagePage() const { return m_stagePage; }
    Result::TStageTally* GetMissionInfo() const { return m_missionInfo; }
    MlTask* GetRemainPage() const { return m_remainPage; }
    TEventScene* GetEvent() const { return m_event; }
    Prologue::TRoot* GetPrologue() const { return m_prologue; }
    TPracticeBanner* GetBanner() const { return m_banner; }

private:
    void ShowStageText();
    void ShowPoints();
    void AfterPages();
    void StartEvent();
    void AfterEvent();
    void Signal() { SetStatusWord(GetStatusWord() | 0x4u); }
    bool Signalled() const { return (GetStatusWord() & 0x4u) != 0; }
    template <class T>
    static void KillField(T** task) {
        if (*task != nullptr) (*task)->Kill();
        *task = nullptr;
    }

    [[maybe_unused]] MlTask* m_gameMain;
    float m_timer = 0.0f;
    int32_t m_state = 0;
    int32_t m_record[STAGE_RESULT_WORDS] = {};
    TCSprTarget* m_timeOutMark = nullptr;
    TCSprMissionString* m_stageText = nullptr;
    MlTask* m_pointsPage = nullptr;
    MlTask* m_stagePage = nullptr;
    Result::TStageTally* m_missionInfo = nullptr;
    MlTask* m_remainPage = nullptr;
    TEventScene* m_event = nullptr;
    Prologue::TRoot* m_prologue = nullptr;
    TPracticeBanner* m_banner = nullptr;
    int32_t m_resultPending = 1;
};
