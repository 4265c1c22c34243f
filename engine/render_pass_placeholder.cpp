// Stands in for the engine's render passes until they are built.
#include "engine/render_pass_placeholder.h"

#include "graphics/objects/hy_draw_context_placeholder.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

// The size means something only while targets is true. The screen is a raw pointer that the
// Manager creates and releases.
struct Pass {
    HyDrawContext context;
    HyScreen* screen = nullptr;
    bool targets = false;
    int32_t width = 0;
    int32_t height = 0;
};

struct Manager {
    Pass passes[RENDER_PASS_COUNT];
    Manager() {
        for (Pass& p : passes) {
            p.screen = new HyScreen;
            p.context.SetScreen(p.screen);
        }
    }
    // The destructor body runs before the member array is destroyed, so the screens are released
    // while the contexts still exist.
    ~Manager() {
        for (Pass& p : passes) HyScreenRelease(p.screen);
    }
};

Manager* g_manager = nullptr;

// The one place that checks for a manager and a valid number. The functions built on it need only
// handle null.
Pass* PassOf(int32_t n) {
    if (g_manager == nullptr || n < 0 || n >= RENDER_PASS_COUNT) return nullptr;
    return &g_manager->passes[n];
}

}  // namespace

void RenderPassMgr_Create() {
    if (g_manager == nullptr) g_manager = new Manager;
}

void RenderPassMgr_Destroy() {
    delete g_manager;
    g_manager = nullptr;
}

HyDrawContext* RenderPassMgr_Get(int32_t n) {
    Pass* p = PassOf(n);
    return p != nullptr ? &p->context : nullptr;
}

// The size is stored unchecked, zero or negative included, and a second call overwrites the first.
int RenderPassMgr_CreateTargets(int32_t n, int32_t width, int32_t height, int32_t) {
    Pass* p = PassOf(n);
    if (p == nullptr) return 0;
    p->targets = true;
    p->width = width;
    p->height = height;
    return 1;
}

// Numbers outside the range also answer 1, whereas creating targets for them answers 0. Pass 4
// keeps whatever size was recorded for it.
int RenderPassMgr_ReleaseTargets(int32_t n) {
    if (g_manager == nullptr) return 0;
    if (n == 4) return 1;
    Pass* p = PassOf(n);
    if (p != nullptr) {
        p->targets = false;
        p->width = p->height = 0;
    }
    return 1;
}

// The outputs are written only on success, and either pointer may be null.
bool RenderPassMgr_PlaceholderTargets(int32_t n, int32_t* width, int32_t* height) {
    Pass* p = PassOf(n);
    if (p == nullptr || !p->targets) return false;
    if (width != nullptr) *width = p->width;
    if (height != nullptr) *height = p->height;
    return true;
}
