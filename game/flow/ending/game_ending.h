// The end of a finished game: the epilogue (story only), the staff roll and
// the name entry, one after the other.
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
    int32_t m_state = 0;
    MlTask* m_epilogue = nullptr;
    MlTask* m_staffRoll = nullptr;
    MlTask* m_nameEntry = nullptr;
};
