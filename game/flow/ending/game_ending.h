// The end of a finished game: the epilogue (story only), the staff roll and
// the name entry, one after the other. GAME_TRACE_FLOW=1 prints "flow:
// ending N" at each state (1 epilogue, 2 staff roll, 3 name entry).
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TGameEnding : public ApTask {
public:
    // Null when allocation fails.
    static TGameEnding* Create(MlTask* parent);
    using ApTask::ApTask;
    void Main() override;

    int32_t GetState() const { return m_state; }
    MlTask* GetCurrent() const;

private:
    void RunState();

    int32_t m_state = 0;
    MlTask* m_epilogue = nullptr;
    MlTask* m_staffRoll = nullptr;
    MlTask* m_nameEntry = nullptr;
};
