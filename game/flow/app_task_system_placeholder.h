// Placeholder for the game flow's task systems until the game flow lands:
// the game's task-system class and its two global systems, which do not
// exist until the game flow makes them (tests may put their own in place).
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CAppTaskSystem : public MlTaskSystem {
public:
    // Kills every top-level task and deletes what is killed.
    ~CAppTaskSystem() override;
};

// Application task system 0 or 1; null while it does not exist.
CAppTaskSystem* AppGetTaskSystem(int32_t n);
// Tests: stands system into place n (null takes it away).
void AppSetPlaceholderTaskSystem(int32_t n, CAppTaskSystem* system);
