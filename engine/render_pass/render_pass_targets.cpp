// Render textures of the passes, the "Game" pass's double buffer and resize.
#include "engine/render_pass/render_pass_internal.h"
#include "framework/app/screen_mode.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_target/hy_fbo_frame_buffer.h"
#include "graphics/objects/screen/hy_screen.h"

// The window size is used unless it is wider than the virtual size; then the width is capped and
// the height scaled by the same ratio. A 1920x1080 window with a virtual width of 1280 gives 1080
// * 1280 / 1920 = 720, so 1280x720. Only the widths are compared.
void RenderPassGameSize(int32_t* width, int32_t* height) {
    int32_t w = 0, h = 0, vw = 0, vh = 0;
    ScreenModeGetSize(&w, &h);
    ScreenModeGetVirtualSize(&vw, &vh);
    if (w > vw && w > 0) {
        // The height must be worked out before w is overwritten, as the ratio needs the old width.
        h = int32_t(float(h) * float(vw) / float(w));
        w = vw;
    }
    *width = w;
    *height = h;
}

void RenderPassMgr_GetGameSize(int32_t* width, int32_t* height) {
    int32_t w = 0, h = 0;
    RenderPassGameSize(&w, &h);
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

// The first surface may be null, as for the shadow passes, which have only a depth surface. The
// caller owns the holder and gives it back through RenderPassDeleteHolder.
HyFBOFrameBuffer* RenderPassNewHolder(HyTexSurface* first, HyTexSurface* second) {
    HyFBOFrameBuffer* holder = new HyFBOFrameBuffer(first, 0, 0);
    if (second != nullptr) holder->SetAttachment(HY_FBO_DEPTH_SLOT, second);
    return holder;
}

void RenderPassDeleteHolder(HyFBOFrameBuffer** holder) {
    delete *holder;
    *holder = nullptr;
}

// Calling this again replaces the pass's earlier targets. The "Game" pass is accepted but left
// alone, since RenderPassMgr_Resize makes its textures. The result is 1 even when a texture could
// not be made, so success does not prove that the pass has targets.
int RenderPassMgr_CreateTargets(int32_t n, int32_t width, int32_t height, int32_t) {
    RenderPassManager* m = g_renderPassMgr;
    if (m == nullptr || n < 0 || n >= RENDER_PASS_COUNT) return 0;
    if (n == RENDER_PASS_GAME) return 1;
    RenderPass& p = m->passes[n];
    RenderPassDeleteHolder(&p.holder);
    RenderPassReleaseTexture(&p.texture);
    RenderPassReleaseTexture(&p.texture2);
    // Passes 0 and 3 get colour and depth, 1 and 2 a shadow texture in the depth place, and the
    // others colour alone.
    if (n == 0 || n == 3) {
        p.texture = RenderPassNewTexture(width, height, RENDER_TEX_COLOUR);
        p.texture2 = RenderPassNewTexture(width, height, RENDER_TEX_DEPTH);
    } else if (n == 1 || n == 2) {
        p.texture2 = RenderPassNewTexture(width, height, RENDER_TEX_SHADOW);
    } else {
        p.texture = RenderPassNewTexture(width, height, RENDER_TEX_COLOUR);
    }
    // Without any texture there is no holder either, and RenderOne then executes the pass
    // directly.
    if (p.texture != nullptr || p.texture2 != nullptr) p.holder = RenderPassNewHolder(p.texture, p.texture2);
    return 1;
}

// A number out of range still answers 1; only a missing manager gives 0. The "Game" pass keeps its
// textures because the manager's own fields hold them.
int RenderPassMgr_ReleaseTargets(int32_t n) {
    RenderPassManager* m = g_renderPassMgr;
    if (m == nullptr) return 0;
    if (n == RENDER_PASS_GAME || n < 0 || n >= RENDER_PASS_COUNT) return 1;
    RenderPass& p = m->passes[n];
    RenderPassDeleteHolder(&p.holder);
    RenderPassReleaseTexture(&p.texture);
    RenderPassReleaseTexture(&p.texture2);
    return 1;
}

// Rebuilds the "Game" buffers at the new size, together with the viewport and centre of its
// screen. The old contents are lost.
void RenderPassMgr_Resize() {
    RenderPassManager* m = g_renderPassMgr;
    if (m == nullptr) return;
    int32_t w = 0, h = 0;
    RenderPassGameSize(&w, &h);
    RenderPass& game = m->passes[RENDER_PASS_GAME];
    HyScreen* screen = game.context != nullptr ? game.context->GetScreen() : nullptr;
    if (screen != nullptr) {
        screen->SetViewport(0.0f, 0.0f, float(w), float(h));
        screen->SetCenter(float(w) / 2, float(h) / 2);
    }
    m->flipIndex = -1;
    RenderPassReleaseTexture(&m->gameDepth);
    for (int32_t i = 0; i < 2; ++i) {
        RenderPassReleaseTexture(&m->gameColour[i]);
        RenderPassDeleteHolder(&m->gameHolder[i]);
    }
    // These pointers only borrow what the manager's game fields own, so they are cleared and not
    // released a second time.
    game.texture = game.texture2 = nullptr;
    game.holder = nullptr;

    m->gameDepth = RenderPassNewTexture(w, h, RENDER_TEX_DEPTH);
    for (int32_t i = 0; i < 2; ++i) {
        m->gameColour[i] = RenderPassNewTexture(w, h, RENDER_TEX_COLOUR);
        // Both holders attach the same depth texture, so depth is not double-buffered.
        m->gameHolder[i] = RenderPassNewHolder(m->gameColour[i], m->gameDepth);
    }
    m->flipIndex = 0;
    game.texture = m->gameColour[0];
    game.texture2 = m->gameDepth;
    game.holder = m->gameHolder[0];
    // The fade is switched on at level 0, where DrawFade draws nothing. It becomes visible once
    // the level is raised.
    m->fadeOn = 1;
    m->fadeLevel = 0.0f;
    m->fadeColour = 0;
}
