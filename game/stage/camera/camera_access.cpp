// The players' cameras through the game-play set-up task.
#include "game/stage/camera/camera_access.h"

#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/camera/camera_task.h"

TCamera* GetCameraTask(int32_t n) {
    // The set-up task holds cameras 0 to 2. The other getters go through this check, so a bad
    // number gives null there too.
    if (g_CtrlGenerate == nullptr || n < 0 || n > 2) return nullptr;
    return g_CtrlGenerate->cameras[n];
}

HyCamera* GetPlayerCamera(int32_t n) {
    const TCamera* camera = GetCameraTask(n);
    return camera != nullptr ? camera->GetGameCamera() : nullptr;
}

HyCamera* GetPlayerCamera0() { return GetPlayerCamera(0); }

HyCamera* GetPlayerCamera1() { return GetPlayerCamera(1); }

HyScreen* GetPlayerCameraView(int32_t n) {
    const TCamera* camera = GetCameraTask(n);
    return camera != nullptr ? camera->GetGameScreen() : nullptr;
}

HyScreen* GetPlayer0CameraView() { return GetPlayerCameraView(0); }

// Returns 1 whenever the set-up task exists, even if it holds no camera; 0 means only that the
// task is absent.
int32_t TCamera::SnapAllToDefault() {
    if (g_CtrlGenerate == nullptr) return 0;
    for (TCamera* camera : g_CtrlGenerate->cameras) {
        // Empty places are skipped, so the remaining cameras still snap.
        if (camera != nullptr) camera->SnapToDefault(1, 1, 1, 1);
    }
    return 1;
}
