// Stands in for the engine's views until they are built.
#include "engine/view_mgr_placeholder.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

constexpr int32_t kPasses = 17;

// Owns its cameras and screens: the constructor allocates one of each per pass and the destructor
// gives them up, so new and delete of the table cover them all.
struct PassViewTable {
    HyCamera* cameras[kPasses];
    HyScreen* screens[kPasses];
    PassViewTable() {
        for (HyCamera*& camera : cameras) camera = new HyCamera;
        for (HyScreen*& screen : screens) screen = new HyScreen;
    }
    ~PassViewTable() {
        for (HyCamera* camera : cameras) {
            // Only a camera with list state HY_LIST_NONE is deleted here; otherwise Release
            // decides when it goes.
            if (camera->GetListState() == HY_LIST_NONE) delete camera;
            else camera->Release();
        }
        for (HyScreen* screen : screens) HyScreenRelease(screen);
    }
};

PassViewTable* g_table = nullptr;

}  // namespace

void ViewMgr_Create() {}
void ViewMgr_Release() {}

// Each pass's draw context draws with the pass's camera 0.
void ViewMgr_CreatePassTable() {
    // A repeated call stops here, so it does not hand cameras to contexts that appeared since the
    // first one.
    if (g_table != nullptr) return;
    g_table = new PassViewTable;
    for (int32_t n = 0; n < kPasses; ++n) {
        HyDrawContext* context = RenderPassMgr_Get(n);
        if (context != nullptr) context->SetCamera(g_table->cameras[n]);
    }
}

void ViewMgr_DestroyPassTable() {
    if (g_table == nullptr) return;
    for (int32_t n = 0; n < kPasses; ++n) {
        HyDrawContext* context = RenderPassMgr_Get(n);
        // Clears only a context that still holds its own pass's camera; one set to another camera
        // since is left alone. This has to precede the delete, which would leave the context with
        // a dangling pointer.
        if (context != nullptr && context->GetCamera() == g_table->cameras[n]) context->SetCamera(nullptr);
    }
    delete g_table;
    g_table = nullptr;
}

HyCamera* ViewMgr_GetPassCamera(int32_t pass) {
    if (g_table == nullptr || pass < 0 || pass >= kPasses) return nullptr;
    return g_table->cameras[pass];
}

HyScreen* ViewMgr_GetPassScreen(int32_t pass) {
    if (g_table == nullptr || pass < 0 || pass >= kPasses) return nullptr;
    return g_table->screens[pass];
}
