// Sets the power-on build's step budget for a scope (0: the exact 18 keys a
// step whatever the time) and restores the default afterwards.
#pragma once

#include <cstdint>

#include "engine/shader_startup/std_shader_build.h"

class StepBudgetScope {
public:
    explicit StepBudgetScope(int64_t usec) { StdShader_SetStepBudget(usec); }
    ~StepBudgetScope() { StdShader_SetStepBudget(kStdShaderStepBudgetUsec); }
    StepBudgetScope(const StepBudgetScope&) = delete;
    StepBudgetScope& operator=(const StepBudgetScope&) = delete;
};
