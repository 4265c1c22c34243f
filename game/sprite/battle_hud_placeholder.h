// Stands in for the play-time overlay until it is built: shown or hidden,
// and the time in hundredths of the game timer's total at construction.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TBattleHud : public ApTask {
public:
    explicit TBattleHud(MlTask* parent);
    // Null when allocation fails.
    static TBattleHud* Create(MlTask* parent);
    void Show() { m_shown = 1; }
    void Hide() { m_shown = 0; }
    int32_t IsShown() const { return m_shown; }
    int32_t GetTime() const { return m_time; }

private:
    int32_t m_shown = 0;
    int32_t m_time = 0;
};
