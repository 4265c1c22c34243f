// The render passes: seventeen numbered passes, each with a draw context and
// optionally render textures with a frame-buffer holder, rendered once per
// frame in index order. The "Game" pass (4) flips between two colour
// textures; the post-effect output pass is composited onto the screen and the
// fade colour is laid over the frame after the sprite pass (13).
//
// Free functions over the single manager. Main thread only.
#pragma once

#include <cstdint>

class HyDrawContext;
class HyTexSurface;
class HyPbufferContext;
class LckView;

constexpr int32_t RENDER_PASS_COUNT = 17;
constexpr int32_t RENDER_PASS_GAME = 4;
constexpr int32_t RENDER_PASS_SPRITE = 13;

// Creates the manager once; a second call does nothing.
void RenderPassMgr_Create();
// Releases everything and deletes the manager.
void RenderPassMgr_Destroy();
// Makes the pass's draw context current (null and no change outside 0..16 or
// without a context).
HyDrawContext* RenderPassMgr_SetCurrent(int32_t n);
// n < 0: the current draw context; n > 16 or no manager: null.
HyDrawContext* RenderPassMgr_Get(int32_t n);
int32_t RenderPassMgr_GetCurrentIndex();
LckView* RenderPassMgr_GetView(int32_t n);
// The pass has a draw context with a camera and a screen.
bool RenderPassMgr_IsReady(int32_t n);
// n < 0: every pass in index order; n > 16: nothing.
void RenderPassMgr_Render(int32_t n);
// Frame-cost measurement: called before (phase 0) and after (phase 1) each
// pass renders; null for none.
void RenderPassMgr_SetPassObserver(void (*observer)(int32_t pass, int32_t phase));
// For a frame loop that swaps: while on, RenderPassMgr_Render(-1) leaves out
// a frame whose passes would draw exactly what the last two drawn frames drew
// (the same primitive lists, records, views and screens, fade, screen size,
// clear colour, texture contents and built shader variants; frames with other
// packets, with passes drawing into textures or after the window was exposed
// are always drawn), and RenderPassMgr_TakeFrameRepeat then answers 1: the
// loop does not swap, the window keeps the picture. Off by default.
void RenderPassMgr_SetRepeatSkip(int32_t on);
// 1 when this frame's passes were left out as a repeat; clears the mark.
int32_t RenderPassMgr_TakeFrameRepeat();
void RenderPassMgr_SyncView(int32_t n);
// Render textures and holder for a pass (pass 4: nothing); 1.
int RenderPassMgr_CreateTargets(int32_t n, int32_t width, int32_t height, int32_t unused);
// No manager: 0; pass 4: nothing, 1; else releases holder and textures, 1.
int RenderPassMgr_ReleaseTargets(int32_t n);
HyTexSurface* RenderPassMgr_GetTexture(int32_t n);
HyTexSurface* RenderPassMgr_GetTexture2(int32_t n);
// The "Game" colour texture of the current flip index / of the other one.
HyTexSurface* RenderPassMgr_GetGameTexture();
HyTexSurface* RenderPassMgr_GetPrevGameTexture();
int RenderPassMgr_SetCompositeColor(uint32_t rgba);
// Rebuilds the "Game" pass buffers for the current screen mode.
void RenderPassMgr_Resize();
void RenderPassMgr_RequestCopy();
HyTexSurface* RenderPassMgr_GetCopyTexture(int32_t n);
void RenderPassMgr_SetFadeOn();
void RenderPassMgr_SetFadeOff();
void RenderPassMgr_SetFadeLevel(float level);
void RenderPassMgr_SetFadeColor(uint32_t rgba);
HyPbufferContext* RenderPassMgr_GetPbuffer();
// Composites pass n's first render texture over the window.
void RenderPassMgr_Composite(int32_t n);
// The "Game" pass's flip index (-1 before the first flip) and size.
int32_t RenderPassMgr_GetFlipIndex();
void RenderPassMgr_GetGameSize(int32_t* width, int32_t* height);

// Applies light set and fog set `set` to the pass through the applier the
// game-play set-up task registers while it exists; nothing without one.
void LightEnv_ApplyToPass(int32_t pass, int32_t set, float x, float y, float z);
using LightEnvApplier = void (*)(int32_t pass, int32_t set, float x, float y, float z);
void LightEnv_SetApplier(LightEnvApplier applier);

// The three mesh-draw hooks: the standard mesh step, then the colour write
// mask RGB only / alpha only / all four.
int32_t RenderPassMgr_MeshHookRGB(struct QvMeshDrawState* state);
int32_t RenderPassMgr_MeshHookAlpha(struct QvMeshDrawState* state);
int32_t RenderPassMgr_MeshHookAll(struct QvMeshDrawState* state);

// Operations the game does not call.
// Pass 4 with a nonzero flag also releases the "Game" buffers (flip index
// -1); other passes as RenderPassMgr_ReleaseTargets.
int RenderPassMgr_ReleaseTargetsEx(int32_t n, int32_t flag);
// Copies the frame buffer's rectangle of copy target n's size into its
// texture.
void RenderPassMgr_CopyFrameBuffer(int32_t n);
// A new colour texture for copy target n; its release (-1: both).
void RenderPassMgr_CreateCopyTarget(int32_t n, int32_t width, int32_t height);
void RenderPassMgr_ReleaseCopyTarget(int32_t n);
// Composites the "Game" pass's current colour texture.
void RenderPassMgr_CompositeGame();
// Moves the "UIEnv" screen's left and right edges by dx, top and bottom by dy.
void RenderPassMgr_ShiftUIEnv(float dx, float dy);
// Saves four of the six depth bytes of the context's current attribute
// record (as booleans) and zeroes all six; the restore writes them back.
void RenderPassMgr_SaveDepthBytes(HyDrawContext* context, uint8_t saved[4]);
void RenderPassMgr_RestoreDepthBytes(HyDrawContext* context, const uint8_t saved[4]);
