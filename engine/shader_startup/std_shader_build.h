// The power-on build of the standard shader's variants: the variant table's
// keys are queued 18 per step and built at once; when the last step is
// done every built variant draws one off-screen triangle, so none is used
// for the first time during play.
#pragma once

#include <cstdint>

struct StdShaderProgress {
    int32_t done;
    float fraction;  // built count / 372
};

// Builds the queued variants, then restarts the count at 0 with step 18.
int32_t StdShader_StartBuild();
// One step; answers whether all variants are built.
int32_t StdShader_BuildStep();
int32_t StdShader_IsBuilt();
int32_t StdShader_GetBuiltCount();
void StdShader_GetProgress(StdShaderProgress* progress);
// The progress screen: title, ten marks and, while building, a blinking mark.
void StdShader_DrawProgress();

// Builds the next pending variant (the game's job hook, once a frame).
int32_t StdShader_BuildNext();
