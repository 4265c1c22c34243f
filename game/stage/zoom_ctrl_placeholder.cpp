// Placeholder: player 1's zoom values and camera mode.
#include "game/stage/zoom_ctrl_placeholder.h"

namespace {

float g_zoom0 = 0.0f;
float g_range0 = 0.0f;
int g_cameraMode0 = 0;

}  // namespace

float TZoomCtrl::GetZoom0() { return g_zoom0; }
float TZoomCtrl::GetRange0() { return g_range0; }
void TZoomCtrl::SetPlaceholderZoom0(float zoom, float range) {
    g_zoom0 = zoom;
    g_range0 = range;
}

int GetPlayer0CameraMode() { return g_cameraMode0; }
void SetPlaceholderPlayer0CameraMode(int mode) { g_cameraMode0 = mode; }
