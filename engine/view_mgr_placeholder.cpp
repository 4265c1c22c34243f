// Stands in for the engine's views until they are built.
#include "engine/view_mgr_placeholder.h"

#include "graphics/objects/hy_camera_placeholder.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

constexpr int32_t kPasses = 17;

struct PassViewTable {
    HyCamera cameras[kPasses];
    HyScreen* screens[kPasses];
    PassViewTable() {
        for (HyScreen*& screen : screens) screen = new HyScreen;
    }
    ~PassViewTable() {
        for (HyScreen* screen : screens) HyScreenRelease(screen);
    }
};

PassViewTable* g_table = nullptr;

}  // namespace

void ViewMgr_Create() {}
void ViewMgr_Release() {}

void ViewMgr_CreatePassTable() {
    if (g_table == nullptr) g_table = new PassViewTable;
}

void ViewMgr_DestroyPassTable() {
    delete g_table;
    g_table = nullptr;
}

HyCamera* ViewMgr_GetPassCamera(int32_t pass) {
    if (g_table == nullptr || pass < 0 || pass >= kPasses) return nullptr;
    return &g_table->cameras[pass];
}

HyScreen* ViewMgr_GetPassScreen(int32_t pass) {
    if (g_table == nullptr || pass < 0 || pass >= kPasses) return nullptr;
    return g_table->screens[pass];
}
