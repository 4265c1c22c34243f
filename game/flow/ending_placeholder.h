// Placeholder for the epilogue and the staff roll until they land: each
// finishes 60 frames after it starts.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TEpilogue : public ApTask {
public:
    static TEpilogue* Create(MlTask* parent);
    using ApTask::ApTask;
    void Main() override;

private:
    int32_t m_frames = 0;
};

namespace Staff {

class TRoot : public ApTask {
public:
    static TRoot* Create(MlTask* parent);
    using ApTask::ApTask;
    void Main() override;

private:
    int32_t m_frames = 0;
};

}  // namespace Staff
