// The game-over screen: once the screen fade has finished, the game-over
// mark for 240 frames or until START; then the end of the play is booked.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TCSprTarget;

class TGameOver : public ApTask {
public:
    static constexpr float kShowFrames = 240.0f;

    explicit TGameOver(MlTask* parent) : ApTask(parent) {}
    // The second argument is always 0. Null when allocation fails.
    static TGameOver* Create(MlTask* parent, int32_t kind);

    void Main() override;

    int32_t GetState() const { return m_state; }
    TCSprTarget* GetMark() const { return m_mark; }
    float GetTimer() const { return m_timer; }

private:
    float m_timer = 0.0f;
    TCSprTarget* m_mark = nullptr;
    int32_t m_state = 0;
    int32_t m_nextState = 0;
};
