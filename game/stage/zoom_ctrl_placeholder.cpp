// Placeholder: player 1's zoom values and camera mode.
#include "game/stage/zoom_ctrl_placeholder.h"

#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"

namespace {

float g_zoom0 = 0.0f;
float g_range0 = 0.0f;
int g_cameraMode0 = 0;
int g_zoomActive[3] = {};

}  // namespace

float TZoomCtrl::GetZoom0() { return g_zoom0; }
float TZoomCtrl::GetRange0() { return g_range0; }
void TZoomCtrl::SetPlaceholderZoom0(float zoom, float range) {
    g_zoom0 = zoom;
    g_range0 = range;
}

int GetPlayer0CameraMode() { return g_cameraMode0; }
void SetPlaceholderPlayer0CameraMode(int mode) { g_cameraMode0 = mode; }

int IsPlayerZoomActive(int32_t slot) { return slot >= 0 && slot < 3 ? g_zoomActive[slot] : 0; }
void SetPlaceholderPlayerZoomActive(int32_t slot, int active) {
    if (slot >= 0 && slot < 3) g_zoomActive[slot] = active;
}

int32_t GetPlayerCameraMode(int32_t slot) {
    const TCamera* camera = GetCameraTask(slot);
    return camera != nullptr ? camera->GetMode() : 0;
}

int32_t GetPlayerCameraAim(int32_t slot, QvVector4* out) {
    const TCamera* camera = GetCameraTask(slot);
    return camera != nullptr ? camera->GetZoomAim(out) : 0;
}
