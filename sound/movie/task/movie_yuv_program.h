// The "YUVCompose" GLSL program of the movie task: loaded once per process
// from "shader+YUVCompose.vert" and ".frag" and kept, and the parameter
// block that its lists carry.
#pragma once

#include <cstdint>

#include "graphics/objects/prim_list/hy_prim_list.h"

// The cached program, loaded on the first call (and again after a failed
// load, which prints one warning); 0 when it cannot be built.
uint32_t MovieYuvProgram();
// The block for the program: "YTexture" on unit 0, "CrTexture" and
// "CbTexture" on units 4 and 5, no float uniforms.
void MovieYuvFillParams(HyPrimParams* params);
// Deletes the cached program and forgets it.
void MovieYuvReleaseProgram();
