// The render-pass manager: creation and destruction, the current pass, the
// per-pass views and the simple settings.
#include "engine/render_pass/render_pass_mgr.h"

#include "effects/base/view/lck_view.h"
#include "engine/render_pass/render_pass_internal.h"
#include "framework/app/screen_mode.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_target/hy_fbo_frame_buffer.h"
#include "graphics/objects/render_target/hy_pbuffer_context.h"
#include "graphics/objects/screen/hy_screen.h"

// Null means there is no manager; the functions here test for it and then do nothing or return a
// neutral value.
RenderPassManager* g_renderPassMgr = nullptr;
HyPbufferContext* g_renderPassPbuffer = nullptr;

namespace {

// Constructor capacity of each pass's draw context, by pass index: passes 6 to 11 and 14 get 16,
// the others 1280.
constexpr int32_t kCapacities[RENDER_PASS_COUNT] = {1280, 1280, 1280, 1280, 1280, 1280, 16, 16, 16,
                                                    16,   16,   16,   1280, 1280, 16,   1280, 1280};

// The pass names, in index order (nothing looks them up).
[[maybe_unused]] constexpr const char* kNames[RENDER_PASS_COUNT] = {
    "RenderTex0", "RenderShadow0", "RenderShadow1", "GamePre",  "Game",         "Glare1",
    "Glare2",     "Glare3",        "Glare4",        "PEffect1", "PEffect2",     "PEffect3",
    "GamePostMark", "GameSpr",     "BreakWindow",   "UIEnv",    "DebugEnv"};

// The one range check for pass numbers. The pointer leads into the manager's own array, so it is
// good only until RenderPassMgr_Destroy.
RenderPass* PassOf(int32_t n) {
    if (g_renderPassMgr == nullptr || n < 0 || n >= RENDER_PASS_COUNT) return nullptr;
    return &g_renderPassMgr->passes[n];
}

}  // namespace

void RenderPassMgr_Create() {
    if (g_renderPassMgr != nullptr) return;
    RenderPassManager* m = new RenderPassManager;
    // The global must be set before the rest of the set-up: RenderPassMgr_SetCurrent and
    // RenderPassMgr_CreateCopyTarget reach the manager through it and would silently do nothing
    // while it is null.
    g_renderPassMgr = m;
    for (int32_t i = 0; i < RENDER_PASS_COUNT; ++i) m->passes[i].context = new HyDrawContext(kCapacities[i]);

    HyDrawContext* game = m->passes[RENDER_PASS_GAME].context;
    game->SetMeshHook(RenderPassMgr_MeshHookRGB);
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);

    int32_t vw = 0, vh = 0;
    ScreenModeGetVirtualSize(&vw, &vh);
    // Each side is raised to at least 512 on its own: a virtual size of 960 x 480 gives 960 x 512.
    g_renderPassPbuffer = new HyPbufferContext(vw < 512 ? 512 : vw, vh < 512 ? 512 : vh);

    m->screen = new HyScreen;
    // All passes start out on one shared screen, which the manager holds and releases in
    // RenderPassMgr_Destroy. Changing it through one pass shows in every pass still using it.
    for (RenderPass& p : m->passes) p.context->SetScreen(m->screen);

    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    m->compositeColour = 0xFFFFFFFFu;
    const float fw = float(w), fh = float(h);
    // The corners span the screen size from ScreenModeGetSize, not the virtual size, in the order
    // (0, 0), (w, 0), (0, h), (w, h).
    m->fadeQuad[0] = {0.0f, 0.0f, 0xFFFFFFFFu};
    m->fadeQuad[1] = {fw, 0.0f, 0xFFFFFFFFu};
    m->fadeQuad[2] = {0.0f, fh, 0xFFFFFFFFu};
    m->fadeQuad[3] = {fw, fh, 0xFFFFFFFFu};

    // Copy target 1 has the screen size and copy target 0 the virtual size.
    RenderPassMgr_CreateCopyTarget(1, w, h);
    RenderPassMgr_CreateCopyTarget(0, vw, vh);
    m->copyRequest = 0;
    m->flipIndex = -1;
}

void RenderPassMgr_Destroy() {
    RenderPassManager* m = g_renderPassMgr;
    if (m == nullptr) return;
    // The current draw context may be one of those deleted below, so it is unset first.
    HyDrawContextSetCurrent(nullptr);
    for (int32_t i = 0; i < RENDER_PASS_COUNT; ++i) {
        RenderPass& p = m->passes[i];
        delete p.context;
        p.context = nullptr;
        // Pass 4's textures are the "Game" buffers, released once below.
        if (i == RENDER_PASS_GAME) continue;
        RenderPassDeleteHolder(&p.holder);
        RenderPassReleaseTexture(&p.texture);
        RenderPassReleaseTexture(&p.texture2);
    }
    delete g_renderPassPbuffer;
    g_renderPassPbuffer = nullptr;
    HyScreenRelease(m->screen);
    m->screen = nullptr;
    // Has to run while g_renderPassMgr is still set, because the release finds the manager through
    // it; that is why the global is cleared last.
    RenderPassMgr_ReleaseCopyTarget(-1);
    m->flipIndex = -1;
    RenderPassReleaseTexture(&m->gameDepth);
    RenderPassReleaseTexture(&m->gameColour[0]);
    RenderPassDeleteHolder(&m->gameHolder[0]);
    RenderPassReleaseTexture(&m->gameColour[1]);
    RenderPassDeleteHolder(&m->gameHolder[1]);
    m->passes[RENDER_PASS_GAME] = RenderPass{};
    delete m;
    g_renderPassMgr = nullptr;
}

// Switches the draw context, the view and the recorded index together. A bad number returns before
// any of them changes.
HyDrawContext* RenderPassMgr_SetCurrent(int32_t n) {
    RenderPass* p = PassOf(n);
    if (p == nullptr || p->context == nullptr) return nullptr;
    HyDrawContextSetCurrent(p->context);
    // A context without a view leaves the previously current view in place.
    if (p->context->GetView() != nullptr) LckSetCurrentView(p->context->GetView());
    g_renderPassMgr->currentIndex = n;
    return p->context;
}

// A negative number is answered by the current draw context without consulting the manager, so it
// does not depend on one existing.
HyDrawContext* RenderPassMgr_Get(int32_t n) {
    if (n < 0) return HyDrawContextGetCurrent();
    RenderPass* p = PassOf(n);
    return p != nullptr ? p->context : nullptr;
}

// Falls back to the "Game" pass without a manager, so callers get a usable pass number either way.
int32_t RenderPassMgr_GetCurrentIndex() {
    return g_renderPassMgr != nullptr ? g_renderPassMgr->currentIndex : RENDER_PASS_GAME;
}

LckView* RenderPassMgr_GetView(int32_t n) {
    HyDrawContext* c = RenderPassMgr_Get(n);
    return c != nullptr ? c->GetView() : nullptr;
}

// Unlike RenderPassMgr_Get, a negative number does not mean the current context here; it answers
// false.
bool RenderPassMgr_IsReady(int32_t n) {
    RenderPass* p = PassOf(n);
    return p != nullptr && p->context != nullptr && p->context->GetCamera() != nullptr &&
           p->context->GetScreen() != nullptr;
}

void RenderPassMgr_SyncView(int32_t n) {
    // The negative form calls itself once per pass with i from 0 up, so it goes one level deep.
    // Syncing a single pass does not release its lights.
    if (n < 0) {
        // Once a frame: the views' light records are free for the new frame.
        for (int32_t i = 0; i < RENDER_PASS_COUNT; ++i) {
            LckView* view = RenderPassMgr_GetView(i);
            if (view != nullptr) view->ReleaseLights();
            RenderPassMgr_SyncView(i);
        }
        return;
    }
    RenderPass* p = PassOf(n);
    if (p != nullptr && p->context != nullptr) p->context->SyncView();
}

HyTexSurface* RenderPassMgr_GetTexture(int32_t n) {
    RenderPass* p = PassOf(n);
    return p != nullptr ? p->texture : nullptr;
}

HyTexSurface* RenderPassMgr_GetTexture2(int32_t n) {
    RenderPass* p = PassOf(n);
    return p != nullptr ? p->texture2 : nullptr;
}

HyTexSurface* RenderPassMgr_GetGameTexture() {
    RenderPassManager* m = g_renderPassMgr;
    // Before the first flip the index is -1 and must not be used on the array.
    if (m == nullptr || m->flipIndex < 0) return nullptr;
    return m->gameColour[m->flipIndex];
}

HyTexSurface* RenderPassMgr_GetPrevGameTexture() {
    RenderPassManager* m = g_renderPassMgr;
    if (m == nullptr || m->flipIndex < 0) return nullptr;
    // Picks the other of the two textures: index 0 gives 1, and index 1 gives 0.
    return m->gameColour[(m->flipIndex + 1) % 2];
}

int32_t RenderPassMgr_GetFlipIndex() { return g_renderPassMgr != nullptr ? g_renderPassMgr->flipIndex : -1; }

int RenderPassMgr_SetCompositeColor(uint32_t rgba) {
    if (g_renderPassMgr == nullptr) return 0;
    g_renderPassMgr->compositeColour = rgba;
    return 1;
}

void RenderPassMgr_RequestCopy() {
    if (g_renderPassMgr != nullptr) g_renderPassMgr->copyRequest = 1;
}

HyTexSurface* RenderPassMgr_GetCopyTexture(int32_t n) {
    if (g_renderPassMgr == nullptr || n < 0 || n > 1) return nullptr;
    return g_renderPassMgr->copyTargets[n].texture;
}

// Switch, level and colour are separate fields: setting a level or colour does not turn the fade
// on, and turning it off keeps both for the next time.
void RenderPassMgr_SetFadeOn() {
    if (g_renderPassMgr != nullptr) g_renderPassMgr->fadeOn = 1;
}

void RenderPassMgr_SetFadeOff() {
    if (g_renderPassMgr != nullptr) g_renderPassMgr->fadeOn = 0;
}

void RenderPassMgr_SetFadeLevel(float level) {
    if (g_renderPassMgr != nullptr) g_renderPassMgr->fadeLevel = level;
}

void RenderPassMgr_SetFadeColor(uint32_t rgba) {
    if (g_renderPassMgr != nullptr) g_renderPassMgr->fadeColour = rgba;
}

// Null before RenderPassMgr_Create and again after RenderPassMgr_Destroy. The manager keeps
// ownership, so callers must not delete it.
HyPbufferContext* RenderPassMgr_GetPbuffer() { return g_renderPassPbuffer; }
