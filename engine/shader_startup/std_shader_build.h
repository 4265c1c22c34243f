// The power-on build of the standard shader's variants: the variant table's
// keys are queued 18 per step and built; when all are built every built
// variant draws one off-screen triangle, so none is used for the first time
// during play.
//
// A step also stops once it has taken its time budget (a third of a frame),
// before its 18 keys or between two warm-up triangles, and the next step goes
// on from there: a software OpenGL driver takes far longer than a frame to
// build a variant's code, and the frame loop must stay live meanwhile. With
// the budget 0 every step builds its 18 keys and the last one warms up every
// variant, whatever the time.
#pragma once

#include <cstdint>

struct StdShaderProgress {
    int32_t done;
    float fraction;  // built count / 372
};

// A third of the 16.683 ms frame.
inline constexpr int64_t kStdShaderStepBudgetUsec = 16683 / 3;

// Microseconds of the program's clock a step may take; 0: no limit. Kept
// across restarts of the build.
void StdShader_SetStepBudget(int64_t usec);
int64_t StdShader_GetStepBudget();

// Builds the queued variants, then restarts the count at 0 with step 18.
int32_t StdShader_StartBuild();
// One step; answers whether all variants are built and warmed up.
int32_t StdShader_BuildStep();
// All variants built and warmed up.
int32_t StdShader_IsBuilt();
int32_t StdShader_GetBuiltCount();
// Variants of the generator's list warmed up so far.
int32_t StdShader_GetWarmedCount();
void StdShader_GetProgress(StdShaderProgress* progress);
// The progress screen: title, ten marks and, while building, a blinking mark.
void StdShader_DrawProgress();

// Builds the next pending variant (the game's job hook, once a frame).
int32_t StdShader_BuildNext();
