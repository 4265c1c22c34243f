// The render-pass manager's record, shared by its source files.
#pragma once

#include <cstdint>

#include "engine/render_pass/render_pass_mgr.h"

class HyDrawContext;
class HyFBOFrameBuffer;
class HyScreen;
class HyTexSurface;

struct RenderPass {
    HyDrawContext* context = nullptr;
    HyTexSurface* texture = nullptr;
    HyTexSurface* texture2 = nullptr;
    HyFBOFrameBuffer* holder = nullptr;
};

struct RenderCopyTarget {
    uint32_t width = 0;
    uint32_t height = 0;
    HyTexSurface* texture = nullptr;
};

struct RenderFadeVertex {
    float x, y;
    uint32_t colour;
};

struct RenderPassManager {
    int32_t flipIndex = -1;
    HyTexSurface* gameColour[2] = {nullptr, nullptr};
    HyTexSurface* gameDepth = nullptr;
    HyFBOFrameBuffer* gameHolder[2] = {nullptr, nullptr};
    int32_t currentIndex = RENDER_PASS_GAME;
    int32_t copyRequest = 0;
    RenderPass passes[RENDER_PASS_COUNT];
    HyScreen* screen = nullptr;
    uint32_t compositeColour = 0xFFFFFFFFu;
    int32_t fadeOn = 0;
    float fadeLevel = 0.0f;
    uint32_t fadeColour = 0;
    RenderFadeVertex fadeQuad[4];
    RenderCopyTarget copyTargets[2];
};

extern RenderPassManager* g_renderPassMgr;
extern HyPbufferContext* g_renderPassPbuffer;

// True when this frame repeats the last drawn ones and is to be left out
// (RenderPassMgr_SetRepeatSkip).
bool RenderPassRepeatsLastFrame(const RenderPassManager* m);

// Render-texture kinds (format codes of render surfaces).
constexpr uint32_t RENDER_TEX_COLOUR = 0xF5000000u;
constexpr uint32_t RENDER_TEX_DEPTH = 0xF7000000u;
constexpr uint32_t RENDER_TEX_SHADOW = 0xF8000000u;

// A render surface of the size and kind; null when it cannot be made.
HyTexSurface* RenderPassNewTexture(int32_t width, int32_t height, uint32_t kind);
// Releases the surface through its resource release and clears the pointer.
void RenderPassReleaseTexture(HyTexSurface** texture);
// A holder on the two textures (colour slot 0, the second in the depth slot).
HyFBOFrameBuffer* RenderPassNewHolder(HyTexSurface* first, HyTexSurface* second);
void RenderPassDeleteHolder(HyFBOFrameBuffer** holder);
// The "Game" size for the current screen mode: the window size, scaled to the
// virtual layout width when wider.
void RenderPassGameSize(int32_t* width, int32_t* height);
