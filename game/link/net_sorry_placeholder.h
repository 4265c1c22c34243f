// Placeholder for the link's sorry screen until it lands: keeps its kind and
// finishes 60 frames after it starts.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CNetSorryTask : public ApTask {
public:
    // Null when allocation fails. Kinds 1 to 3.
    static CNetSorryTask* Create(MlTask* parent, int32_t kind);
    CNetSorryTask(MlTask* parent, int32_t kind);
    void Main() override;
    int32_t GetKind() const { return m_kind; }

private:
    int32_t m_kind = 0;
    int32_t m_frames = 0;
};
