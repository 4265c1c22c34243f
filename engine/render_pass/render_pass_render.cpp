// Rendering the passes: the "Game" pass flip, execution into holders, the
// shared pbuffer or the screen, the composite of the output pass and the fade
// quad after the sprite pass.
#include <GL/gl.h>

#include "engine/post_effect/post_effect.h"
#include "engine/render_pass/render_pass_internal.h"
#include "framework/app/screen_mode.h"
#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_target/hy_main_context.h"
#include "graphics/objects/render_target/hy_render_target.h"
#include "graphics/objects/render_target/hy_target_texture.h"

namespace {

struct CompositeVertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

// The level becomes the low byte of each vertex colour, while the upper 24 bits come from
// fadeColour. A level of 0.5 gives 127.5, cut to 127. Levels below 1/255 come out as 0 and end the
// call before any draw state is touched.
void DrawFade(RenderPassManager* m) {
    const uint32_t alpha = uint32_t(m->fadeLevel * 255.0f) & 0xFF;
    // A clear fade blends nothing in: no full-screen quad.
    if (alpha == 0) return;
    for (RenderFadeVertex& v : m->fadeQuad) v.colour = (m->fadeColour & 0xFFFFFF00u) | alpha;
    qvDrawSetTexture(nullptr, -1);
    qvDrawSetBlendMode(1);
    qvDrawSetState2D(1, 1);
    qvDrawPrimitives(1, m->fadeQuad, 4, -1.0f);
    qvDrawEnd2D();
}

// The colour buffers alternate while both share one depth texture. The holder has to change along
// with the texture because each one was built around its own colour buffer. After a resize the
// index is 0, so the first flip selects buffer 1.
void FlipGamePass(RenderPassManager* m) {
    RenderPass& p = m->passes[RENDER_PASS_GAME];
    m->flipIndex = (m->flipIndex + 1) % 2;
    p.texture = m->gameColour[m->flipIndex];
    p.texture2 = m->gameDepth;
    p.holder = m->gameHolder[m->flipIndex];
}

// A pass with a texture goes to its holder, or to the shared pbuffer if it has none; a pass
// without one executes directly. The flip comes before the readiness test, so the "Game" buffers
// alternate even in frames where that pass has nothing to execute.
void RenderOne(int32_t n) {
    RenderPassManager* m = g_renderPassMgr;
    RenderPass& p = m->passes[n];
    if (n == RENDER_PASS_GAME) FlipGamePass(m);
    if (RenderPassMgr_IsReady(n)) {
        if (p.texture != nullptr || p.texture2 != nullptr) {
            // The clear colour is GL state and stays set after pass 0, so later clears use it too
            // until something changes it.
            if (n == 0) glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            if (p.holder != nullptr) {
                p.context->ExecuteToFBO(p.holder, 1, 1, nullptr, nullptr);
            } else {
                p.context->ExecuteToPbuffer(p.texture, p.texture2, 1, g_renderPassPbuffer);
            }
        } else {
            p.context->Execute(1);
            // The request is served once and then cleared. It stays pending while the sprite pass
            // is not ready or draws into a texture.
            if (n == RENDER_PASS_SPRITE && m->copyRequest != 0) {
                HyCopyToTexture(m->copyTargets[1].texture);  // its whole size
                m->copyRequest = 0;
            }
        }
    }
    // This stands outside the readiness test, and follows the execution because it reads the
    // texture the pass has just filled. Passes with higher numbers that go to the screen then draw
    // over the composited picture.
    if (n == PostEffect_ComputeOutputPass()) RenderPassMgr_Composite(n);
    // The fade is drawn even when the sprite pass itself had nothing to execute. The main context
    // is restored first, since the pass may have left another target current.
    if (n == RENDER_PASS_SPRITE && m->fadeOn != 0) {
        HyRestoreMainContext();
        DrawFade(m);
    }
}

void (*g_renderPassObserver)(int32_t pass, int32_t phase) = nullptr;

// The observer gets phase 0 before and phase 1 after the pass, also for a pass that turns out not
// to be ready. A frame left out as a repeat produces no calls.
void RenderObserved(int32_t n) {
    if (g_renderPassObserver != nullptr) g_renderPassObserver(n, 0);
    RenderOne(n);
    if (g_renderPassObserver != nullptr) g_renderPassObserver(n, 1);
}

}  // namespace

// A negative n renders a whole frame in ascending pass order. When the frame repeats the last one,
// only the buffer flip is done, which keeps the index alternating as a drawn frame would. A single
// pass is rendered without the repeat test, and numbers past the end are ignored.
void RenderPassMgr_Render(int32_t n) {
    if (g_renderPassMgr == nullptr) return;
    if (n < 0) {
        if (RenderPassRepeatsLastFrame(g_renderPassMgr)) {
            FlipGamePass(g_renderPassMgr);
            return;
        }
        for (int32_t i = 0; i < RENDER_PASS_COUNT; ++i) RenderObserved(i);
        return;
    }
    if (n < RENDER_PASS_COUNT) RenderObserved(n);
}

void RenderPassMgr_SetPassObserver(void (*observer)(int32_t pass, int32_t phase)) {
    g_renderPassObserver = observer;
}

// The main context is restored before any check, so the caller ends up on it even when nothing is
// composited. An empty context, a pass without a colour texture name or a window without area
// leaves the rest of the state untouched.
void RenderPassMgr_Composite(int32_t n) {
    RenderPassManager* m = g_renderPassMgr;
    HyRestoreMainContext();
    if (m == nullptr || n < 0 || n >= RENDER_PASS_COUNT) return;
    RenderPass& p = m->passes[n];
    if (p.context == nullptr || p.context->PacketCount() == 0) return;
    const uint32_t name = HyTargetTextureName(p.texture);
    if (name == 0) return;

    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    if (w <= 0 || h <= 0) return;
    QvMatrix projection;
    qvMtxPerspective(&projection, 8192, float(w / h), 1.0f, 10000.0f);
    qvViewSetProjection(&projection, 0);
    QvView* view = qvViewCurrent();
    view->screenWidth = float(w);
    view->screenHeight = float(h);
    view->centerX = float(w) / 2;
    view->centerY = float(h) / 2;
    // The rectangle names its last pixel inclusively: a width of 1280 gives a right edge of 1279.
    // The quad below uses the full width and height instead.
    const float rect[4] = {0.0f, 0.0f, float(w - 1), float(h - 1)};
    qvViewSetRect(rect);
    glViewport(0, 0, w, h);

    const uint32_t c = m->compositeColour;
    const float fw = float(w), fh = float(h);
    // The vertices go in strip order, row by row. v runs against y, so y = 0 samples v = 1,
    // because GL counts texture rows from the bottom.
    const CompositeVertex quad[4] = {{0.0f, 0.0f, c, 0.0f, 1.0f},
                                     {fw, 0.0f, c, 1.0f, 1.0f},
                                     {0.0f, fh, c, 0.0f, 0.0f},
                                     {fw, fh, c, 1.0f, 0.0f}};
    // The one-entry texture list lives in this stack block, so it must not be used after the
    // function returns.
    alignas(16) uint8_t block[sizeof(QvTexList) + sizeof(QvTexListEntry)];
    QvTexList* list = nullptr;
    qvTexListInit(&list, 1, block);
    qvTexListEntries(list)[0].name = name;
    qvDrawSetTexture(list, 0);
    qvDrawSetBlendMode(1);
    // With GL_ALWAYS, depth values already in the buffer cannot reject the quad. GL_LEQUAL is set
    // again at the end for the drawing that follows.
    qvDrawSetDepthFunc(GL_ALWAYS);
    qvDrawSetState2D(2, 0);
    // glTexParameteri acts on the bound texture, hence the bind first. The linear filter belongs
    // to the texture object and stays with it afterwards.
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The fixed pipeline samples too while no primitive shader is built.
    glEnable(GL_TEXTURE_2D);
    qvDrawPrimitives(1, quad, 4, -1.0f);
    glDisable(GL_TEXTURE_2D);
    qvDrawEnd2D();
    qvDrawSetDepthFunc(GL_LEQUAL);
}
