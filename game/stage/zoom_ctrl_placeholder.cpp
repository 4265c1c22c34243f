// Placeholder: player 1's zoom values and camera mode.
#include "game/stage/zoom_ctrl_placeholder.h"

#include <cmath>

#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"

namespace {

// Keeps zoom values in file-level variables that the setters fill, so readers get answers without
// a running state machine. Targets, active flags, player 0's camera mode and the countdown pair
// are independent: setting one does not change another. Camera mode and aim by slot come from the
// camera task instead, with the aim open to an override. Stored values last until they are set
// again or cleared.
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

// Returns the stored value, not the camera task's mode, so it can differ from
// GetPlayerCameraMode(0).
int GetPlayer0CameraMode() { return g_cameraMode0; }
void SetPlaceholderPlayer0CameraMode(int mode) { g_cameraMode0 = mode; }

// ---- The zoom views' values ---------------------------------------------------

namespace {

struct ZoomTarget {
    // Separates a target of type 0 from no controller at all: GetTargetPoint writes the point in
    // the first case and leaves out untouched in the second.
    bool present = false;
    int32_t rangeLevel = 0;
    int32_t targetType = 0;
    QvVector4 point{0, 0, 0, 1.0f};
};

ZoomTarget g_targets[3];

const ZoomTarget* Controller(int32_t player) {
    return player >= 0 && player < 3 && g_targets[player].present ? &g_targets[player] : nullptr;
}

}  // namespace

int32_t TZoomCtrl::GetRangeLevel(int32_t player) {
    const ZoomTarget* c = Controller(player);
    return c != nullptr ? c->rangeLevel : 0;
}

int32_t TZoomCtrl::IsLocked(int32_t player) {
    const ZoomTarget* c = Controller(player);
    return c != nullptr && c->targetType >= 1 && c->targetType <= 3 ? 1 : 0;
}

void TZoomCtrl::GetTargetPoint(int32_t player, QvVector4* out) {
    if (const ZoomTarget* c = Controller(player)) *out = c->point;
}

int32_t TZoomCtrl::GetTargetChara(int32_t player) {
    // The second Controller call can't return null, since IsLocked has just found an entry with
    // type 1..3; type 3 gives slot 2.
    return IsLocked(player) != 0 ? Controller(player)->targetType - 1 : 3;
}

int32_t TZoomCtrl::IsZooming0() { return IsPlayerZoomActive(0); }

void TZoomCtrl::SetPlaceholderTarget(int32_t player, int32_t rangeLevel, int32_t targetType,
                                     const QvVector4& point) {
    if (player < 0 || player >= 3) return;
    // Level and type are stored unchecked; type 4, for instance, makes the point readable while
    // IsLocked stays 0.
    g_targets[player] = {true, rangeLevel, targetType, point};
}

void TZoomCtrl::ClearPlaceholder(int32_t player) {
    if (player >= 0 && player < 3) g_targets[player] = {};
}

int32_t ZoomRangeLevel(const QvVector4* a, const QvVector4* b) {
    const float dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    return d < 175.0f ? 0 : (d < 250.0f ? 1 : 2);
}

// Hands back the stored number as it is, not reduced to 0 or 1.
int IsPlayerZoomActive(int32_t slot) { return slot >= 0 && slot < 3 ? g_zoomActive[slot] : 0; }
void SetPlaceholderPlayerZoomActive(int32_t slot, int active) {
    if (slot >= 0 && slot < 3) g_zoomActive[slot] = active;
}

int32_t GetPlayerCameraMode(int32_t slot) {
    const TCamera* camera = GetCameraTask(slot);
    return camera != nullptr ? camera->GetMode() : 0;
}

namespace {
struct AimOverride {
    bool set;
    int32_t answer;
    QvVector4 point;
};
AimOverride g_aimOverride[3] = {};
}  // namespace

int32_t GetPlayerCameraAim(int32_t slot, QvVector4* out) {
    if (slot >= 0 && slot < 3 && g_aimOverride[slot].set) {
        // Answer 0 still hides the camera task but leaves out unwritten.
        if (g_aimOverride[slot].answer != 0) *out = g_aimOverride[slot].point;
        return g_aimOverride[slot].answer;
    }
    const TCamera* camera = GetCameraTask(slot);
    return camera != nullptr ? camera->GetZoomAim(out) : 0;
}

void SetPlaceholderPlayerCameraAim(int32_t slot, int32_t answer, const QvVector4& point) {
    if (slot >= 0 && slot < 3) g_aimOverride[slot] = {true, answer, point};
}

void ClearPlaceholderPlayerCameraAim(int32_t slot) {
    if (slot >= 0 && slot < 3) g_aimOverride[slot] = {};
}

// ---- The set-up's zoom controllers -------------------------------------------------

#include "game/flow/ctrlgenerate/ctrl_generate.h"

// Passing the set-up task as an MlTask parent needs its full class definition, which the include
// just above supplies.
TZoomCtrl* TZoomCtrl::Create(TCtrlGenerate* setUp, int32_t player) { return new TZoomCtrl(setUp, player); }
