// The win task: the end-of-battle marks and the win symbols; when the match
// is decided for slot 0, the match-won mark with its music, the shared win
// event placed by stage, and then the mission-point page or the versus
// result of the next battle.
#pragma once

#include "game/flow/judge/game_judge.h"

class TGameWin : public TGameJudge {
public:
    static constexpr int32_t kMatchMusic = 28;
    static constexpr float kPointPageFrames = 120.0f;

    TGameWin(MlTask* parent, const int32_t record[JUDGE_WORDS]);
    // Gimmicks see-through again, game speed 1.0.
    ~TGameWin() override;
    // Null when allocation fails.
    static TGameWin* Create(MlTask* parent, const int32_t record[JUDGE_WORDS]);

    void Main() override;

    MlTask* GetResultPage() const { return m_resultPage; }
    MlTask* GetVersusResult() const { return m_versusResult; }
    // The win event's placement for a versus stage index (outside 0..7: 0).
    static void EventPlacement(int32_t stage, float out[16]);

protected:
    void ShowSymbols() override;

private:
    void StartEvent();
    void AfterEvent();

    MlTask* m_resultPage = nullptr;
    MlTask* m_versusResult = nullptr;
    float m_eventMatrix[16] = {};
};
