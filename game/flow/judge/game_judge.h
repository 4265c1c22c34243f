// The judge base of the win and lose tasks: the mark on screen, the shared
// win event, the count of frames after the win symbols and the losing
// character's result value. The two tasks share the marks-and-symbols state
// (state 1) and report to the game main through status bits 0x4 and the
// finished bit.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/flow/judge/judge_records.h"

class TCSprTarget;
class TEventScene;

class TGameJudge : public ApTask {
public:
    // Frames after the symbols before the end-of-battle state may end.
    static constexpr float kSymbolFrames = 90.0f;
    // Frames in state 1 before the result value is forced.
    static constexpr float kResultTimeout = 600.0f;
    static constexpr float kMatchMarkFrames = 120.0f;

    TGameJudge(MlTask* parent, const int32_t record[JUDGE_WORDS]);

    const int32_t* GetRecord() const { return m_record; }
    TCSprTarget* GetMark() const { return m_mark; }
    TEventScene* GetEvent() const { return m_event; }
    int32_t GetCounting() const { return m_counting; }
    float GetElapsed() const { return m_elapsed; }
    int32_t GetResultValue() const { return m_resultValue; }
    int32_t GetState() const { return m_state; }
    float GetTimer() const { return m_timer; }

protected:
    // A mark of the kind under this task at the mark placement (the old one
    // is not touched).
    void CreateMark(int32_t kind);
    void KillMark();
    void KillEvent();
    // The mark is absent or has finished.
    bool MarkDone() const;
    // State 0: the first mark (time-out, no winner, or the end-of-battle mark
    // with camera 0's flag 0x8), both characters shown, the character-hiding
    // switch of the cameras given cleared, the ready bit; state 1.
    void FirstMark(const int32_t* cameraSlots, int32_t cameraCount);
    // State 1: waits for the mark, shows the symbols, waits 90 frames and
    // the loser's result value 2 or 3 (forced after 600 frames); state 2.
    void RunMarks(int32_t loserSlot, const char* timeoutLine);
    // State 2's match mark: the music, the mark of the kind instead of the
    // old one, 120 frames; state 3.
    void StartMatchMark(int32_t music, int32_t kind);
    // The task's own symbols; then counting starts.
    virtual void ShowSymbols() = 0;
    bool IsDone() const { return (GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }
    void SetDone() { SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED); }
    void Signal() { SetStatusWord(GetStatusWord() | 0x4u); }

    TEventScene* m_event = nullptr;
    TCSprTarget* m_mark = nullptr;
    int32_t m_counting = 0;
    float m_elapsed = 0.0f;
    int32_t m_resultValue = 0;
    int32_t m_record[JUDGE_WORDS] = {};
    float m_timer = 0.0f;
    int32_t m_state = 0;
};

// The frame step times the game speed scale.
float JudgeScaledStep();
// Slot 0's start button pressed in this frame (the game main's snapshot).
bool JudgeStartPressed();
