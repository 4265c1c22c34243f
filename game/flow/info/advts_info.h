// The information pages that open every attract cycle: page A with the
// board identifiers written over it for four seconds; on the first cycle
// after power-on a white flash leads to page B for four seconds more.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprList;
class TAdvtsBoardId;

class TAdvtsInfo : public ApTask {
public:
    static constexpr float kFadeFrames = 30.0f;
    static constexpr float kPageFrames = 240.0f;

    explicit TAdvtsInfo(MlTask* parent);
    ~TAdvtsInfo() override;
    TAdvtsInfo(const TAdvtsInfo&) = delete;
    TAdvtsInfo& operator=(const TAdvtsInfo&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    TAdvtsBoardId* GetBoardId() const { return m_boardId; }

private:
    // When the timer has reached the frames: timer 0 and true; else it advances.
    bool After(float frames);
    void MarkFinished();

    int32_t m_state = 0;
    float m_timer = 0.0f;
    CSprList* m_pageA = nullptr;
    CSprList* m_pageB = nullptr;
    TAdvtsBoardId* m_boardId = nullptr;
};

// 1 until page B has been shown once in this run.
int32_t AdvtsInfoIsFirstCycle();
void AdvtsInfoSetFirstCycle(int32_t first);
