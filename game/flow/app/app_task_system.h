// The game's two task systems: system 0 holds the root task, system 1 is run
// after it in every pass. The character manager keeps a third of the class.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CAppTaskSystem : public MlTaskSystem {
public:
    // Kills every top-level task and deletes what is killed.
    ~CAppTaskSystem() override;
};

// Both systems, then the root in system 0; 0 (neither system) when one
// cannot be allocated.
int32_t AppCreateTaskSystems();
// System 0, then system 1, each with every task; 1.
int32_t AppDestroyTaskSystems();
// System 0 or 1; null while it does not exist.
CAppTaskSystem* AppGetTaskSystem(int32_t n);
// Tests: puts a system in place n (null takes it away).
void AppSetTaskSystem(int32_t n, CAppTaskSystem* system);
// Runs the passes of the mask (1 Prepare, 2 Main, 4 Draw, 8 Finish, 16
// delete) in bit order on system 0, then the same on system 1; 1.
int AppRunTaskPasses(uint32_t mask);
