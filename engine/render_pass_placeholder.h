// Stands in for the engine's render passes until they are built: 17 passes,
// each with a draw context that draws on its own screen, and the size of the
// render targets a pass was given. Nothing is rendered.
#pragma once

#include <cstdint>

class HyDrawContext;

constexpr int32_t RENDER_PASS_COUNT = 17;

// Creates the manager once; a second call does nothing.
void RenderPassMgr_Create();
// Deletes the manager (and its contexts and screens).
void RenderPassMgr_Destroy();
// n < 0: the current draw context (none in this stand-in); n > 16 or no
// manager: null; else the pass's draw context.
HyDrawContext* RenderPassMgr_Get(int32_t n);
// Records the pass's target size; 1 (0 without a manager or outside 0..16).
int RenderPassMgr_CreateTargets(int32_t n, int32_t width, int32_t height, int32_t unused);
// No manager: 0; pass 4: nothing, 1; else forgets the targets, 1.
int RenderPassMgr_ReleaseTargets(int32_t n);
// The recorded target size; false when the pass has none.
bool RenderPassMgr_PlaceholderTargets(int32_t n, int32_t* width, int32_t* height);
