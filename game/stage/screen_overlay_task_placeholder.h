// Placeholder for the screen overlay task until the screen sub-tasks land: a
// task that does nothing.
#pragma once

#include "framework/task/task.h"

class TScreenOverlayTask : public ApTask {
public:
    // Null when allocation fails.
    static TScreenOverlayTask* Create(MlTask* parent);
    using ApTask::ApTask;
};
