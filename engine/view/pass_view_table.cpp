/*
 * Builds, hands out and tears down one heap-allocated set of screens and cameras, reached through
 * a single file-level pointer that is null while there is no table. Creation fills the table
 * completely before publishing it, both in that pointer and in the view manager's entry. The
 * getters and bind functions check the pointer and their indices on each call, so before creation
 * and after destruction they answer null or 0. Destruction first takes the views out of the render
 * passes' draw contexts and then releases them.
 */
#include "engine/view/pass_view_table.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/view_mgr.h"
#include "framework/app/screen_mode.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

constexpr QvAngle kViewAngle = 6007;
constexpr float kNear = 1.0f;
constexpr float kFar = 5000.0f;

PassViewTable* g_passTable = nullptr;

bool ValidPass(int32_t pass) { return pass >= 0 && pass < PASS_VIEW_PASSES; }

void InitCamera(HyCamera* camera, float aspect) {
    const QvVector eye{0.0f, 1.0f, 10.0f};
    const QvVector target{0.0f, 0.0f, 0.0f};
    const QvVector up{0.0f, 1.0f, 0.0f};
    camera->Set(&eye, &target, 0);
    camera->SetUpVector(&up);
    camera->SetFovy(kViewAngle);
    camera->SetAspect(aspect);
    camera->SetNear(kNear);
    camera->SetFar(kFar);
}

// A camera whose list state is HY_LIST_NONE is deleted directly; in any other state its end is
// left to Release. Either way the caller must not use the pointer afterwards.
void ReleaseCamera(HyCamera* camera) {
    if (camera->GetListState() == HY_LIST_NONE) delete camera;
    else camera->Release();
}

// Draw contexts of the render passes still pointing at the table's views
// let go of them before they are released.
void UnbindContexts(const PassViewTable* table) {
    for (int32_t n = 0; n < RENDER_PASS_COUNT; ++n) {
        HyDrawContext* context = RenderPassMgr_Get(n);
        if (context == nullptr) continue;
        // Each context is compared with the views of all passes, not just its own, because
        // ViewMgr_BindPassEntry can bind any pass's views to any context. Views that are not from
        // the table stay bound.
        for (int32_t pass = 0; pass < PASS_VIEW_PASSES; ++pass) {
            if (context->GetScreen() == table->screens[pass]) context->SetScreen(nullptr);
            for (HyCamera* camera : table->cameras[pass]) {
                if (context->GetCamera() == camera) context->SetCamera(nullptr);
            }
        }
    }
}

}  // namespace

void ViewMgr_CreatePassTable() {
    if (g_passTable != nullptr) return;
    PassViewTable* table = new PassViewTable{};
    for (int32_t pass = 0; pass < PASS_VIEW_PASSES; ++pass) {
        table->screens[pass] = new HyScreen;
        for (HyCamera*& camera : table->cameras[pass]) camera = new HyCamera;
    }
    int32_t width = 0;
    int32_t height = 0;
    // The size is read once, so a later mode change does not reach these views through this code.
    // A 1280 x 720 mode gives centre (640, 360) and aspect 1.78.
    ScreenModeGetSize(&width, &height);
    const float w = float(width);
    const float h = float(height);
    for (int32_t pass = 0; pass < PASS_VIEW_PASSES; ++pass) {
        table->screens[pass]->SetViewport(0.0f, 0.0f, w, h);
        table->screens[pass]->SetCenter(w / 2, h / 2);
        for (HyCamera* camera : table->cameras[pass]) InitCamera(camera, w / h);
    }
    g_passTable = table;
    ViewMgr_SetPassTableEntry(table);
}

void ViewMgr_DestroyPassTable() {
    PassViewTable* table = g_passTable;
    if (table == nullptr) return;
    // Must run before the releases, or the contexts would keep pointers to cameras and screens
    // that are gone.
    UnbindContexts(table);
    for (int32_t pass = 0; pass < PASS_VIEW_PASSES; ++pass) {
        HyScreenRelease(table->screens[pass]);
        for (HyCamera* camera : table->cameras[pass]) ReleaseCamera(camera);
    }
    delete table;
    g_passTable = nullptr;
    ViewMgr_SetPassTableEntry(nullptr);
}

HyCamera* ViewMgr_GetPassEntry(int32_t pass, int32_t k) {
    // k needs its own check: for pass 0, index 3 would land on the storage of pass 1's camera 0.
    if (g_passTable == nullptr || !ValidPass(pass) || k < 0 || k >= PASS_VIEW_CAMERAS) return nullptr;
    return g_passTable->cameras[pass][k];
}

HyCamera* ViewMgr_GetPassCamera(int32_t pass) { return ViewMgr_GetPassEntry(pass, 0); }

HyScreen* ViewMgr_GetPassScreen(int32_t pass) {
    if (g_passTable == nullptr || !ValidPass(pass)) return nullptr;
    return g_passTable->screens[pass];
}

int ViewMgr_BindPassEntry(HyDrawContext* context, int32_t pass, int32_t k) {
    // A camera found here proves that the table exists and the pass is in range, so the screen
    // lookup below needs no further check. Both tests come before the first setter, so a refusal
    // never leaves a context half bound.
    HyCamera* camera = ViewMgr_GetPassEntry(pass, k);
    if (context == nullptr || camera == nullptr) return 0;
    context->SetCamera(camera);
    context->SetScreen(g_passTable->screens[pass]);
    return 1;
}

int ViewMgr_BindPass(HyDrawContext* context, int32_t pass) { return ViewMgr_BindPassEntry(context, pass, 0); }
