// One frame of a task system as the game's frame runs it: the four passes,
// then the delete pass.
#pragma once

#include "framework/task/task.h"

inline void TaskSystemFrame(MlTaskSystem& system) {
    system.RunPrepare();
    system.RunMain();
    system.RunDraw();
    system.RunFinish();
    system.DeleteKilled();
}
