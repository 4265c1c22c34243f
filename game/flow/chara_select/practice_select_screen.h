// The practice offer after the character select in story play: the left
// half plays the practice game first, the right half goes straight on;
// 10 seconds, a time-out choosing practice.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprAnimList;

class TGamePracticeSelectScreen : public ApTask {
public:
    TGamePracticeSelectScreen(MlTask* parent, CSprAnimList* list);
    ~TGamePracticeSelectScreen() override;
    void Main() override;
    void Draw() override;
    void Finish() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetCursor() const { return m_cursor; }

private:
    int32_t m_step = 0;
    CSprAnimList* m_list = nullptr;
    int32_t m_cursor = 0;
    float m_wait = 0.0f;
    MlTask* m_timer = nullptr;
};
